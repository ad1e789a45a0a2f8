#pragma once

#include "data/FieldDef.h"

// The data type a dataset field reports, derived from the column's ADO type. Code that treats
// fields by kind (number, date, text) switches on it.
enum TFieldType {
    ftUnknown,
    ftString,
    ftWideString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftLargeint,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftFMTBcd,
    ftBoolean,
    ftDate,
    ftTime,
    ftDateTime,
    ftAutoInc,
    ftMemo,
    ftWideMemo,
    ftGuid,
    ftBytes,
    ftVarBytes,
    ftBlob,
};

// Exact numerics up to this precision are BCD fields (at most four decimal places through the
// field); wider ones are FMT BCD fields, which keep every digit.
constexpr int MaxBcdPrecision = 18;
// Decimal places a BCD field shows.
constexpr int BcdFieldScale = 4;

// ftUnknown for the types a field cannot show (Empty, Variant, Chapter).
TFieldType fieldTypeOf(const FieldDef& def);
