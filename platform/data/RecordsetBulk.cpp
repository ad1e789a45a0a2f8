/*
 * Loads rows in bulk, writing cells straight to the ends of the table's columns before the rows
 * themselves exist. In RowAppender, `row` marks where finished rows end: setters append cells
 * beyond it, endRow() or endBatch() has the table begin and commit the rows, and appendToView()
 * adds them to the target's view and moves the mark. Cells still beyond the mark are dropped when
 * the appender goes. appendRowsFrom() takes the same begin, commit and view steps for a whole
 * source at once.
 */
#include "data/storage/FieldConversion.h"
#include "data/storage/RecordsetPrivate.h"

using namespace Qt::StringLiterals;

// --- RowAppender

// Cells go straight to the end of their columns; endRow() or endBatch() makes them rows, with
// NULL in the cells not given.
struct Q_DECL_HIDDEN Recordset::RowAppender::Private {
    explicit Private(Recordset::Private& into)
        : target(into), table(*into.table), fields(std::size_t(table.fieldCount())), row(table.rows())
    {
    }

    Recordset::Private& target;
    RowTable& table;
    const std::size_t fields;
    std::uint32_t row;       // the first row the cells are for
    std::uint32_t batch = 0; // rows of the batch begun; 0 outside a batch
    std::uint32_t appended = 0;

    Column& column(int field)
    {
        // The cast turns a negative number into a huge one, so one comparison catches both ends;
        // requireField() then raises the error.
        if (std::size_t(field) >= fields)
            target.requireField(field);
        return table.column(field);
    }
    // The column, ready for `count` more cells: in a batch, there must be rows left for them;
    // row by row, a cell given before for the same row goes.
    Column& vacated(Column& column, std::size_t count = 1)
    {
        // With row 10 and a batch of 5, a column may reach 15 cells: at 13, two more fit and three
        // are refused. The check covers the whole count before any cell is written.
        if (batch != 0) {
            if (column.rows() + count > std::size_t(row) + batch)
                throw EDatabaseError(u"The batch has no more rows for the field %1"_s.arg(column.def().name));
        } else if (column.rows() != row) {
            // Outside a batch, a longer column means the current row already has a cell here; it
            // is dropped so that the later value replaces it.
            column.dropCellsFrom(row);
        }
        return column;
    }
    Column& batchColumn(int field, std::size_t count)
    {
        if (batch == 0)
            throw EDatabaseError(u"Cells of several rows need a batch"_s);
        return vacated(column(field), count);
    }
    bool cellsPending() const
    {
        // Between rows every column ends exactly at `row`; a longer one holds cells of a row not
        // ended yet.
        for (const Column& column : table.columns()) {
            if (column.rows() != row)
                return true;
        }
        return false;
    }
    void appendToView(std::uint32_t first, std::uint32_t count)
    {
        // Runs after the commit. A clone's view built only now still leaves these rows out because
        // of its lazyLimit, so they do not enter twice.
        target.mutableRows().appendRange(first, count);
        row = first + count;
        appended += count;
    }
};

Recordset::RowAppender::RowAppender(Recordset& target)
{
    // Must come before Private is built, which takes the table's field and row counts as fixed
    // from then on.
    target.d->requireWritable();
    d = std::make_unique<Private>(*target.d);
}

Recordset::RowAppender::~RowAppender()
{
    d->table.dropUnbegunCells();
    // A bulk load: give back what growing by doubling left over.
    if (d->appended > 0 && std::size_t(d->appended) * 2 >= d->table.rows()) {
        // Reached only when this appender added at least half of the rows now held: 500 of 1000
        // qualify, 499 do not. A small addition to a large table thus does not pay for trimming
        // all of its storage.
        d->table.squeeze();
        d->target.view->shrinkToFit();
    }
}

void Recordset::RowAppender::reserve(std::size_t rows)
{
    // Cut down rather than refused, since this only prepares room; beginBatch() raises the error
    // for the same limit. The cut also keeps the sum with `row` below within 32 bits.
    rows = std::min<std::size_t>(rows, 0xFFFFFFF0u - d->row);
    d->table.reserve(std::uint32_t(rows));
    d->table.reserveVariableLike(d->row + std::uint32_t(rows));
    d->target.mutableRows().reserveMore(rows);
}

void Recordset::RowAppender::beginBatch(std::size_t rows)
{
    if (d->batch != 0 || d->cellsPending())
        throw EDatabaseError(u"A batch cannot begin while rows are begun"_s);
    // Written as a subtraction because adding a very large `rows` to `row` could wrap around and
    // pass.
    if (rows > 0xFFFFFFF0u - d->row)
        throw EDatabaseError(u"The recordset cannot hold more rows"_s);
    d->batch = std::uint32_t(rows);
}

void Recordset::RowAppender::endBatch()
{
    const std::uint32_t count = d->batch;
    // `batch` is reset only after this call: if it throws, the batch is still open and
    // cancelBatch() can drop its cells.
    const std::uint32_t first = d->table.beginRows(count);
    d->batch = 0;
    d->table.commitRows();
    d->appendToView(first, count);
}

void Recordset::RowAppender::cancelBatch()
{
    // `row` has not moved since the batch began, so the next row or batch starts at the same
    // place.
    d->table.dropUnbegunCells();
    d->batch = 0;
}

void Recordset::RowAppender::setTextsUtf8(int field, std::span<const std::string_view> values)
{
    Column& column = d->batchColumn(field, values.size());
    // A field of another kind takes the values one by one through the single setter, which
    // converts them. Each takes the next row's cell, for which batchColumn() has already found
    // room.
    if (column.kind() != StorageKind::Text) {
        for (const std::string_view value : values) {
            // Only a missing data pointer means NULL; an empty view that has one is an empty text.
            if (value.data())
                setTextUtf8(field, value);
            else
                setNull(field);
        }
        return;
    }
    column.appendTextsUtf8(values);
}

void Recordset::RowAppender::setTexts(int field, std::span<const QStringView> values)
{
    Column& column = d->batchColumn(field, values.size());
    if (column.kind() != StorageKind::Text) {
        for (const QStringView value : values) {
            if (value.data())
                setText(field, value);
            else
                setNull(field);
        }
        return;
    }
    column.appendTexts(values);
}

void Recordset::RowAppender::setInt64s(int field, std::span<const std::optional<std::int64_t>> values)
{
    Column& column = d->batchColumn(field, values.size());
    if (column.kind() != StorageKind::Integer) {
        for (const std::optional<std::int64_t>& value : values) {
            if (value)
                setInt64(field, *value);
            else
                setNull(field);
        }
        return;
    }
    // All fitted first: a value that does not fit leaves the column as it was.
    for (const std::optional<std::int64_t>& value : values) {
        if (value)
            fitInteger(column.def(), column.type(), *value);
    }
    column.appendInts(values);
}

void Recordset::RowAppender::setNull(int field)
{
    d->vacated(d->column(field)).appendNull();
}

void Recordset::RowAppender::setBool(int field, bool value)
{
    Column& column = d->column(field);
    if (column.kind() != StorageKind::Boolean)
        return setValue(field, Variant(value));
    d->vacated(column).appendBool(value);
}

void Recordset::RowAppender::setInt64(int field, std::int64_t value)
{
    Column& column = d->column(field);
    if (column.kind() != StorageKind::Integer)
        return setValue(field, Variant(value));
    // Fitted before vacated() runs, here and in the other setters that fit or convert: a value
    // that is refused then leaves the cell given earlier for this row in place.
    const std::int64_t fitted = fitInteger(column.def(), column.type(), value);
    d->vacated(column).appendInt(fitted);
}

void Recordset::RowAppender::setDouble(int field, double value)
{
    Column& column = d->column(field);
    if (column.kind() != StorageKind::Double)
        return setValue(field, Variant(value));
    const double fitted = fitReal(column.def(), column.type(), value);
    d->vacated(column).appendReal(fitted);
}

void Recordset::RowAppender::setDecimal(int field, const Decimal& value)
{
    Column& column = d->column(field);
    if (column.kind() != StorageKind::Decimal)
        return setValue(field, Variant(value));
    const Decimal fitted = fitDecimal(column.def(), column.type(), value);
    d->vacated(column).appendDecimal(fitted);
}

void Recordset::RowAppender::setText(int field, QStringView value)
{
    Column& column = d->column(field);
    if (column.kind() != StorageKind::Text)
        return setValue(field, Variant(value.toString()));
    d->vacated(column).appendText(value);
}

void Recordset::RowAppender::setTextUtf8(int field, std::string_view value)
{
    Column& column = d->column(field);
    // A text field takes the UTF-8 bytes as they are; only for another kind is a QString made, to
    // be converted.
    if (column.kind() != StorageKind::Text)
        return setValue(field, Variant(QString::fromUtf8(value.data(), qsizetype(value.size()))));
    d->vacated(column).appendTextUtf8(value);
}

void Recordset::RowAppender::setDateTime(int field, TDateTime value)
{
    Column& column = d->column(field);
    if (column.kind() != StorageKind::DateTime)
        return setValue(field, Variant(value));
    // Date and time fields are stored as a number of days, with the time of day as the fraction,
    // so they share the columns' storage for reals.
    const double days = fitDateTime(column.type(), value).days();
    d->vacated(column).appendReal(days);
}

void Recordset::RowAppender::setBytes(int field, QByteArrayView value)
{
    Column& column = d->column(field);
    if (column.kind() != StorageKind::Bytes)
        return setValue(field, Variant(value.toByteArray()));
    d->vacated(column).appendBytes(value);
}

void Recordset::RowAppender::setValue(int field, const Variant& value)
{
    Column& column = d->column(field);
    // The same conversion as in Recordset::setValues(), so a value gives the same cell whether
    // loaded or edited.
    const Variant converted = toFieldValue(column.def(), column.type(), value);
    d->vacated(column).append(converted);
}

void Recordset::RowAppender::endRow()
{
    if (d->batch != 0)
        throw EDatabaseError(u"A row cannot end inside a batch"_s);
    // No cell is required before this: a row ended without any setter call consists of NULLs only.
    const std::uint32_t row = d->table.beginRow();
    d->table.commitRows();
    d->appendToView(row, 1);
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
    // Only the storage kinds are compared, so fields of different types may pass; whether each
    // value fits is settled while the rows are copied.
    for (int i = 0; i < from.fieldCount(); ++i) {
        if (from.column(i).kind() != table.column(i).kind())
            throw EDatabaseError(u"The field %1 cannot take the values of %2: their types differ"_s.arg(
                table.fieldDef(i).name, from.fieldDef(i).name));
    }
    // Taken before rows are begun, to know the new range: with 10 rows here and 4 in the source's
    // view, it is 10, the table grows to 14, and rows 10 to 13 join the view.
    const std::uint32_t firstNew = table.rows();
    // The source may be this very recordset: its view is read in full before this one changes.
    table.beginRowsFrom(from, source.d->rows().toVector());
    table.commitRows();
    d->mutableRows().appendRange(firstNew, table.rows() - firstNew);
}
