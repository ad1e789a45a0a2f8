/*
 * Turns a Variant into the value a cell stores, and separately into a Comparable for matching
 * against cells. The storing path runs from toFieldValue through converted to the fit functions
 * and reports failure by exception. The comparing path runs from toComparable through comparable,
 * applies no field limits and answers failure with an empty optional. Both choose the conversion
 * by the column's StorageKind, after Null has been dealt with.
 */
#include "data/storage/FieldConversion.h"

#include "data/DataErrors.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Since this never returns, fitDecimal may dereference its optional right after the check that
// calls it.
[[noreturn]] void refuse(const FieldDef& def, const QString& value)
{
    throw EDatabaseError(u"The value %1 does not fit the field %2"_s.arg(value, def.name));
}

Decimal::Units powerOfTen(int exponent)
{
    Decimal::Units p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

Variant converted(const FieldDef& def, const ColumnType& type, const Variant& value)
{
    switch (type.kind) {
    case StorageKind::Boolean:
        return value.toBool();
    case StorageKind::Integer:
        return fitInteger(def, type, value.toInt64());
    case StorageKind::Double:
        return fitReal(def, type, value.toDouble());
    case StorageKind::Decimal:
        return fitDecimal(def, type, value.toDecimal());
    case StorageKind::Text:
        return value.toString();
    case StorageKind::DateTime:
        return fitDateTime(type, value.toDateTime());
    case StorageKind::Bytes:
        return value.toBytes();
    }
    Q_UNREACHABLE();
    return Variant();
}

std::optional<Comparable> comparable(const ColumnType& type, const Variant& value)
{
    Comparable c;
    c.kind = type.kind;
    switch (type.kind) {
    case StorageKind::Boolean:
        c.boolean = value.toBool();
        break;
    case StorageKind::Integer: {
        c.decimal = value.toDecimal();
        const std::optional<std::int64_t> whole = c.decimal.toInt64();
        // Comparing back shows whether anything was lost: for 2.5 no whole number can equal it, so
        // integral is false while decimal keeps the exact 2.5.
        c.integral = whole && Decimal(*whole) == c.decimal;
        c.integer = whole.value_or(0);
        break;
    }
    case StorageKind::Decimal:
        c.decimal = value.toDecimal();
        break;
    case StorageKind::Double:
        c.real = value.toDouble();
        break;
    case StorageKind::DateTime:
        c.real = value.toDateTime().days();
        break;
    case StorageKind::Text:
        c.text = value.toString();
        break;
    case StorageKind::Bytes:
        c.bytes = value.toBytes();
        break;
    }
    return c;
}

} // namespace

// Kept out of line so that the inline fitInteger costs its callers two comparisons and no message
// building.
void refuseInteger(const FieldDef& def, std::int64_t value)
{
    refuse(def, QString::number(value));
}

double fitReal(const FieldDef& def, const ColumnType& type, double value)
{
    if (type.width == sizeof(float)) {
        // Infinities and NaN pass; a finite 1e39 is refused because no float can hold it.
        if (std::isfinite(value) && std::fabs(value) > double(std::numeric_limits<float>::max()))
            refuse(def, QString::number(value));
        return double(float(value));
    }
    return value;
}

Decimal fitDecimal(const FieldDef& def, const ColumnType& type, const Decimal& value)
{
    if (type.precision == 0)
        return value;
    const std::optional<Decimal> scaled = value.rescaled(type.scale);
    if (!scaled)
        refuse(def, value.toString());
    // Digits are counted after rounding, which can add one: with precision 4 and scale 2, 99.99
    // gives 9999 units and fits, but 99.995 rounds to 100.00, and its 10000 units reach the limit
    // of 10^4.
    const Decimal::Units units = scaled->units();
    const Decimal::Units magnitude = units < 0 ? -units : units;
    // Currency units must also fit 64 bits, which a digit count cannot ensure: some 19-digit
    // numbers lie above the int64 maximum.
    const bool unitsFitCurrency =
        def.type != AdoType::Currency || (units >= std::numeric_limits<std::int64_t>::min() &&
                                          units <= std::numeric_limits<std::int64_t>::max());
    if (magnitude >= powerOfTen(type.precision) || !unitsFitCurrency)
        refuse(def, value.toString());
    return *scaled;
}

TDateTime fitDateTime(const ColumnType& type, TDateTime value)
{
    // The whole part counts days and the fraction the time of day, also before the epoch.
    double whole = 0;
    // Both parts carry the sign: -1.25 splits into -1 and -0.25, so the date is day -1 and the
    // time, made positive, is 0.25 or 06:00.
    const double fraction = std::modf(value.days(), &whole);
    if (type.dateOnly)
        return TDateTime(whole);
    if (type.timeOnly)
        return TDateTime(std::fabs(fraction));
    return value;
}

Variant toFieldValue(const FieldDef& def, const ColumnType& type, const Variant& value)
{
    if (value.isNull())
        return value;
    try {
        return converted(def, type, value);
    } catch (const EVariantError& e) {
        // Conversion errors know nothing of the field, so its name is added here; both kinds leave
        // as EVariantError, giving callers one type to catch.
        throw EVariantError(u"Field %1: %2"_s.arg(def.name, e.message()));
    } catch (const EConvertError& e) {
        throw EVariantError(u"Field %1: %2"_s.arg(def.name, e.message()));
    }
}

std::optional<Comparable> toComparable(const ColumnType& type, const Variant& value)
{
    if (value.isNull())
        return std::nullopt;
    try {
        return comparable(type, value);
    } catch (const Exception&) {
        // Unlike in toFieldValue, a failed conversion is an answer here, not an error.
        return std::nullopt;
    }
}

std::optional<QString> comparableText(const Variant& value)
{
    // Every scalar has a text; an array has none.
    if (value.isNull() || value.isArray())
        return std::nullopt;
    return value.toString();
}
