#include "FieldConversion.h"
#include "RecordsetPrivate.h"

using namespace Qt::StringLiterals;

// --- RowAppender

struct Recordset::RowAppender::Private {
    explicit Private(Recordset::Private& into) : target(into), table(*into.table) {}

    Recordset::Private& target;
    RowTable& table;
    bool rowBegun = false;
    std::uint32_t row = 0;
    RowTable::AppendMark mark;
    std::uint32_t appended = 0;

    Column& begin(int field)
    {
        target.requireField(field);
        if (!rowBegun) {
            table.markAppend(mark);
            row = table.beginRow();
            rowBegun = true;
        }
        return table.column(field);
    }
};

Recordset::RowAppender::RowAppender(Recordset& target)
{
    target.d->requireWritable();
    d = std::make_unique<Private>(*target.d);
}

Recordset::RowAppender::~RowAppender()
{
    if (d->rowBegun)
        d->table.rollbackAppend(d->mark);
    // A bulk load: give back what growing by doubling left over.
    if (d->appended > 0 && std::size_t(d->appended) * 2 >= d->table.rows()) {
        d->table.squeeze();
        d->target.view->rows.shrink_to_fit();
    }
}

void Recordset::RowAppender::setNull(int field)
{
    d->begin(field).setNull(d->row);
}

void Recordset::RowAppender::setBool(int field, bool value)
{
    Column& column = d->begin(field);
    if (column.kind() != StorageKind::Boolean)
        return setValue(field, Variant(value));
    column.setBool(d->row, value);
}

void Recordset::RowAppender::setInt64(int field, std::int64_t value)
{
    Column& column = d->begin(field);
    if (column.kind() != StorageKind::Integer)
        return setValue(field, Variant(value));
    column.setInt(d->row, fitInteger(column.def(), column.type(), value));
}

void Recordset::RowAppender::setDouble(int field, double value)
{
    Column& column = d->begin(field);
    if (column.kind() != StorageKind::Double)
        return setValue(field, Variant(value));
    column.setReal(d->row, fitReal(column.def(), column.type(), value));
}

void Recordset::RowAppender::setDecimal(int field, const Decimal& value)
{
    Column& column = d->begin(field);
    if (column.kind() != StorageKind::Decimal)
        return setValue(field, Variant(value));
    column.setDecimal(d->row, fitDecimal(column.def(), column.type(), value));
}

void Recordset::RowAppender::setText(int field, QStringView value)
{
    Column& column = d->begin(field);
    if (column.kind() != StorageKind::Text)
        return setValue(field, Variant(value.toString()));
    column.setText(d->row, value);
}

void Recordset::RowAppender::setTextUtf8(int field, std::string_view value)
{
    Column& column = d->begin(field);
    if (column.kind() != StorageKind::Text)
        return setValue(field, Variant(QString::fromUtf8(value.data(), qsizetype(value.size()))));
    column.setTextUtf8(d->row, value);
}

void Recordset::RowAppender::setDateTime(int field, TDateTime value)
{
    Column& column = d->begin(field);
    if (column.kind() != StorageKind::DateTime)
        return setValue(field, Variant(value));
    column.setReal(d->row, fitDateTime(column.type(), value).days());
}

void Recordset::RowAppender::setBytes(int field, QByteArrayView value)
{
    Column& column = d->begin(field);
    if (column.kind() != StorageKind::Bytes)
        return setValue(field, Variant(value.toByteArray()));
    column.setBytes(d->row, value);
}

void Recordset::RowAppender::setValue(int field, const Variant& value)
{
    Column& column = d->begin(field);
    column.set(d->row, toFieldValue(column.def(), column.type(), value));
}

void Recordset::RowAppender::endRow()
{
    if (!d->rowBegun) {
        d->table.markAppend(d->mark);
        d->row = d->table.beginRow();
    }
    d->rowBegun = false;
    d->table.commitRows();
    d->target.mutableRows().append(d->row);
    ++d->appended;
}

// --- Copying rows

void Recordset::appendRowsFrom(const Recordset& source)
{
    d->requireWritable();
    source.d->requireOpen();
    RowTable& table = *d->table;
    const RowTable& from = *source.d->table;
    if (from.fieldCount() > table.fieldCount())
        throw EDatabaseError(
            u"The source has %1 fields, the target only %2"_s.arg(from.fieldCount()).arg(table.fieldCount()));
    for (int i = 0; i < from.fieldCount(); ++i) {
        if (from.column(i).kind() != table.column(i).kind())
            throw EDatabaseError(u"The field %1 cannot take the values of %2: their types differ"_s.arg(
                table.fieldDef(i).name, from.fieldDef(i).name));
    }
    // A copy: the source may be this very recordset.
    const std::vector<std::uint32_t> rows = source.d->rows().rows;
    std::vector<std::size_t> varUnits;
    for (int i = 0; i < from.fieldCount(); ++i)
        varUnits.push_back(from.rows() == 0 ? 0 : from.column(i).varUnitsInUse() * rows.size() / from.rows());
    RowTable::AppendMark mark;
    table.markAppend(mark);
    table.reserve(std::uint32_t(rows.size()), varUnits);
    try {
        for (const std::uint32_t sourceRow : rows) {
            const std::uint32_t row = table.beginRow();
            for (int i = 0; i < from.fieldCount(); ++i)
                table.column(i).copyFrom(row, from.column(i), sourceRow);
        }
    } catch (...) {
        table.rollbackAppend(mark);
        throw;
    }
    const std::uint32_t firstNew = table.rows();
    table.commitRows();
    ViewRows& view = d->mutableRows();
    view.rows.reserve(view.rows.size() + rows.size());
    for (std::uint32_t row = firstNew; row < table.rows(); ++row)
        view.append(row);
}
