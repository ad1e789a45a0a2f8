/*
 * Holds the values of one field: fixed-width cells in m_fixed, texts and bytes in an arena reached
 * through m_offsets, NULL flags in a bitmap and, for some columns, a scale per row. Appending must
 * extend the buffers in use by the same rows. Overwriting runs release(), the write, then
 * occupy(), which keeps m_valueBytes (bytes of the values) and m_varUnitsInUse (arena units still
 * referred to) right. A replaced text stays in the arena as garbage until compactIfWasteful()
 * rewrites it, and mark() with rollback() cuts the column back to an earlier length.
 */
#include "data/storage/Column.h"

#include "data/DataErrors.h"
#include "data/storage/FieldConversion.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

template <typename T> T load(const std::uint8_t* p)
{
    T value;
    // The cells lie in a plain byte buffer; copying reads them whatever their alignment and
    // without breaking the aliasing rules.
    std::memcpy(&value, p, sizeof(T));
    return value;
}

template <std::size_t Width>
void gatherWidth(std::uint8_t* out, const std::uint8_t* in, std::span<const std::uint32_t> rows)
{
    for (const std::uint32_t row : rows) {
        // Width is a compile-time constant, so each copy has a fixed size. The row is widened
        // before multiplying, since row * Width may not fit 32 bits.
        std::memcpy(out, in + std::size_t(row) * Width, Width);
        out += Width;
    }
}

// The values of these rows, `width` bytes each, side by side.
void gatherFixed(std::uint8_t* out, const std::uint8_t* in, std::span<const std::uint32_t> rows, int width)
{
    switch (width) {
    case 1:
        return gatherWidth<1>(out, in, rows);
    case 2:
        return gatherWidth<2>(out, in, rows);
    case 4:
        return gatherWidth<4>(out, in, rows);
    case 8:
        return gatherWidth<8>(out, in, rows);
    default:
        Q_ASSERT(width == 16);
        return gatherWidth<16>(out, in, rows);
    }
}

// The NULL flags of a run of values, 64 at a time.
template <typename Value, typename IsNull>
std::size_t appendNullFlags(Bitmap& nulls, std::span<const Value> values, IsNull isNull)
{
    std::size_t present = 0;
    for (std::size_t done = 0; done < values.size();) {
        const std::size_t count = std::min<std::size_t>(values.size() - done, 64);
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const bool null = isNull(values[done + i]);
            // Bit i stands for value done + i. For NULL, 5, NULL the word is binary 101 and one
            // value counts as present.
            bits |= std::uint64_t(null) << i;
            present += null ? 0 : 1;
        }
        nulls.appendBits(bits, count);
        done += count;
    }
    return present;
}

template <typename T>
void storeIntegers(std::uint8_t* out, std::span<const std::optional<std::int64_t>> values)
{
    for (const std::optional<std::int64_t>& value : values) {
        // The unsigned types serve signed columns too, as narrowing keeps the low bits: -1 is
        // stored in one byte as 0xFF and intAt() reads it back as -1. NULL is stored as 0.
        const auto narrowed = static_cast<T>(value.value_or(0));
        std::memcpy(out, &narrowed, sizeof(T));
        out += sizeof(T);
    }
}

} // namespace

Column::Column(const FieldDef& def) : m_def(def), m_type(ColumnType::of(def)) {}

void Column::appendNulls(std::uint32_t count)
{
    if (count == 0)
        return; // an empty column may hold no buffer yet, and memset must not see its null
    m_nulls.appendFill(count, true);
    // A NULL still takes its place in the offsets or the fixed cells, because a row number indexes
    // these buffers directly. Boolean cells also carry NullBool as a mark in the cell itself.
    if (isVariable())
        m_offsets.resize(m_offsets.size() + count, 0);
    else
        std::memset(m_fixed.grow(std::size_t(count) * m_type.width),
                    kind() == StorageKind::Boolean ? NullBool : 0, std::size_t(count) * m_type.width);
    if (hasRowScales())
        m_scales.resize(m_scales.size() + count, 0);
    m_rows += count;
}

void Column::appendDecimal(const Decimal& value)
{
    store(appendFixedCell(), value.units());
    // The last scale must already belong to the new row at this point, so the cell is appended
    // first.
    if (hasRowScales())
        m_scales.back() = std::uint8_t(value.scale());
}

void Column::appendText(QStringView value)
{
    // Comes before the arena or the row buffers change, so that a throw leaves the column as it
    // was.
    ensureRoom(std::size_t(value.size()));
    appendVariableCell(m_text.append(value.utf16(), std::size_t(value.size())),
                       std::size_t(value.size()) * sizeof(char16_t));
}

void Column::appendBytes(QByteArrayView value)
{
    ensureRoom(std::size_t(value.size()));
    appendVariableCell(
        m_bytes.append(reinterpret_cast<const std::uint8_t*>(value.data()), std::size_t(value.size())),
        std::size_t(value.size()));
}

void Column::append(const Variant& converted)
{
    // The new row starts as NULL, so set() finds no old value to take off the counts.
    appendNull();
    set(m_rows - 1, converted);
}

void Column::appendInts(std::span<const std::optional<std::int64_t>> values)
{
    const std::size_t present =
        appendNullFlags(m_nulls, values, [](const std::optional<std::int64_t>& value) { return !value; });
    std::uint8_t* out = m_fixed.grow(values.size() * m_type.width);
    switch (m_type.width) {
    case 1:
        storeIntegers<std::uint8_t>(out, values);
        break;
    case 2:
        storeIntegers<std::uint16_t>(out, values);
        break;
    case 4:
        storeIntegers<std::uint32_t>(out, values);
        break;
    default:
        storeIntegers<std::int64_t>(out, values);
        break;
    }
    m_rows += std::uint32_t(values.size());
    // NULL cells take up space in m_fixed but do not count as value bytes.
    m_valueBytes += present * m_type.width;
}

void Column::appendTextsUtf8(std::span<const std::string_view> values)
{
    std::size_t most = 0; // units, with room for the longest prefixes
    // An upper bound: UTF-8 never yields more UTF-16 units than it has bytes. "é" has two bytes
    // and becomes one unit, and a four-byte sequence becomes two.
    for (const std::string_view value : values)
        most += value.size() + 3;
    ensureRoom(most);
    m_text.reserve(m_text.size() + most);
    // A null data pointer means NULL. A view of length zero with a non-null pointer is an empty
    // text and is stored as a value.
    appendNullFlags(m_nulls, values, [](std::string_view value) { return value.data() == nullptr; });
    const std::size_t unitsBefore = m_text.size();
    std::uint32_t* offsets = m_offsets.grow(values.size());
    for (const std::string_view value : values) {
        if (value.data() == nullptr) {
            *offsets++ = 0;
            continue;
        }
        std::size_t units = 0;
        *offsets++ = placeTextUtf8(value, units);
        m_valueBytes += units * sizeof(char16_t);
    }
    m_rows += std::uint32_t(values.size());
    // The growth of the arena includes the length prefixes, just as footprintAt() does when
    // release() takes a text off again. m_valueBytes counts the characters alone.
    m_varUnitsInUse += m_text.size() - unitsBefore;
}

void Column::appendTexts(std::span<const QStringView> values)
{
    std::size_t most = 0; // units, with room for the longest prefixes
    for (const QStringView value : values)
        most += std::size_t(value.size()) + 3;
    ensureRoom(most);
    m_text.reserve(m_text.size() + most);
    // As with UTF-8 input, a view with a null pointer becomes NULL and an empty text with a real
    // pointer stays a value.
    appendNullFlags(m_nulls, values, [](QStringView value) { return value.data() == nullptr; });
    const std::size_t unitsBefore = m_text.size();
    std::uint32_t* offsets = m_offsets.grow(values.size());
    for (const QStringView value : values) {
        if (value.data() == nullptr) {
            *offsets++ = 0;
            continue;
        }
        *offsets++ = m_text.append(value.utf16(), std::size_t(value.size()));
        m_valueBytes += std::size_t(value.size()) * sizeof(char16_t);
    }
    m_rows += std::uint32_t(values.size());
    m_varUnitsInUse += m_text.size() - unitsBefore;
}

bool Column::storesSameAs(const Column& other) const
{
    // Compares the buffers, not the values. Columns with equal values can differ here through
    // garbage in the arena, other offsets or old bytes under a NULL, so a false result does not
    // prove that a value differs.
    return m_type.kind == other.m_type.kind && m_type.width == other.m_type.width && m_rows == other.m_rows &&
           m_nulls == other.m_nulls && m_fixed == other.m_fixed && m_scales == other.m_scales &&
           m_offsets == other.m_offsets && m_text == other.m_text && m_bytes == other.m_bytes;
}

void Column::dropCellsFrom(std::uint32_t row)
{
    Q_ASSERT(row <= m_rows);
    // Builds the mark that would have been taken when the column had `row` rows, by taking the
    // dropped cells off today's counts, and leaves the cutting to rollback().
    Mark before = mark();
    before.rows = row;
    for (std::uint32_t dropped = m_rows; dropped-- > row;) {
        if (isNull(dropped))
            continue;
        before.valueBytes -= valueBytesAt(dropped);
        if (isVariable()) {
            before.varUnitsInUse -= footprintAt(dropped);
            // Going backwards, the last assignment comes from the first dropped cell that is not
            // NULL, and the arena is cut at its offset. This needs the texts of the kept rows to
            // lie before those of the dropped ones.
            before.varUnits = m_offsets[dropped];
        }
    }
    rollback(before);
}

bool Column::storesLike(const Column& source) const
{
    switch (kind()) {
    case StorageKind::Boolean:
    case StorageKind::Text:
    case StorageKind::Bytes:
        return true;
    default:
        // Integers, reals, decimals and dates can be copied as raw cells only between columns of
        // the same type and layout. The kinds above need no such test.
        return m_def.type == source.m_def.type && m_type == source.m_type;
    }
}

void Column::appendCells(const Column& source, std::span<const std::uint32_t> rows, bool everyRow)
{
    // With everyRow the caller promises that `rows` lists all rows of the source in order; the
    // whole-buffer paths then use only its length.
    Q_ASSERT(source.kind() == kind());
    if (!storesLike(source)) {
        for (const std::uint32_t row : rows)
            appendFitted(source, row);
        return;
    }
    if (isVariable())
        appendVariableOf(source, rows, everyRow);
    else
        appendFixedOf(source, rows, everyRow);
}

void Column::appendFitted(const Column& source, std::uint32_t row)
{
    // Appending can move the buffers being read. A column stores like itself, so appendCells()
    // does not come here with its own rows.
    Q_ASSERT(&source != this);
    if (source.isNull(row)) {
        appendNull();
        return;
    }
    switch (kind()) {
    case StorageKind::Integer:
        // The value goes through the rules of this column's field, not the source's, because the
        // two definitions differ.
        appendInt(fitInteger(m_def, m_type, source.intAt(row)));
        break;
    case StorageKind::Double:
        appendReal(fitReal(m_def, m_type, source.realAt(row)));
        break;
    case StorageKind::DateTime:
        appendReal(fitDateTime(m_type, TDateTime(source.realAt(row))).days());
        break;
    case StorageKind::Decimal:
        appendDecimal(fitDecimal(m_def, m_type, source.decimalAt(row)));
        break;
    default:
        Q_UNREACHABLE(); // texts, bytes and Booleans are stored alike
    }
}

void Column::appendFixedOf(const Column& source, std::span<const std::uint32_t> rows, bool everyRow)
{
    const std::size_t count = rows.size();
    const std::size_t width = m_type.width;
    // Kept because m_rows moves on before the new NULL flags are counted.
    const std::uint32_t first = m_rows;
    // The source may be this column: it must not move while it is read, so room comes first.
    reserve(m_rows + std::uint32_t(count), 0);
    if (count == 0)
        return; // an empty source may hold no buffer at all, and memcpy must not see its null
    // Whole buffers are copied in one go; otherwise the cells, flags and scales are gathered by
    // the same row list, which keeps them in step.
    if (everyRow) {
        m_nulls.appendRange(source.m_nulls, 0, count);
        std::memcpy(m_fixed.grow(count * width), source.m_fixed.data(), count * width);
        if (hasRowScales())
            std::memcpy(m_scales.grow(count), source.m_scales.data(), count);
    } else {
        m_nulls.appendGathered(source.m_nulls, rows);
        gatherFixed(m_fixed.grow(count * width), source.m_fixed.data(), rows, int(width));
        if (hasRowScales())
            gatherFixed(m_scales.grow(count), source.m_scales.data(), rows, 1);
    }
    m_rows += std::uint32_t(count);
    // Of 10 new rows with 3 NULLs at width 4, this adds 7 * 4 = 28 bytes.
    m_valueBytes += (count - m_nulls.countSet(first, count)) * width;
}

void Column::appendVariableOf(const Column& source, std::span<const std::uint32_t> rows, bool everyRow)
{
    const bool text = kind() == StorageKind::Text;
    const std::size_t count = rows.size();
    const std::size_t sourceUnits = text ? source.m_text.size() : source.m_bytes.size();
    // A whole buffer is copied as it is, garbage included, unless garbage is most of it.
    if (everyRow && sourceUnits <= 2 * source.m_varUnitsInUse + 4096) {
        // The garbage is copied too, so room is needed for the source's full size and not just for
        // the part in use.
        ensureRoom(sourceUnits);
        reserve(m_rows + std::uint32_t(count), varUnits() + sourceUnits);
        m_nulls.appendRange(source.m_nulls, 0, count);
        // The source's units land behind those already here, and `base` is the distance by which
        // its offsets have to move.
        const std::uint32_t base = text ? m_text.appendAll(source.m_text) : m_bytes.appendAll(source.m_bytes);
        std::uint32_t* out = m_offsets.grow(count);
        const std::uint32_t* in = source.m_offsets.data();
        for (std::size_t i = 0; i < count; ++i)
            out[i] = in[i] + base; // NULL cells get an offset that is never read
        m_rows += std::uint32_t(count);
        // Only the source's live units are added, so garbage that came along still counts as
        // garbage here.
        m_varUnitsInUse += source.m_varUnitsInUse;
        m_valueBytes += source.m_valueBytes;
        return;
    }
    // An estimate from the average row: 1000 units in use over 100 rows and 10 rows wanted gives
    // 100. Longer texts than average make the arena grow further.
    const std::size_t expected = source.m_rows == 0 ? 0 : source.m_varUnitsInUse * count / source.m_rows;
    reserve(m_rows + std::uint32_t(count), varUnits() + expected);
    m_nulls.appendGathered(source.m_nulls, rows);
    for (const std::uint32_t row : rows) {
        if (source.isNull(row)) {
            m_offsets.push_back(0);
            continue;
        }
        // The estimate is no bound, so room is checked for each cell. After a throw the flags and
        // offsets are ahead of m_rows; a rollback to a mark taken before the call cuts them back.
        ensureRoom(source.footprintAt(row));
        m_offsets.push_back(text ? m_text.appendCopy(source.m_text, source.m_offsets[row])
                                 : m_bytes.appendCopy(source.m_bytes, source.m_offsets[row]));
        m_valueBytes += source.valueBytesAt(row);
        m_varUnitsInUse += source.footprintAt(row);
    }
    m_rows += std::uint32_t(count);
}

Column::Mark Column::mark() const
{
    // Holds counts only, no copy of data. It stays usable as long as the rows before it are not
    // given new texts, since those would lie in the part of the arena that rollback() cuts off.
    return {m_rows, varUnits(), m_varUnitsInUse, m_valueBytes};
}

void Column::rollback(const Mark& mark)
{
    // Set first, because the cuts below are computed from the new row count.
    m_rows = mark.rows;
    m_nulls.resize(m_rows);
    m_fixed.truncate(std::size_t(m_rows) * m_type.width);
    if (hasRowScales())
        m_scales.truncate(m_rows);
    if (isVariable()) {
        m_offsets.truncate(m_rows);
        (kind() == StorageKind::Text ? static_cast<void>(m_text.truncate(mark.varUnits))
                                     : static_cast<void>(m_bytes.truncate(mark.varUnits)));
    }
    // The counts come from the mark and are not recomputed from the cells.
    m_varUnitsInUse = mark.varUnitsInUse;
    m_valueBytes = mark.valueBytes;
}

void Column::reserve(std::uint32_t rows, std::size_t units)
{
    // Both arguments are totals, not additions; callers add what the column already holds.
    m_nulls.reserve(rows);
    m_fixed.reserve(std::size_t(rows) * m_type.width);
    if (hasRowScales())
        m_scales.reserve(rows);
    if (isVariable()) {
        m_offsets.reserve(rows);
        if (kind() == StorageKind::Text)
            m_text.reserve(units);
        else
            m_bytes.reserve(units);
    }
}

void Column::squeeze()
{
    // Gives back spare capacity only. The offsets keep their values, so garbage between the texts
    // stays where it is.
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
    // The cell's bits do not tell whether the column is signed; its smallest value does. The byte
    // 0xFF reads as -1 in a signed column and as 255 in an unsigned one. Eight-byte cells are read
    // as signed in either case.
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
    // A four-byte cell gives back the value the float really holds: 0.1 reads as about
    // 0.100000001, not as the double 0.1.
    return m_type.width == sizeof(float) ? double(load<float>(fixedAt(row))) : load<double>(fixedAt(row));
}

Decimal Column::decimalAt(std::uint32_t row) const
{
    // The units mean nothing without the scale: 150 at scale 2 is 1.50. The scale is kept per row
    // where the column's own does not settle it.
    const int scale = hasRowScales() ? m_scales[row] : m_type.scale;
    return Decimal::fromUnits(load<Decimal::Units>(fixedAt(row)), scale);
}

QStringView Column::textAt(std::uint32_t row) const
{
    // The view points into the arena and holds no copy, so it must not be kept across a change
    // that can move the arena, such as an append or a compaction. For a NULL row the offset has no
    // meaning.
    return textAtOffset(m_offsets[row]);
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
        // Copies the characters, so the Variant stays valid when the arena moves; the Bytes case
        // does the same.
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
    switch (kind()) {
    case StorageKind::Text:
        // Counts the characters without the arena's prefix, which footprintAt() includes. The row
        // must not be NULL.
        return textAt(row).size() * sizeof(char16_t);
    case StorageKind::Bytes:
        return std::size_t(bytesAt(row).size());
    default:
        return m_type.width;
    }
}

std::size_t Column::footprintAt(std::uint32_t row) const
{
    return kind() == StorageKind::Text ? m_text.footprint(m_offsets[row]) : m_bytes.footprint(m_offsets[row]);
}

std::size_t Column::bytesHeld() const
{
    // Adds up capacities, so spare room counts as well. m_fixed and m_scales hold single bytes and
    // need no factor.
    return m_nulls.bytesHeld() + m_fixed.capacity() + m_scales.capacity() +
           m_offsets.capacity() * sizeof(std::uint32_t) + m_text.bytesHeld() + m_bytes.bytesHeld();
}

void Column::release(std::uint32_t row)
{
    // A NULL was never counted, so there is nothing to take off.
    if (isNull(row))
        return;
    // Measures the old value through the cell, so it has to run before the cell or its offset is
    // overwritten.
    m_valueBytes -= valueBytesAt(row);
    if (isVariable())
        m_varUnitsInUse -= footprintAt(row);
}

void Column::occupy(std::uint32_t row)
{
    // Counterpart of release(): the new value must be in place already, because its size is read
    // back from the cell.
    m_nulls.set(row, false);
    m_valueBytes += valueBytesAt(row);
    if (isVariable())
        m_varUnitsInUse += footprintAt(row);
}

void Column::refuseRoom() const
{
    throw EDatabaseError(u"The field %1 cannot hold more data"_s.arg(m_def.name));
}

void Column::setNull(std::uint32_t row)
{
    release(row);
    m_nulls.set(row, true);
    // Only a Boolean cell shows NULL in its own byte. Other kinds keep their old bytes, hidden by
    // the flag.
    if (kind() == StorageKind::Boolean)
        m_fixed[row] = NullBool;
}

void Column::setFirstBools(std::span<const std::uint8_t> values)
{
    Q_ASSERT(kind() == StorageKind::Boolean && values.size() <= m_rows);
    // clearFirst() answers how many of these rows were NULL, and only those add value bytes; the
    // others were counted before. With 100 values over 30 NULLs, 30 cells are added.
    m_valueBytes += m_nulls.clearFirst(values.size()) * m_type.width;
    std::uint8_t* cells = m_fixed.data();
    // Eight cells at a time: the top bit of each byte of `high` is set where the byte is not 0.
    constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    std::size_t i = 0;
    for (; values.size() - i >= 8; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, values.data() + i, 8);
        // Adding 0x7F to the low seven bits sets a byte's top bit unless they are all 0, and the
        // sum is at most 0xFE, so nothing carries into the next byte. Or-ing the word back catches
        // 0x80. Thus 0x00 gives 0x7F and becomes 0, 0x02 gives 0x83 and becomes 1, 0x80 gives 0xFF
        // and becomes 1.
        const std::uint64_t high = ((word & Low7) + Low7) | word;
        const std::uint64_t bools = (high >> 7) & Ones;
        std::memcpy(cells + i, &bools, 8);
    }
    // The remaining cells, seven at most, are stored one by one by the same rule.
    for (; i < values.size(); ++i)
        cells[i] = values[i] != 0 ? 1 : 0;
}

void Column::setInt(std::uint32_t row, std::int64_t value)
{
    release(row);
    storeInteger(fixedAt(row), m_type.width, value);
    occupy(row);
}

void Column::setReal(std::uint32_t row, double value)
{
    release(row);
    storeReal(fixedAt(row), m_type.width, value);
    occupy(row);
}

void Column::setDecimal(std::uint32_t row, const Decimal& value)
{
    release(row);
    store(fixedAt(row), value.units());
    // Units and scale must change together, or the cell would show another number: 15 at an old
    // scale of 2 would read as 0.15 instead of 1.5.
    if (hasRowScales())
        m_scales[row] = std::uint8_t(value.scale());
    occupy(row);
}

void Column::setText(std::uint32_t row, QStringView value)
{
    // Checked before release(), so that a refusal leaves the old text and the counts as they were.
    ensureRoom(std::size_t(value.size()));
    release(row);
    // The new text goes to the end of the arena even when it would fit in the old place. The old
    // one becomes garbage, already taken off the units in use.
    m_offsets[row] = m_text.append(value.utf16(), std::size_t(value.size()));
    occupy(row);
}

void Column::setTextUtf8(std::uint32_t row, std::string_view value)
{
    std::size_t units = 0;
    // Placed before release(), so that a throw leaves the row with its old text. The length in
    // `units` is not needed here, because occupy() measures the stored text.
    const std::uint32_t offset = placeTextUtf8(value, units);
    release(row);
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
    // The value must already be converted for this column; apart from NULL, nothing is checked
    // here before it goes to the setter of the kind.
    if (converted.isNull()) {
        setNull(row);
        return;
    }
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
    // NULL matches only NULL, and the cell is read only when both sides have a value.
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
        // Stricter than comparing numbers: 1.5 and 1.50 have different units and scales, so a
        // change from one to the other counts as a change.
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

bool Column::compactIfWasteful()
{
    if (!isVariable())
        return false;
    const std::size_t size = kind() == StorageKind::Text ? m_text.size() : m_bytes.size();
    const std::size_t garbage = size - m_varUnitsInUse;
    // Rewrites only when garbage is at least 4096 units and at least as large as the part in use.
    // With 10000 units in use, an arena of 18000 stays and one of 20000 is rewritten.
    if (garbage < 4096 || garbage < m_varUnitsInUse)
        return false;
    auto rewrite = [this](auto& arena) {
        std::remove_reference_t<decltype(arena)> fresh;
        // The units in use are what the copies need, so the new arena is sized once.
        fresh.reserve(m_varUnitsInUse);
        for (std::uint32_t row = 0; row < m_rows; ++row) {
            if (isNull(row))
                continue;
            const auto span = arena.at(m_offsets[row]);
            // Reads from the old arena and notes the place in the new one. The offsets of NULL
            // rows are skipped and go stale, which does no harm because they are not read.
            m_offsets[row] = fresh.append(span.data, span.size);
        }
        // The old arena leaves with `fresh` at the end of the lambda, so it is swapped out only
        // after the last row has been copied.
        arena.swap(fresh);
    };
    if (kind() == StorageKind::Text)
        rewrite(m_text);
    else
        rewrite(m_bytes);
    // Tells the caller that the texts have moved: views obtained earlier from textAt() or
    // bytesAt() are no longer valid.
    return true;
}

int indexOfColumn(const std::vector<Column>& columns, QStringView name)
{
    // A linear search ignoring case; where two names differ only in case, the first column wins.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (QStringView(columns[i].def().name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}
