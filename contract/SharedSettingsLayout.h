#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// The host's shared settings block as the host and the module agree on it: 352 bytes of shared
// memory named "GlobalMemoryVariantOf<n>", n being the application's handle in signed decimal, so
// that every library loaded into one host process meets the same block. The host publishes the
// block; the module only reads it. Of its bytes only the colours below have a meaning here, the
// rest belong to the host.

inline constexpr std::size_t SharedSettingsSize = 352;

inline QString sharedSettingsBlockName(std::int32_t applicationHandle)
{
    return QStringLiteral("GlobalMemoryVariantOf%1").arg(applicationHandle);
}

// The colours the list grids paint with, as byte offsets of 32-bit little-endian values with red
// in the low byte, then green and blue.
inline constexpr std::size_t GridBackColorOffset = 256;
inline constexpr std::size_t GridEvenRowColorOffset = 260;
inline constexpr std::size_t GridSelectedColorOffset = 268;
inline constexpr std::size_t GridPendingFontColorOffset = 308;
