/*
 * Converts, compares and hashes a value that holds one of nine types in m_value. Each conversion
 * switches on type(), takes out the matching alternative and returns, or ends in
 * raiseConversion(), which throws EVariantError with the value described. Text is read through the
 * parsers of TextUtils and TDateTime. Equality and hashing depend on each other: Integer, Double
 * and Decimal compare by value across types, so they must also hash alike, and a change to one
 * side needs the same change on the other.
 */
#include "core/Variant.h"

#include "core/Exception.h"
#include "core/PowersOfTen.h"
#include "core/TextUtils.h"

#include <QHashFunctions>
#include <charconv>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The largest int64, 2^63 - 1, has no exact double, so range checks use these two exact bounds,
// the lower included and the upper excluded.
constexpr double Int64LowerBound = -9223372036854775808.0; // -2^63, exact
constexpr double Int64UpperBound = 9223372036854775808.0;  // 2^63, the first value beyond

// The value as an error text shows it: quoted scalars, arrays element by element.
QString describe(const Variant& value)
{
    // Arrays are taken apart here because toString() raises for them, and raising leads back to
    // this function; for the other types toString() returns.
    switch (value.type()) {
    case Variant::Type::Array: {
        QStringList parts;
        for (const Variant& element : value.elements())
            parts.append(element.isNull() ? u"Null"_s : describe(element));
        return u'[' + parts.join(u", "_s) + u']';
    }
    // Only the size is given, where toString() would put the whole content into the message as
    // hexadecimal.
    case Variant::Type::Bytes:
        return u"(%1 字节)"_s.arg(value.toBytes().size());
    default:
        return u'"' + value.toString() + u'"';
    }
}

// Null gets a message of its own without type and value. An empty reason leaves out the colon and
// what follows.
[[noreturn]] void raiseConversion(const Variant& value, QStringView target, QStringView reason = {})
{
    QString message =
        value.isNull() ? u"无法把 Null 值转换为 %1"_s.arg(target)
                       : u"无法把 %1 类型的值 %2 转换为 %3"_s.arg(value.typeName(), describe(value), target);
    if (!reason.isEmpty())
        message += u'：' + reason;
    throw EVariantError(message);
}

// Round half to even, the rounding of the system's integer conversions.
std::optional<std::int64_t> roundToInt64(double value)
{
    // 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value); // the default rounding mode is to nearest even
    // Written as a negated test so that NaN, for which every comparison is false, is refused too.
    // It must precede the cast, which is undefined outside the range.
    if (!(rounded >= Int64LowerBound && rounded < Int64UpperBound))
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

// Works on the integer units, with no detour through double. 3.5 is 35 units at scale 1: divisor
// 10, quotient 3, remainder 5, rest 5; a tie with an odd quotient gives 4. 2.5 ties with an even
// quotient and stays 2.
std::optional<std::int64_t> roundToInt64(const Decimal& value)
{
    const Decimal::Units divisor = PowersOfTen::of(value.scale());
    Decimal::Units quotient = value.units() / divisor;
    Decimal::Units remainder = value.units() % divisor;
    // Division truncates toward zero, so a negative value leaves a negative remainder; only its
    // size matters below.
    if (remainder < 0)
        remainder = -remainder;
    // Comparing with this distance avoids doubling the remainder, which could come close to 2 *
    // 10^38.
    const Decimal::Units rest = divisor - remainder; // distance to the next whole number away from zero
    // The direction comes from the value, not the quotient: -0.6 has quotient 0, which carries no
    // sign, and must become -1.
    if (remainder > rest || (remainder == rest && quotient % 2 != 0))
        quotient += value.isNegative() ? -1 : 1;
    // Checked after rounding, which may itself step over the limit.
    if (quotient < std::numeric_limits<std::int64_t>::min() ||
        quotient > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return static_cast<std::int64_t>(quotient);
}

// Shortest text that reads back as the same double.
QString formatDouble(double value)
{
    // Handled first to give fixed spellings in place of those of to_chars.
    if (std::isnan(value))
        return u"NaN"_s;
    if (std::isinf(value))
        return value < 0 ? u"-INF"_s : u"INF"_s;
    // The longest shortest form of a double has 24 characters, so the buffer suffices. to_chars
    // picks the shorter of plain and exponent notation: 1000000 is written 1e+06.
    char buffer[32];
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, printed.ptr - buffer);
}

// Integer == Double only when the double is that whole number exactly.
bool integerEqualsDouble(std::int64_t integer, double value)
{
    // Compared as integers, because turning the integer into a double can round: 9007199254740993
    // would then equal 9007199254740992.0. The range test comes first to protect the cast and also
    // refuses NaN.
    return value >= Int64LowerBound && value < Int64UpperBound && std::trunc(value) == value &&
           static_cast<std::int64_t>(value) == integer;
}

// A double equals the decimal it prints as.
bool doubleEqualsDecimal(double value, const Decimal& decimal)
{
    // A double without a Decimal counterpart equals no Decimal.
    const auto asDecimal = Decimal::fromDouble(value);
    return asDecimal && *asDecimal == decimal;
}

// Equal numbers of any two types round to the same double: an Integer equals only the double
// that is exactly its value, and a Double equals only Decimals whose value reads back as it.
std::size_t hashNumber(double value, std::size_t seed)
{
    return qHash(value == 0.0 ? 0.0 : value, seed); // -0.0 == 0.0
}

} // namespace

std::size_t qHash(const Variant& value, std::size_t seed) noexcept
{
    using Type = Variant::Type;
    // Each kind of value but the numbers mixes in its own type, so that unequal kinds rarely meet.
    const auto tagged = [seed](Type type) { return seed ^ (std::size_t(type) * 0x9E3779B97F4A7C15ULL); };
    // The numeric types pass the plain seed so that Integer 1, Double 1.0 and Decimal 1 get one
    // hash, as equality demands. Large integers that round to the same double merely collide.
    switch (value.type()) {
    case Type::Null:
        return tagged(Type::Null);
    case Type::Boolean:
        return qHash(std::get<bool>(value.m_value), tagged(Type::Boolean));
    case Type::Integer:
        return hashNumber(static_cast<double>(std::get<std::int64_t>(value.m_value)), seed);
    case Type::Double:
        return hashNumber(std::get<double>(value.m_value), seed);
    case Type::Decimal:
        return hashNumber(std::get<Decimal>(value.m_value).toDouble(), seed);
    case Type::Text:
        return qHash(std::get<QString>(value.m_value), tagged(Type::Text));
    case Type::DateTime:
        // Tagged although it is hashed by its day count, since a DateTime never equals a number.
        return hashNumber(std::get<TDateTime>(value.m_value).days(), tagged(Type::DateTime));
    case Type::Bytes:
        return qHash(std::get<QByteArray>(value.m_value), tagged(Type::Bytes));
    case Type::Array: {
        const Variant::Array& elements = std::get<Variant::Array>(value.m_value);
        return qHashRange(elements.begin(), elements.end(), tagged(Type::Array));
    }
    }
    return seed;
}

// Decides which types compare across types. Boolean and DateTime are left out although they
// convert to numbers, so True does not equal 1.
bool Variant::isNumeric() const
{
    const Type t = type();
    return t == Type::Integer || t == Type::Double || t == Type::Decimal;
}

QString Variant::typeName() const
{
    // Indexed by the position of the alternative in m_value, so the order here must follow the
    // order of the alternatives.
    static constexpr QStringView names[] = {u"Null", u"Boolean",  u"Integer", u"Double", u"Decimal",
                                            u"Text", u"DateTime", u"Bytes",   u"Array"};
    return names[m_value.index()].toString();
}

bool Variant::toBool() const
{
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(m_value);
    case Type::Integer:
        return std::get<std::int64_t>(m_value) != 0;
    case Type::Double:
        return std::get<double>(m_value) != 0.0;
    case Type::Decimal:
        return !std::get<Decimal>(m_value).isZero();
    // The words are tried first, then exact decimals, then the double notation for what
    // parseDecimal refuses. Text such as "yes" matches none and raises.
    case Type::Text: {
        const QStringView text = QStringView(std::get<QString>(m_value)).trimmed();
        if (text.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        if (const auto decimal = parseDecimal(text))
            return !decimal->isZero();
        if (const auto number = parseDouble(text))
            return *number != 0.0;
        break;
    }
    default:
        break;
    }
    // Reached by Null, DateTime, Bytes, Array and unreadable text.
    raiseConversion(*this, u"Boolean");
}

std::int64_t Variant::toInt64() const
{
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(m_value) ? 1 : 0;
    case Type::Integer:
        return std::get<std::int64_t>(m_value);
    case Type::Double: {
        const double value = std::get<double>(m_value);
        if (const auto rounded = roundToInt64(value))
            return *rounded;
        // NaN is no matter of range and gets no reason; infinities and large values do.
        raiseConversion(*this, u"Integer", std::isnan(value) ? u"" : u"超出范围");
    }
    case Type::Decimal:
        if (const auto rounded = roundToInt64(std::get<Decimal>(m_value)))
            return *rounded;
        // Does not return, so control cannot run on into the Text case.
        raiseConversion(*this, u"Integer", u"超出范围");
    case Type::Text:
        if (const auto parsed = parseInt64(std::get<QString>(m_value)))
            return *parsed;
        break;
    default:
        break;
    }
    raiseConversion(*this, u"Integer");
}

int Variant::toInt() const
{
    // Conversion and rounding are left to toInt64(); only the narrower range is added here.
    const std::int64_t value = toInt64();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        raiseConversion(*this, u"Integer", u"超出 32 位整数的范围");
    return static_cast<int>(value);
}

double Variant::toDouble() const
{
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(m_value) ? 1.0 : 0.0;
    case Type::Integer:
        // Beyond 2^53 the result is the nearest double, not always the exact integer.
        return static_cast<double>(std::get<std::int64_t>(m_value));
    case Type::Double:
        return std::get<double>(m_value);
    case Type::Decimal:
        return std::get<Decimal>(m_value).toDouble();
    case Type::DateTime:
        // The count of days from 1899-12-30, the same scale toDateTime() reads numbers by.
        return std::get<TDateTime>(m_value).days();
    case Type::Text:
        if (const auto parsed = parseDouble(std::get<QString>(m_value)))
            return *parsed;
        break;
    default:
        break;
    }
    raiseConversion(*this, u"Double");
}

Decimal Variant::toDecimal() const
{
    switch (type()) {
    case Type::Boolean:
        return Decimal(std::get<bool>(m_value) ? 1 : 0);
    case Type::Integer:
        return Decimal(std::get<std::int64_t>(m_value));
    case Type::Decimal:
        return std::get<Decimal>(m_value);
    case Type::Double: {
        const double value = std::get<double>(m_value);
        if (const auto decimal = Decimal::fromDouble(value))
            return *decimal;
        // Only a finite value can be out of range; NaN and infinities raise without a reason.
        raiseConversion(*this, u"Decimal", std::isfinite(value) ? u"超出范围" : u"");
    }
    case Type::Text: {
        const QString& text = std::get<QString>(m_value);
        if (const auto decimal = parseDecimal(text))
            return *decimal;
        // Exponent notation reads as a double first; its shortest form is the decimal.
        if (const auto number = parseDouble(text)) {
            // If no Decimal can hold the number, the general error at the end is raised.
            if (const auto decimal = Decimal::fromDouble(*number))
                return *decimal;
        }
        break;
    }
    default:
        break;
    }
    raiseConversion(*this, u"Decimal");
}

TDateTime Variant::toDateTime() const
{
    switch (type()) {
    case Type::DateTime:
        return std::get<TDateTime>(m_value);
    case Type::Integer:
    case Type::Double:
    case Type::Decimal: {
        // The number is taken as days: 1.5 is 1899-12-31 12:00. Only NaN and infinities are
        // refused; a finite value outside the years 1 to 9999 passes and gives a TDateTime whose
        // date() is invalid.
        const double days = toDouble();
        if (std::isfinite(days))
            return TDateTime(days);
        break;
    }
    case Type::Text:
        if (const auto parsed = TDateTime::parseIso(std::get<QString>(m_value)))
            return *parsed;
        break;
    default:
        break;
    }
    raiseConversion(*this, u"DateTime");
}

QByteArray Variant::toBytes() const
{
    // No other type converts, text included.
    if (type() != Type::Bytes)
        raiseConversion(*this, u"Bytes");
    return std::get<QByteArray>(m_value);
}

// The one conversion that accepts Null, giving an empty text; only Array raises.
QString Variant::toString() const
{
    switch (type()) {
    case Type::Null:
        return QString();
    case Type::Boolean:
        // toBool() reads these words back.
        return std::get<bool>(m_value) ? u"True"_s : u"False"_s;
    case Type::Integer:
        return QString::number(std::get<std::int64_t>(m_value));
    case Type::Double:
        return formatDouble(std::get<double>(m_value));
    case Type::Decimal:
        return std::get<Decimal>(m_value).toString();
    case Type::Text:
        return std::get<QString>(m_value);
    case Type::DateTime:
        return std::get<TDateTime>(m_value).toIsoString();
    case Type::Bytes:
        // Two lower-case hexadecimal digits per byte.
        return QString::fromLatin1(std::get<QByteArray>(m_value).toHex());
    case Type::Array:
        break;
    }
    raiseConversion(*this, u"Text");
}

// Returns a reference into this Variant, so it must not outlive it or a change of its value.
const Variant::Array& Variant::elements() const
{
    if (!isArray())
        raiseConversion(*this, u"Array");
    return std::get<Array>(m_value);
}

bool operator==(const Variant& a, const Variant& b)
{
    using Type = Variant::Type;
    // Within one type the values compare directly, so a Double NaN is unequal even to itself.
    if (a.type() == b.type())
        return a.m_value == b.m_value;
    // Different types outside the numbers are never equal: the text "1" is not Integer 1.
    if (!a.isNumeric() || !b.isNumeric())
        return false;
    // Mixed numbers, ordered Integer < Double < Decimal.
    const Variant& low = a.type() < b.type() ? a : b;
    // Sorting the pair makes the comparison symmetric and leaves three combinations. It relies on
    // the order of the Type values; with another order std::get would ask for an alternative that
    // is not held.
    const Variant& high = a.type() < b.type() ? b : a;
    // The lower type can only be Integer here.
    if (high.type() == Type::Double)
        return integerEqualsDouble(std::get<std::int64_t>(low.m_value), std::get<double>(high.m_value));
    const Decimal& decimal = std::get<Decimal>(high.m_value);
    // The integer is widened to a Decimal, so this comparison does not pass through a rounded
    // double.
    if (low.type() == Type::Integer)
        return Decimal(std::get<std::int64_t>(low.m_value)) == decimal;
    return doubleEqualsDecimal(std::get<double>(low.m_value), decimal);
}
