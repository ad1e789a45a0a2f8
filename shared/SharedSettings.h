#pragma once

#include <QColor>
#include <cstddef>
#include <cstdint>

// The host's shared settings block: 352 bytes of shared memory named "GlobalMemoryVariantOf<n>",
// n being the application's handle in signed decimal, so that every library loaded into one host
// process meets the same block. The module only reads it.

constexpr std::size_t SharedSettingsSize = 352;

// Opens the block of that handle, or creates it zero-filled when the host published none.
// Nothing happens while a block is attached. Raises Exception with the system's message when the
// block can be neither opened nor created.
void AttachSharedSettings(std::int32_t applicationHandle);
// Unmaps the block; a block this module created disappears with it. Nothing happens when none
// is attached.
void ReleaseSharedSettings();

// The mapped block, or null while none is attached.
const std::uint8_t* SharedSettings();

// A colour value of the block as the host stores it: 32 bits little-endian, red in the low byte.
// Read anew at each call, so a change by the host shows at once; 0 (black) while no block is
// attached, as in a block nobody has written.
std::uint32_t SharedSettingsColor(std::size_t offset);

// The colours the list grids paint with.
constexpr std::size_t GridBackColorOffset = 256;
constexpr std::size_t GridEvenRowColorOffset = 260;
constexpr std::size_t GridSelectedColorOffset = 268;
constexpr std::size_t GridPendingFontColorOffset = 308;

// A stored colour value (red in the low byte) as a Qt colour; the high byte is ignored.
QColor colorFromColorRef(std::uint32_t value);

inline QColor GridBackColor()
{
    return colorFromColorRef(SharedSettingsColor(GridBackColorOffset));
}
inline QColor GridEvenRowColor()
{
    return colorFromColorRef(SharedSettingsColor(GridEvenRowColorOffset));
}
inline QColor GridSelectedColor()
{
    return colorFromColorRef(SharedSettingsColor(GridSelectedColorOffset));
}
inline QColor GridPendingFontColor()
{
    return colorFromColorRef(SharedSettingsColor(GridPendingFontColorOffset));
}
