/*
 * Creates a new shared memory block under the name derived from the application handle, then
 * writes the four grid colours at their layout offsets. The old name is unlinked before the block
 * is opened, so colours never land in a leftover block.
 */
#include "app/SharedSettingsPublication.h"

#include <QtEndian>
#include <sys/mman.h>

namespace {

SharedMemoryBlock createFreshBlock(const QString& name)
{
    // Unlinking leaves a stale block to whoever still maps it and frees the name for a new one.
    ::shm_unlink(SharedMemoryBlock::systemName(name).constData());
    return SharedMemoryBlock::openOrCreate(name, SharedSettingsSize);
}

void writeColor(void* block, std::size_t offset, const QColor& color)
{
    // Fixes the byte order in memory whatever the machine's own order is.
    qToLittleEndian(colorRef(color), static_cast<std::uint8_t*>(block) + offset);
}

} // namespace

std::uint32_t colorRef(const QColor& color)
{
    // The colour may be held in another model, such as HSV. Red 1, green 2, blue 3 gives
    // 0x00030201.
    const QColor rgb = color.toRgb();
    return std::uint32_t(rgb.red()) | std::uint32_t(rgb.green()) << 8 | std::uint32_t(rgb.blue()) << 16;
}

SharedSettingsPublication::SharedSettingsPublication(std::int32_t applicationHandle, const GridColors& colors)
    : m_block(createFreshBlock(sharedSettingsBlockName(applicationHandle)))
{
    writeColor(m_block.data(), GridBackColorOffset, colors.back);
    writeColor(m_block.data(), GridEvenRowColorOffset, colors.evenRow);
    writeColor(m_block.data(), GridSelectedColorOffset, colors.selected);
    writeColor(m_block.data(), GridPendingFontColorOffset, colors.pendingFont);
}
