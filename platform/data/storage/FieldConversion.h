#pragma once

#include "core/Variant.h"
#include "data/storage/ColumnType.h"

#include <optional>

// Values going into a field: converted with the Variant conversions, then brought to the field's
// range, precision and scale. A value that does not convert raises EVariantError, one that does
// not fit EDatabaseError; both name the field. Null stays Null.
// The result holds the storage kind's Variant type: Boolean bool, Integer int64, Double double,
// Decimal Decimal (at the field's scale), Text QString, DateTime TDateTime, Bytes QByteArray.
Variant toFieldValue(const FieldDef& def, const ColumnType& type, const Variant& value);

[[noreturn]] void refuseInteger(const FieldDef& def, std::int64_t value); // EDatabaseError
inline std::int64_t fitInteger(const FieldDef& def, const ColumnType& type, std::int64_t value)
{
    if (value < type.minValue || value > type.maxValue)
        refuseInteger(def, value);
    return value;
}
double fitReal(const FieldDef& def, const ColumnType& type, double value);
// Rounds half away from zero to the field's scale; refuses more integer digits than it allows.
Decimal fitDecimal(const FieldDef& def, const ColumnType& type, const Decimal& value);
TDateTime fitDateTime(const ColumnType& type, TDateTime value);

// A value brought to a column's storage kind for comparing with its cells. The field's range
// does not apply: 1000 against a TinyInt column is a comparison that no row satisfies.
struct Comparable {
    StorageKind kind = StorageKind::Text;
    bool boolean = false;
    Decimal decimal;          // Integer and Decimal: the exact value
    std::int64_t integer = 0; // Integer: the value, when `integral`
    bool integral = false;    // Integer: the value is whole and inside 64 bits
    double real = 0;          // Double and DateTime (days)
    QString text;
    QByteArray bytes;
};
// Empty for Null and for a value that does not convert to the kind.
std::optional<Comparable> toComparable(const ColumnType& type, const Variant& value);
// The text of toComparable for a text column, alone.
std::optional<QString> comparableText(const Variant& value);
