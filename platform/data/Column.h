#pragma once

#include "Bitmap.h"
#include "ColumnType.h"
#include "VarArena.h"
#include "core/Variant.h"

#include <QByteArrayView>
#include <QStringView>
#include <cstdint>
#include <string_view>
#include <vector>

// The values of one field, one per row: fixed-width values side by side at the type's natural
// width, texts and bytes in one buffer per column with an offset per row, NULL in a bitmap.
// Booleans keep one byte per row (0, 1, or NullBool) so that filters can scan them directly.
// Writers take values already converted and fitted to the field (FieldConversion.h), except
// copyFrom, which fits them.
class Column {
public:
    static constexpr std::uint8_t NullBool = 2;

    explicit Column(const FieldDef& def);

    const FieldDef& def() const { return m_def; }
    const ColumnType& type() const { return m_type; }
    StorageKind kind() const { return m_type.kind; }
    std::uint32_t rows() const { return m_rows; }

    void appendNull();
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
    void reserve(std::uint32_t rows, std::size_t varUnits);
    void squeeze();
    // Rewrites the text or bytes buffer when edits left more garbage in it than values.
    // Not while a bulk append may still roll back.
    void compactIfWasteful();

    bool isNull(std::uint32_t row) const { return m_nulls.test(row); }
    bool boolAt(std::uint32_t row) const { return m_fixed[row] == 1; }
    std::int64_t intAt(std::uint32_t row) const;
    double realAt(std::uint32_t row) const; // Double, and DateTime as days
    Decimal decimalAt(std::uint32_t row) const;
    QStringView textAt(std::uint32_t row) const;
    QByteArrayView bytesAt(std::uint32_t row) const;
    Variant valueAt(std::uint32_t row) const;
    const std::uint8_t* boolBytes() const { return m_fixed.data(); }
    // Units of the variable-length values in use (texts: UTF-16 units).
    std::size_t varUnitsInUse() const { return m_varUnitsInUse; }

    void setNull(std::uint32_t row);
    void setBool(std::uint32_t row, bool value);
    void setInt(std::uint32_t row, std::int64_t value);
    void setReal(std::uint32_t row, double value);
    void setDecimal(std::uint32_t row, const Decimal& value);
    void setText(std::uint32_t row, QStringView value);
    void setTextUtf8(std::uint32_t row, std::string_view value);
    void setBytes(std::uint32_t row, QByteArrayView value);
    void set(std::uint32_t row, const Variant& converted);
    // Whether the cell holds exactly this converted value (same digits, same text), Null included.
    bool holds(std::uint32_t row, const Variant& converted) const;
    // The source cell, of the same storage kind, fitted to this field (EDatabaseError when it
    // does not fit).
    void copyFrom(std::uint32_t row, const Column& source, std::uint32_t sourceRow);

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
    // Before a cell changes: its value leaves the counts.
    void release(std::uint32_t row);
    // After a cell got a value.
    void occupy(std::uint32_t row);
    void ensureRoom(std::size_t units) const;

    FieldDef m_def;
    ColumnType m_type;
    std::uint32_t m_rows = 0;
    Bitmap m_nulls;
    std::vector<std::uint8_t> m_fixed;
    std::vector<std::uint8_t> m_scales;
    std::vector<std::uint32_t> m_offsets;
    VarArena<char16_t> m_text;
    VarArena<std::uint8_t> m_bytes;
    std::size_t m_varUnitsInUse = 0; // with prefixes; the rest of the buffer is garbage
    std::size_t m_valueBytes = 0;
};

// The column of that name, ignoring case; -1 when there is none.
int indexOfColumn(const std::vector<Column>& columns, QStringView name);
