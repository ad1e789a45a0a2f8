#pragma once

#include "core/Decimal.h"

#include <array>

// 10^0 .. 10^38 as exact unit counts: the scale arithmetic of Decimal and of conversions
// that round decimals. Internal to the core folder.
namespace PowersOfTen {

inline constexpr std::array<Decimal::Units, Decimal::MaxScale + 1> table = [] {
    std::array<Decimal::Units, Decimal::MaxScale + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

// 10^exponent, exponent in 0..38.
constexpr Decimal::Units of(int exponent)
{
    return table[static_cast<std::size_t>(exponent)];
}

// The largest unit count a Decimal holds: 38 nines.
inline constexpr Decimal::Units maxUnits = table[Decimal::MaxScale] - 1;

} // namespace PowersOfTen
