/*
 * Keeps one process-wide mapping of the host's settings block: attaching fills it, reads go
 * through a raw pointer into it, and releasing empties it. That pointer ends with
 * ReleaseSharedSettings, so callers fetch it anew rather than keep it.
 */
#include "shared/SharedSettings.h"

#include "core/SharedMemoryBlock.h"

#include <QtEndian>
#include <optional>

namespace {

std::optional<SharedMemoryBlock>& attachedBlock()
{
    static std::optional<SharedMemoryBlock> block;
    return block;
}

} // namespace

void AttachSharedSettings(std::int32_t applicationHandle)
{
    std::optional<SharedMemoryBlock>& block = attachedBlock();
    if (block)
        return;
    block = SharedMemoryBlock::openOrCreate(sharedSettingsBlockName(applicationHandle), SharedSettingsSize);
}

void ReleaseSharedSettings()
{
    attachedBlock().reset();
}

const std::uint8_t* SharedSettings()
{
    const std::optional<SharedMemoryBlock>& block = attachedBlock();
    return block ? static_cast<const std::uint8_t*>(block->data()) : nullptr;
}

std::uint32_t SharedSettingsColor(std::size_t offset)
{
    // All four bytes must lie inside the block, so the highest offset allowed is
    // SharedSettingsSize - 4.
    Q_ASSERT(offset + sizeof(std::uint32_t) <= SharedSettingsSize);
    const std::uint8_t* block = SharedSettings();
    return block ? qFromLittleEndian<std::uint32_t>(block + offset) : 0;
}

QColor colorFromColorRef(std::uint32_t value)
{
    // 0x332211 gives red 0x11, green 0x22, blue 0x33.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
