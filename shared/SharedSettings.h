#pragma once

#include "contract/SharedSettingsLayout.h"

#include <QColor>
#include <cstddef>
#include <cstdint>

// The module's reading of the host's shared settings block (layout in
// contract/SharedSettingsLayout.h); it never writes the block.

// Opens the block of that handle, or creates it zero-filled when the host published none.
// Nothing happens while a block is attached. Raises Exception with the system's message when the
// block can be neither opened nor created.
void AttachSharedSettings(std::int32_t applicationHandle);
// Unmaps the block; a block this module created disappears with it. Nothing happens when none
// is attached.
void ReleaseSharedSettings();

// The mapped block, or null while none is attached.
const std::uint8_t* SharedSettings();

// The colour value at one of the layout's offsets, as the host stores it. Read anew at each call,
// so a change by the host shows at once; 0 (black) while no block is attached, as in a block
// nobody has written.
std::uint32_t SharedSettingsColor(std::size_t offset);

// Whether the attached block holds the grid colours: not while none is attached, nor while all
// four are 0 (the block the module made when the host published none, or a host's that leaves
// them out), which would paint black text on black cells.
bool SharedSettingsHoldGridColors();

// A stored colour value as a Qt colour: red in the low byte, then green and blue; with the high
// byte 0xFF, the system colour numbered by the low byte (a Windows host's convention), taken from
// the application's palette colour of the same use, and black for a number the system has no
// colour for. Other high bytes carry no colour of their own.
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
