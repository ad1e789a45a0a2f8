/*
 * Stores one field's values by row and keeps running totals of value bytes and arena units in step
 * with each edit. A row starts as null through appendNull, and a setter then fills it. Setters
 * that write a value share one order: release takes the old value out of the totals, the new one
 * is stored, and occupy counts it. Variable-length values are appended to an arena and found
 * through m_offsets, so replaced ones stay behind as garbage until compactIfWasteful rewrites the
 * buffer.
 */
#include "Column.h"

#include "DataErrors.h"
#include "FieldConversion.h"

#include <QStringDecoder>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Copies with memcpy because p is a plain byte address, and reading it through a cast pointer
// would be undefined.
template <typename T> T load(const std::uint8_t* p)
{
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

template <typename T> void store(std::uint8_t* p, T value)
{
    std::memcpy(p, &value, sizeof(T));
}

} // namespace

Column::Column(const FieldDef& def) : m_def(def), m_type(ColumnType::of(def)) {}

void Column::appendNull()
{
    // Each per-row array in use must grow by one entry here, because they share the row index. The
    // offset 0 is a placeholder: release and compactIfWasteful skip null rows before reading
    // offsets.
    m_nulls.pushBack(true);
    if (isVariable())
        m_offsets.push_back(0);
    else
        m_fixed.resize(m_fixed.size() + m_type.width, kind() == StorageKind::Boolean ? NullBool : 0);
    if (hasRowScales())
        m_scales.push_back(0);
    ++m_rows;
}

Column::Mark Column::mark() const
{
    // A column fills either m_text or m_bytes, never both, so the sum is the size of the one in
    // use and rollback can truncate that arena to it.
    return {m_rows, m_text.size() + m_bytes.size(), m_varUnitsInUse, m_valueBytes};
}

void Column::rollback(const Mark& mark)
{
    // The totals are restored, not recounted. If an older cell had been given a new text after the
    // mark, its offset would now point past the truncated end.
    m_rows = mark.rows;
    m_nulls.resize(m_rows);
    m_fixed.resize(std::size_t(m_rows) * m_type.width);
    if (hasRowScales())
        m_scales.resize(m_rows);
    if (isVariable()) {
        m_offsets.resize(m_rows);
        (kind() == StorageKind::Text ? static_cast<void>(m_text.truncate(mark.varUnits))
                                     : static_cast<void>(m_bytes.truncate(mark.varUnits)));
    }
    m_varUnitsInUse = mark.varUnitsInUse;
    m_valueBytes = mark.valueBytes;
}

void Column::reserve(std::uint32_t rows, std::size_t varUnits)
{
    m_nulls.reserve(rows);
    m_fixed.reserve(std::size_t(rows) * m_type.width);
    if (hasRowScales())
        m_scales.reserve(rows);
    if (isVariable()) {
        m_offsets.reserve(rows);
        if (kind() == StorageKind::Text)
            m_text.reserve(varUnits);
        else
            m_bytes.reserve(varUnits);
    }
}

void Column::squeeze()
{
    m_nulls.squeeze();
    m_fixed.shrink_to_fit();
    m_scales.shrink_to_fit();
    m_offsets.shrink_to_fit();
    m_text.squeeze();
    m_bytes.squeeze();
}

std::int64_t Column::intAt(std::uint32_t row) const
{
    const std::uint8_t* p = fixedAt(row);
    // The type's range, not its width, decides the sign: the byte 0xFF reads as -1 when minValue
    // is negative and as 255 otherwise.
    const bool isSigned = m_type.minValue < 0;
    switch (m_type.width) {
    case 1:
        return isSigned ? std::int64_t(load<std::int8_t>(p)) : std::int64_t(load<std::uint8_t>(p));
    case 2:
        return isSigned ? std::int64_t(load<std::int16_t>(p)) : std::int64_t(load<std::uint16_t>(p));
    case 4:
        return isSigned ? std::int64_t(load<std::int32_t>(p)) : std::int64_t(load<std::uint32_t>(p));
    default:
        return load<std::int64_t>(p);
    }
}

double Column::realAt(std::uint32_t row) const
{
    return m_type.width == sizeof(float) ? double(load<float>(fixedAt(row))) : load<double>(fixedAt(row));
}

Decimal Column::decimalAt(std::uint32_t row) const
{
    const int scale = hasRowScales() ? m_scales[row] : m_type.scale;
    return Decimal::fromUnits(load<Decimal::Units>(fixedAt(row)), scale);
}

QStringView Column::textAt(std::uint32_t row) const
{
    const auto span = m_text.at(m_offsets[row]);
    return QStringView(span.data, qsizetype(span.size));
}

QByteArrayView Column::bytesAt(std::uint32_t row) const
{
    const auto span = m_bytes.at(m_offsets[row]);
    return QByteArrayView(reinterpret_cast<const char*>(span.data), qsizetype(span.size));
}

Variant Column::valueAt(std::uint32_t row) const
{
    if (isNull(row))
        return Variant();
    switch (kind()) {
    case StorageKind::Boolean:
        return boolAt(row);
    case StorageKind::Integer:
        return intAt(row);
    case StorageKind::Double:
        return realAt(row);
    case StorageKind::Decimal:
        return decimalAt(row);
    case StorageKind::Text:
        return textAt(row).toString();
    case StorageKind::DateTime:
        return TDateTime(realAt(row));
    case StorageKind::Bytes:
        return bytesAt(row).toByteArray();
    }
    Q_UNREACHABLE();
    return Variant();
}

std::size_t Column::valueBytesAt(std::uint32_t row) const
{
    // Counts the payload without the arena's prefix, so the text "abc" counts 6 bytes. release and
    // occupy must see the same figure for a value, or m_valueBytes drifts.
    switch (kind()) {
    case StorageKind::Text:
        return textAt(row).size() * sizeof(char16_t);
    case StorageKind::Bytes:
        return std::size_t(bytesAt(row).size());
    default:
        return m_type.width;
    }
}

std::size_t Column::bytesHeld() const
{
    return m_nulls.bytesHeld() + m_fixed.capacity() + m_scales.capacity() +
           m_offsets.capacity() * sizeof(std::uint32_t) + m_text.bytesHeld() + m_bytes.bytesHeld();
}

// Must run while the old value, offset and null bit are still in place, since the amounts to
// subtract are read from them. A null row was never counted.
void Column::release(std::uint32_t row)
{
    if (isNull(row))
        return;
    m_valueBytes -= valueBytesAt(row);
    if (isVariable())
        m_varUnitsInUse -= kind() == StorageKind::Text ? m_text.footprint(m_offsets[row])
                                                       : m_bytes.footprint(m_offsets[row]);
}

// Must run after the value and its offset are stored, because the sizes are read back from the
// cell.
void Column::occupy(std::uint32_t row)
{
    m_nulls.set(row, false);
    m_valueBytes += valueBytesAt(row);
    if (isVariable())
        m_varUnitsInUse += kind() == StorageKind::Text ? m_text.footprint(m_offsets[row])
                                                       : m_bytes.footprint(m_offsets[row]);
}

void Column::ensureRoom(std::size_t units) const
{
    const std::size_t used = kind() == StorageKind::Text ? m_text.size() : m_bytes.size();
    // Asks for 8 units beyond the value's own; the char16_t limit serves both arenas.
    if (units + 8 > VarArena<char16_t>::MaxUnits - used)
        throw EDatabaseError(u"The field %1 cannot hold more data"_s.arg(m_def.name));
}

void Column::setNull(std::uint32_t row)
{
    release(row);
    m_nulls.set(row, true);
    // Other kinds keep their old bytes or offset, which the null bit hides. The boolean byte has
    // to change because boolBytes exposes it without the bitmap.
    if (kind() == StorageKind::Boolean)
        m_fixed[row] = NullBool;
}

void Column::setBool(std::uint32_t row, bool value)
{
    release(row);
    m_fixed[row] = value ? 1 : 0;
    occupy(row);
}

void Column::setInt(std::uint32_t row, std::int64_t value)
{
    release(row);
    std::uint8_t* p = fixedAt(row);
    // Keeps the low bytes only, for signed and unsigned alike; intAt restores the sign. The value
    // must already fit: 300 in a one-byte column would read back as 44.
    switch (m_type.width) {
    case 1:
        store(p, std::uint8_t(value));
        break;
    case 2:
        store(p, std::uint16_t(value));
        break;
    case 4:
        store(p, std::uint32_t(value));
        break;
    default:
        store(p, value);
        break;
    }
    occupy(row);
}

void Column::setReal(std::uint32_t row, double value)
{
    release(row);
    if (m_type.width == sizeof(float))
        store(fixedAt(row), float(value));
    else
        store(fixedAt(row), value);
    occupy(row);
}

void Column::setDecimal(std::uint32_t row, const Decimal& value)
{
    release(row);
    store(fixedAt(row), value.units());
    // With a fixed scale, value.scale() is dropped, so the value must already have the type's
    // scale: 15 units at scale 1 stored in a scale 2 column would read as 0.15, not 1.5.
    if (hasRowScales())
        m_scales[row] = std::uint8_t(value.scale());
    occupy(row);
}

void Column::setText(std::uint32_t row, QStringView value)
{
    // Checked before release, so that a throw leaves the old text and the totals as they were.
    ensureRoom(std::size_t(value.size()));
    release(row);
    m_offsets[row] = m_text.append(value.utf16(), std::size_t(value.size()));
    occupy(row);
}

void Column::setTextUtf8(std::uint32_t row, std::string_view value)
{
    ensureRoom(value.size());
    release(row);
    // UTF-16 never takes more units than UTF-8 takes bytes; decode straight into the buffer.
    thread_local QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                                  QStringDecoder::Flag::ConvertInitialBom);
    // The byte count is the room asked for, and endAppend gets the units really written: the three
    // bytes of "€" become one unit. Stateless decoding carries no partial sequence from one cell
    // to the next, and an initial byte order mark is kept as text.
    char16_t* out = nullptr;
    const std::uint32_t offset = m_text.beginAppend(value.size(), out);
    QChar* const begin = reinterpret_cast<QChar*>(out);
    QChar* const end = decoder.appendToBuffer(begin, QByteArrayView(value.data(), qsizetype(value.size())));
    m_text.endAppend(offset, value.size(), std::size_t(end - begin));
    m_offsets[row] = offset;
    occupy(row);
}

void Column::setBytes(std::uint32_t row, QByteArrayView value)
{
    ensureRoom(std::size_t(value.size()));
    release(row);
    m_offsets[row] =
        m_bytes.append(reinterpret_cast<const std::uint8_t*>(value.data()), std::size_t(value.size()));
    occupy(row);
}

void Column::set(std::uint32_t row, const Variant& converted)
{
    if (converted.isNull()) {
        setNull(row);
        return;
    }
    // The conversion is evaluated before the setter runs, so if it throws, the cell and the totals
    // are unchanged.
    switch (kind()) {
    case StorageKind::Boolean:
        setBool(row, converted.toBool());
        break;
    case StorageKind::Integer:
        setInt(row, converted.toInt64());
        break;
    case StorageKind::Double:
        setReal(row, converted.toDouble());
        break;
    case StorageKind::Decimal:
        setDecimal(row, converted.toDecimal());
        break;
    case StorageKind::Text:
        setText(row, converted.toString());
        break;
    case StorageKind::DateTime:
        setReal(row, converted.toDateTime().days());
        break;
    case StorageKind::Bytes:
        setBytes(row, converted.toBytes());
        break;
    }
}

bool Column::holds(std::uint32_t row, const Variant& converted) const
{
    if (converted.isNull() || isNull(row))
        return converted.isNull() && isNull(row);
    switch (kind()) {
    case StorageKind::Boolean:
        return boolAt(row) == converted.toBool();
    case StorageKind::Integer:
        return intAt(row) == converted.toInt64();
    case StorageKind::Double:
        return realAt(row) == converted.toDouble();
    case StorageKind::Decimal: {
        const Decimal value = converted.toDecimal();
        const Decimal held = decimalAt(row);
        return held.units() == value.units() && held.scale() == value.scale();
    }
    case StorageKind::Text:
        return textAt(row) == converted.toString();
    case StorageKind::DateTime:
        return realAt(row) == converted.toDateTime().days();
    case StorageKind::Bytes:
        return bytesAt(row) == converted.toBytes();
    }
    return false;
}

void Column::copyFrom(std::uint32_t row, const Column& source, std::uint32_t sourceRow)
{
    // Equal kinds can still differ in width, range or scale. Each fit runs before its setter, so a
    // value that is refused leaves the old cell in place.
    Q_ASSERT(source.kind() == kind());
    if (source.isNull(sourceRow)) {
        setNull(row);
        return;
    }
    switch (kind()) {
    case StorageKind::Boolean:
        setBool(row, source.boolAt(sourceRow));
        break;
    case StorageKind::Integer:
        setInt(row, fitInteger(m_def, m_type, source.intAt(sourceRow)));
        break;
    case StorageKind::Double:
        setReal(row, fitReal(m_def, m_type, source.realAt(sourceRow)));
        break;
    case StorageKind::DateTime:
        setReal(row, fitDateTime(m_type, TDateTime(source.realAt(sourceRow))).days());
        break;
    case StorageKind::Decimal:
        setDecimal(row, fitDecimal(m_def, m_type, source.decimalAt(sourceRow)));
        break;
    case StorageKind::Text:
        // Appending may move this column's own buffer under a view into it.
        if (&source == this)
            setText(row, source.textAt(sourceRow).toString());
        else
            setText(row, source.textAt(sourceRow));
        break;
    case StorageKind::Bytes:
        if (&source == this)
            setBytes(row, source.bytesAt(sourceRow).toByteArray());
        else
            setBytes(row, source.bytesAt(sourceRow));
        break;
    }
}

void Column::compactIfWasteful()
{
    if (!isVariable())
        return;
    const std::size_t size = kind() == StorageKind::Text ? m_text.size() : m_bytes.size();
    const std::size_t garbage = size - m_varUnitsInUse;
    // Rewrites only when garbage is at least 4096 units and at least as large as the live part:
    // 10000 units with 4000 in use hold 6000 of garbage and are rewritten, 12000 with 7000 in use
    // are not.
    if (garbage < 4096 || garbage < m_varUnitsInUse)
        return;
    // Until the swap, rows already visited hold offsets into fresh while the rest still point into
    // arena, so nothing may read the column in between. Views taken earlier from textAt or bytesAt
    // do not survive the rewrite.
    auto rewrite = [this](auto& arena) {
        std::remove_reference_t<decltype(arena)> fresh;
        fresh.reserve(m_varUnitsInUse);
        for (std::uint32_t row = 0; row < m_rows; ++row) {
            if (isNull(row))
                continue;
            const auto span = arena.at(m_offsets[row]);
            m_offsets[row] = fresh.append(span.data, span.size);
        }
        arena.swap(fresh);
    };
    if (kind() == StorageKind::Text)
        rewrite(m_text);
    else
        rewrite(m_bytes);
}

int indexOfColumn(const std::vector<Column>& columns, QStringView name)
{
    // The first match wins when two names differ only in case.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (QStringView(columns[i].def().name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}
