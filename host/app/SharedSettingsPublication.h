#pragma once

#include "app/HostSettingsFile.h"
#include "contract/SharedSettingsLayout.h"
#include "core/SharedMemoryBlock.h"

#include <QColor>
#include <QString>
#include <cstdint>

// The stored form of a colour: red in the low byte, then green and blue; the high byte is 0.
std::uint32_t colorRef(const QColor& color);

// Publishes the shared settings block (layout in contract/SharedSettingsLayout.h) for as long as
// the object lives, every byte but the colours zero, and removes its name when it goes, so that
// nobody meets a stale block after the host has ended. The host publishes it before it loads the
// module, whose start-up attaches the block of that name. A block of that name that already
// exists can only be left over from an ended process that had the same handle: it is replaced.
// Raises Exception when the block cannot be created.
class SharedSettingsPublication {
public:
    SharedSettingsPublication(std::int32_t applicationHandle, const GridColors& colors);

    const QString& name() const { return m_block.name(); }

private:
    SharedMemoryBlock m_block;
};
