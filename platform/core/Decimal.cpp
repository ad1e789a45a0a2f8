#include "core/Decimal.h"

#include "core/PowersOfTen.h"

#include <QtGlobal>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

using Units = Decimal::Units;

Units magnitude(Units units)
{
    return units < 0 ? -units : units;
}

// 2^53: below it every integer is an exact double.
constexpr Units ExactDoubleLimit = Units{1} << 53;
// 10^22 is the largest power of ten that is an exact double.
constexpr int ExactDoublePowerLimit = 22;

} // namespace

Decimal Decimal::fromUnits(Units units, int scale)
{
    Q_ASSERT(scale >= 0 && scale <= MaxScale);
    Q_ASSERT(magnitude(units) <= PowersOfTen::maxUnits);
    Decimal result;
    result.m_units = units;
    result.m_scale = static_cast<std::uint8_t>(scale);
    return result;
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    Units units = 0;
    int significantDigits = 0;
    int scale = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (QChar c : text) {
        // A second point is not taken here and fails the digit test below, so "1.2.3" is refused.
        if (c == u'.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        seenDigit = true;
        // Zeros after the point count for the scale as well: "-12.340" ends with units 12340 and
        // scale 3.
        if (seenPoint && ++scale > MaxScale)
            return std::nullopt;
        if (units == 0 && c == u'0')
            continue; // leading zeros are no significant digits
        // Tested before the multiplication, so units stays below 10^38 and cannot overflow.
        if (++significantDigits > MaxPrecision)
            return std::nullopt;
        units = units * 10 + (c.unicode() - u'0');
    }
    // Refuses an empty text, a lone sign and a lone point.
    if (!seenDigit)
        return std::nullopt;
    return fromUnits(negative ? -units : units, scale);
}

std::optional<Decimal> Decimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Zero of either sign becomes 0 with scale 0.
    if (value == 0.0)
        return Decimal();
    // Scientific shortest form "-d.ddde-XX": its digits and exponent are the decimal exactly.
    char buffer[40];
    // The longest output has 24 characters (sign, 17 digits, point, "e-308"), so the buffer
    // suffices and the error code needs no check.
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const char* p = buffer;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    Units digits = 0;
    int digitCount = 0;
    for (; *p != 'e'; ++p) {
        if (*p == '.')
            continue;
        digits = digits * 10 + (*p - '0');
        ++digitCount;
    }
    ++p;
    // from_chars accepts a minus sign but no plus.
    if (*p == '+')
        ++p;
    int exponent = 0;
    std::from_chars(p, printed.ptr, exponent);
    // The printed exponent belongs to the first digit; the scale needs that of the last. 0.00125
    // prints as 1.25e-03: digits 125, -3 - 2 = -5, so the scale is 5.
    const int exponentOfLastDigit = exponent - (digitCount - 1);
    Units units = digits;
    int scale = 0;
    if (exponentOfLastDigit >= 0) {
        // Counted before multiplying: 1e37 has 38 digits and passes, 1e38 has 39 and does not.
        if (digitCount + exponentOfLastDigit > MaxPrecision)
            return std::nullopt;
        units = digits * PowersOfTen::of(exponentOfLastDigit);
    } else {
        scale = -exponentOfLastDigit;
        if (scale > MaxScale)
            return std::nullopt;
    }
    return fromUnits(negative ? -units : units, scale);
}

std::optional<Decimal> Decimal::rescaled(int scale) const
{
    if (scale < 0 || scale > MaxScale)
        return std::nullopt;
    if (scale >= m_scale) {
        const Units factor = PowersOfTen::of(scale - m_scale);
        // Dividing the limit finds an overflow without causing it.
        if (magnitude(m_units) > PowersOfTen::maxUnits / factor)
            return std::nullopt;
        return fromUnits(m_units * factor, scale);
    }
    const Units divisor = PowersOfTen::of(m_scale - scale);
    // Division truncates towards zero, so the rounding step takes its sign from the units, as the
    // quotient may be 0: -0.6 at scale 0 has quotient 0 and remainder 6 of 10, and becomes -1.
    Units quotient = m_units / divisor;
    const Units remainder = magnitude(m_units % divisor);
    // remainder >= divisor / 2, written so that 2 * remainder cannot overflow.
    if (remainder >= divisor - remainder)
        quotient += m_units < 0 ? -1 : 1;
    return fromUnits(quotient, scale);
}

std::optional<std::int64_t> Decimal::toInt64() const
{
    const Units whole = m_units / PowersOfTen::of(m_scale);
    if (whole < std::numeric_limits<std::int64_t>::min() || whole > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

double Decimal::toDouble() const
{
    // Both operands exact, so the one division is correctly rounded.
    if (magnitude(m_units) < ExactDoubleLimit && m_scale <= ExactDoublePowerLimit)
        return static_cast<double>(m_units) / static_cast<double>(PowersOfTen::of(m_scale));
    // Converting large operands and then dividing would round more than once; from_chars rounds
    // the whole text once.
    const std::string text = toString().toStdString();
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

QString Decimal::toString() const
{
    // Digits from the least significant; at least one before the point.
    char digits[MaxPrecision + 2];
    int count = 0;
    // Runs on past the last digit until scale + 1 digits are there: 5 units at scale 2 give 5, 0,
    // 0 and print as "0.05".
    for (Units rest = magnitude(m_units); rest != 0 || count <= m_scale; rest /= 10)
        digits[count++] = static_cast<char>('0' + static_cast<int>(rest % 10));
    QString text;
    text.reserve(count + 2);
    if (m_units < 0)
        text += u'-';
    for (int i = count - 1; i >= 0; --i) {
        text += QLatin1Char(digits[i]);
        if (i == m_scale && i > 0)
            text += u'.';
    }
    return text;
}

int Decimal::compare(const Decimal& a, const Decimal& b)
{
    if (a.m_scale == b.m_scale)
        return a.m_units < b.m_units ? -1 : (a.m_units > b.m_units ? 1 : 0);
    // Whole parts first, then fractions brought to the widest scale; neither step can
    // overflow, which rescaling the units themselves could. Truncation gives both parts the
    // value's sign, so comparing the pairs in order compares the values.
    const auto split = [](const Decimal& d) {
        const Units divisor = PowersOfTen::of(d.m_scale);
        // The fraction stays below 10^38 after widening. For 1.5 and 1.25 the whole parts tie at
        // 1, and 5 * 10^37 beats 2.5 * 10^37.
        return std::pair{d.m_units / divisor, (d.m_units % divisor) * PowersOfTen::of(MaxScale - d.m_scale)};
    };
    const auto left = split(a);
    const auto right = split(b);
    return left < right ? -1 : (left > right ? 1 : 0);
}
