#pragma once

#include "data/FieldDef.h"

#include <cstdint>

// How the values of one field are stored and what they may hold, as its ADO type fixes it.
struct ColumnType {
    StorageKind kind = StorageKind::Text;
    // Bytes of one stored value: integers 1, 2, 4 or 8; Single 4; Double and dates 8; Decimal 16
    // (the unit count); Boolean 1. Texts and bytes are variable (0).
    std::uint8_t width = 0;
    // Integers: the range of the type (UnsignedBigInt is limited to the signed 64-bit range).
    std::int64_t minValue = 0;
    std::int64_t maxValue = 0;
    // Decimals: with precision > 0 every value is held at `scale` fraction digits and at most
    // `precision` digits in all; precision 0 leaves values as they come.
    int precision = 0;
    int scale = 0;
    // Dates: DBDate keeps the day only, DBTime the time of day only.
    bool dateOnly = false;
    bool timeOnly = false;

    // EDatabaseError for types a recordset cannot hold (Empty, Variant, Chapter, unknown numbers)
    // and for an impossible precision or scale.
    static ColumnType of(const FieldDef& def);

    bool operator==(const ColumnType&) const = default;
};
