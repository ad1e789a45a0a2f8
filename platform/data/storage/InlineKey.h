#pragma once

#include <QStringView>
#include <cstdint>

// A short text, case-folded, packed into 64 bits, so that an index slot can hold its whole key
// and decide equality without reading the text. Two texts equal ignoring case pack to the same
// word, or both do not pack: packing depends on the folded code points alone.
// Packed words have the top bit set, so that a slot can keep a text offset in the same word.
namespace InlineKey {

constexpr std::uint64_t None = 0;
constexpr std::uint64_t PackedBit = std::uint64_t{1} << 63;

// Up to 14 digits, or up to 8 code points below 0x80; None otherwise.
std::uint64_t pack(QStringView text);
// The word packs digits: texts that pack to it are equal also when case matters.
bool isDigits(std::uint64_t packed);

} // namespace InlineKey
