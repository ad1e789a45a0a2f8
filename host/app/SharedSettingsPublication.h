#pragma once

#include "app/HostSettingsFile.h"
#include "core/SharedMemoryBlock.h"

#include <QString>
#include <cstddef>
#include <cstdint>

// The shared settings block every library of this host process reads: 352 bytes of shared memory
// named "GlobalMemoryVariantOf<handle>" (the application's handle in signed decimal). The host
// publishes it before it loads the module, whose start-up attaches the block of that name.
inline constexpr std::size_t SharedSettingsBlockSize = 352;

// Byte offsets of the grid colours, each 32 bits little-endian with red in the low byte.
inline constexpr std::size_t GridBackColorOffset = 256;
inline constexpr std::size_t GridEvenRowColorOffset = 260;
inline constexpr std::size_t GridSelectedColorOffset = 268;
inline constexpr std::size_t GridPendingFontColorOffset = 308;

QString sharedSettingsBlockName(std::int32_t applicationHandle);

// The stored form of a colour: red in the low byte, then green and blue; the high byte is 0.
std::uint32_t colorRef(const QColor& color);

// Publishes the block for as long as the object lives, every byte but the colours zero, and
// removes its name when it goes, so that nobody meets a stale block after the host has ended.
// A block of that name that already exists can only be left over from an ended process that had
// the same handle: it is replaced. Raises Exception when the block cannot be created.
class SharedSettingsPublication {
public:
    SharedSettingsPublication(std::int32_t applicationHandle, const GridColors& colors);

    const QString& name() const { return m_block.name(); }

private:
    SharedMemoryBlock m_block;
};
