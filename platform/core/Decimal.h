#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

// Exact decimal number: an integer count of units of 10^-scale, up to 38 significant digits
// (the widest ADO numeric). The scale is kept as stored, so "1.50" prints as "1.50"; equality
// and ordering compare values, so 1.50 == 1.5.
class Decimal {
public:
    static constexpr int MaxPrecision = 38;
    static constexpr int MaxScale = 38;
    // The unit count; the alias keeps -Wpedantic quiet about the compiler's 128-bit integer.
    __extension__ typedef __int128 Units;

    Decimal() = default;
    Decimal(std::int64_t integer) : m_units(integer) {}
    // units * 10^-scale; scale must be in 0..MaxScale and units at most 38 digits.
    static Decimal fromUnits(Units units, int scale);

    // Parses "-12.340", "+7", ".00", "5."; blanks around the number are allowed, nothing else
    // (no exponent, no thousands separator). Empty optional when the text is not such a number
    // or does not fit 38 digits.
    static std::optional<Decimal> parse(QStringView text);
    // The shortest decimal that reads back as the same double (at most 17 significant digits,
    // so 0.1 gives 0.1); empty for NaN, infinities or values that need a scale above 38 or
    // more than 38 digits.
    static std::optional<Decimal> fromDouble(double value);

    Units units() const { return m_units; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }

    // The value at another scale; rounding half away from zero when the scale shrinks.
    // Empty when it would not fit.
    std::optional<Decimal> rescaled(int scale) const;
    // Whole part, truncated towards zero; empty when outside int64.
    std::optional<std::int64_t> toInt64() const;
    double toDouble() const;
    // Every stored digit: "-0.50", "12", "0.000001".
    QString toString() const;

    friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
    {
        return compare(a, b) <=> 0;
    }

private:
    static int compare(const Decimal& a, const Decimal& b);
    Units m_units = 0;
    std::uint8_t m_scale = 0;
};
