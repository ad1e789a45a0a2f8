#pragma once

#include "core/Variant.h"
#include "data/storage/Bitmap.h"
#include "data/storage/ColumnType.h"
#include "data/storage/PodBuffer.h"
#include "data/storage/Utf8ToUtf16.h"
#include "data/storage/VarArena.h"

#include <QByteArrayView>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The values of one field, one per row: fixed-width values side by side at the type's natural
// width, texts and bytes in one buffer per column with an offset per row, NULL in a bitmap.
// Booleans keep one byte per row (0, 1, or NullBool) so that filters can scan them directly.
// Writers take values already converted and fitted to the field (FieldConversion.h), except
// appendCells, which fits them.
class Q_DECL_HIDDEN Column {
public:
    static constexpr std::uint8_t NullBool = 2;

    explicit Column(const FieldDef& def);

    const FieldDef& def() const { return m_def; }
    const ColumnType& type() const { return m_type; }
    StorageKind kind() const { return m_type.kind; }
    std::uint32_t rows() const { return m_rows; }

    // --- Appending a new last cell, for bulk loads.
    void appendNull() { appendNulls(1); }
    void appendNulls(std::uint32_t count);
    void appendBool(bool value) { *appendFixedCell() = value ? 1 : 0; }
    void appendInt(std::int64_t value) { storeInteger(appendFixedCell(), m_type.width, value); }
    void appendReal(double value) { storeReal(appendFixedCell(), m_type.width, value); } // DateTime: days
    void appendDecimal(const Decimal& value);
    void appendText(QStringView value);
    void appendTextUtf8(std::string_view value) // malformed sequences become U+FFFD
    {
        std::size_t units = 0;
        const std::uint32_t offset = placeTextUtf8(value, units);
        appendVariableCell(offset, units * sizeof(char16_t));
    }
    void appendBytes(QByteArrayView value);
    void append(const Variant& converted);
    // Runs of new last cells; an empty optional, or a view without data, is NULL.
    void appendInts(std::span<const std::optional<std::int64_t>> values);
    void appendTextsUtf8(std::span<const std::string_view> values);
    void appendTexts(std::span<const QStringView> values);
    // Takes the cells from `row` on away again, undoing their appends: their texts or bytes
    // must be the last ones written to the column.
    void dropCellsFrom(std::uint32_t row);
    // The source's cells of these rows, in this order, fitted to this field: EDatabaseError when
    // one does not fit, with the cells before it appended (roll back to a mark). The source has
    // this column's storage kind and may be this column. `everyRow`: the rows are all of the
    // source's in row order, so that its storage can be copied in blocks.
    void appendCells(const Column& source, std::span<const std::uint32_t> rows, bool everyRow);

    // A point to go back to: rows appended after it can be dropped again (rollback of a bulk
    // append). Cells before it must not change in between.
    struct Mark {
        std::uint32_t rows;
        std::size_t varUnits;
        std::size_t varUnitsInUse;
        std::size_t valueBytes;
    };
    Mark mark() const;
    void rollback(const Mark& mark);
    void reserve(std::uint32_t rows, std::size_t units); // units: of texts or bytes, garbage included
    void squeeze();
    // Rewrites the text or bytes buffer when edits left more garbage in it than values; whether
    // it did. Not while a bulk append may still roll back.
    bool compactIfWasteful();

    bool isNull(std::uint32_t row) const { return m_nulls.test(row); }
    bool boolAt(std::uint32_t row) const { return m_fixed[row] == 1; }
    std::int64_t intAt(std::uint32_t row) const;
    double realAt(std::uint32_t row) const; // Double, and DateTime as days
    Decimal decimalAt(std::uint32_t row) const;
    QStringView textAt(std::uint32_t row) const;
    // Where a text lies in the column's text buffer, and the text that lies there; an offset
    // stays good until compactIfWasteful() rewrites the buffer.
    std::uint32_t textOffset(std::uint32_t row) const { return m_offsets[row]; }
    QStringView textAtOffset(std::uint32_t offset) const
    {
        const auto span = m_text.at(offset);
        return QStringView(span.data, qsizetype(span.size));
    }
    QByteArrayView bytesAt(std::uint32_t row) const;
    Variant valueAt(std::uint32_t row) const;
    const std::uint8_t* boolBytes() const { return m_fixed.data(); }
    // Units of the variable-length values in use (texts: UTF-16 units).
    std::size_t varUnitsInUse() const { return m_varUnitsInUse; }
    std::size_t varUnits() const { return m_text.size() + m_bytes.size(); } // garbage included

    void setNull(std::uint32_t row);
    void setBool(std::uint32_t row, bool value); // Boolean columns only
    // Boolean columns only: the cells of the first values.size() rows, 0 false, anything else true.
    void setFirstBools(std::span<const std::uint8_t> values);
    void setInt(std::uint32_t row, std::int64_t value);
    void setReal(std::uint32_t row, double value);
    void setDecimal(std::uint32_t row, const Decimal& value);
    void setText(std::uint32_t row, QStringView value);
    void setTextUtf8(std::uint32_t row, std::string_view value);
    void setBytes(std::uint32_t row, QByteArrayView value);
    void set(std::uint32_t row, const Variant& converted);
    // Whether the cell holds exactly this converted value (same digits, same text), Null included.
    bool holds(std::uint32_t row, const Variant& converted) const;

    // Whether the other column stores the very same cells the very same way: same type, values,
    // NULLs and layout of texts, so that what is built over one serves the other.
    bool storesSameAs(const Column& other) const;

    std::size_t valueBytesAt(std::uint32_t row) const;
    std::size_t valueBytes() const { return m_valueBytes; }
    std::size_t bytesHeld() const;

private:
    bool isVariable() const { return m_type.width == 0; }
    bool hasRowScales() const { return m_type.kind == StorageKind::Decimal && m_type.precision == 0; }
    std::uint8_t* fixedAt(std::uint32_t row) { return m_fixed.data() + std::size_t(row) * m_type.width; }
    const std::uint8_t* fixedAt(std::uint32_t row) const
    {
        return m_fixed.data() + std::size_t(row) * m_type.width;
    }
    std::size_t footprintAt(std::uint32_t row) const; // units with the prefix, texts and bytes
    // Before a cell changes: its value leaves the counts.
    void release(std::uint32_t row);
    // After a cell got a value.
    void occupy(std::uint32_t row);
    void ensureRoom(std::size_t units) const
    {
        if (units + 8 > VarArena<char16_t>::MaxUnits - varUnits())
            refuseRoom();
    }
    [[noreturn]] void refuseRoom() const;
    // The text written at the end of the text buffer: its offset, and its length.
    std::uint32_t placeTextUtf8(std::string_view value, std::size_t& units);
    // A new last cell that is not NULL. Fixed kinds: the bytes for the caller to write.
    std::uint8_t* appendFixedCell();
    // A new last cell with the value of `bytes` just placed last in the text or bytes buffer,
    // at `offset`.
    void appendVariableCell(std::uint32_t offset, std::size_t bytes);
    static void storeInteger(std::uint8_t* p, int width, std::int64_t value);
    static void storeReal(std::uint8_t* p, int width, double value);
    template <typename T> static void store(std::uint8_t* p, T value) { std::memcpy(p, &value, sizeof(T)); }
    // Whether every stored value of the source is a value of this field as it stands.
    bool storesLike(const Column& source) const;
    void appendFitted(const Column& source, std::uint32_t row);
    void appendFixedOf(const Column& source, std::span<const std::uint32_t> rows, bool everyRow);
    void appendVariableOf(const Column& source, std::span<const std::uint32_t> rows, bool everyRow);

    FieldDef m_def;
    ColumnType m_type;
    std::uint32_t m_rows = 0;
    Bitmap m_nulls;
    PodBuffer<std::uint8_t> m_fixed;
    PodBuffer<std::uint8_t> m_scales;
    PodBuffer<std::uint32_t> m_offsets;
    VarArena<char16_t> m_text;
    VarArena<std::uint8_t> m_bytes;
    std::size_t m_varUnitsInUse = 0; // with prefixes; the rest of the buffer is garbage
    std::size_t m_valueBytes = 0;
};

// The hot paths of bulk loads, inline.

inline std::uint32_t Column::placeTextUtf8(std::string_view value, std::size_t& units)
{
    ensureRoom(value.size());
    // UTF-16 never takes more units than UTF-8 takes bytes; decode straight into the buffer.
    const VarArena<char16_t>::Reserved room = m_text.beginAppend(value.size());
    units = std::size_t(utf8ToUtf16(value, room.data) - room.data);
    m_text.endAppend(room, units);
    return room.offset;
}

inline std::uint8_t* Column::appendFixedCell()
{
    m_nulls.pushBack(false);
    if (hasRowScales())
        m_scales.push_back(0);
    ++m_rows;
    m_valueBytes += m_type.width;
    return m_fixed.grow(m_type.width);
}

inline void Column::setBool(std::uint32_t row, bool value)
{
    Q_ASSERT(kind() == StorageKind::Boolean);
    if (m_nulls.test(row)) {
        m_nulls.set(row, false);
        m_valueBytes += m_type.width;
    }
    m_fixed[row] = value ? 1 : 0;
}

inline void Column::appendVariableCell(std::uint32_t offset, std::size_t bytes)
{
    m_nulls.pushBack(false);
    m_offsets.push_back(offset);
    ++m_rows;
    m_valueBytes += bytes;
    m_varUnitsInUse += varUnits() - offset;
}

inline void Column::storeInteger(std::uint8_t* p, int width, std::int64_t value)
{
    switch (width) {
    case 1:
        return store(p, std::uint8_t(value));
    case 2:
        return store(p, std::uint16_t(value));
    case 4:
        return store(p, std::uint32_t(value));
    default:
        return store(p, value);
    }
}

inline void Column::storeReal(std::uint8_t* p, int width, double value)
{
    if (width == sizeof(float))
        store(p, float(value));
    else
        store(p, value);
}

// The column of that name, ignoring case; -1 when there is none.
int indexOfColumn(const std::vector<Column>& columns, QStringView name);
