#include "shared/SharedSettings.h"

#include "core/SharedMemoryBlock.h"

#include <QGuiApplication>
#include <QPalette>
#include <QtEndian>
#include <iterator>
#include <optional>

namespace {

std::optional<SharedMemoryBlock>& attachedBlock()
{
    static std::optional<SharedMemoryBlock> block;
    return block;
}

// The palette's colour for each of the system's colour numbers: scroll bar, desktop, active and
// inactive caption, menu, window, window frame, menu text, window text, caption text, active and
// inactive border, application workspace, highlight and its text, button face, button shadow,
// grey text, button text, inactive caption text, button highlight, 3-D dark shadow and light,
// tooltip text and background, (none), hot-tracked item, the two caption gradients, menu
// highlight and menu bar.
QColor systemColor(int number)
{
    struct Use {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    constexpr QPalette::ColorGroup active = QPalette::Active;
    constexpr QPalette::ColorGroup disabled = QPalette::Disabled;
    constexpr QPalette::ColorGroup inactive = QPalette::Inactive;
    static constexpr std::optional<Use> uses[] = {
        Use{active, QPalette::Light},
        Use{active, QPalette::Dark},
        Use{active, QPalette::Highlight},
        Use{inactive, QPalette::Highlight},
        Use{active, QPalette::Window},
        Use{active, QPalette::Base},
        Use{active, QPalette::Shadow},
        Use{active, QPalette::WindowText},
        Use{active, QPalette::Text},
        Use{active, QPalette::HighlightedText},
        Use{active, QPalette::Button},
        Use{inactive, QPalette::Button},
        Use{active, QPalette::Mid},
        Use{active, QPalette::Highlight},
        Use{active, QPalette::HighlightedText},
        Use{active, QPalette::Button},
        Use{active, QPalette::Dark},
        Use{disabled, QPalette::Text},
        Use{active, QPalette::ButtonText},
        Use{inactive, QPalette::HighlightedText},
        Use{active, QPalette::Light},
        Use{active, QPalette::Shadow},
        Use{active, QPalette::Midlight},
        Use{active, QPalette::ToolTipText},
        Use{active, QPalette::ToolTipBase},
        std::nullopt,
        Use{active, QPalette::Link},
        Use{active, QPalette::Highlight},
        Use{inactive, QPalette::Highlight},
        Use{active, QPalette::Highlight},
        Use{active, QPalette::Window},
    };
    if (number < 0 || number >= int(std::size(uses)) || !uses[number])
        return QColor(Qt::black);
    return QGuiApplication::palette().color(uses[number]->group, uses[number]->role);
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

bool SharedSettingsHoldGridColors()
{
    if (SharedSettings() == nullptr)
        return false;
    for (const std::size_t offset :
         {GridBackColorOffset, GridEvenRowColorOffset, GridSelectedColorOffset, GridPendingFontColorOffset}) {
        if (SharedSettingsColor(offset) != 0)
            return true;
    }
    return false;
}

QColor colorFromColorRef(std::uint32_t value)
{
    constexpr std::uint32_t systemColorFlag = 0xFF000000;
    if ((value & systemColorFlag) == systemColorFlag)
        return systemColor(int(value & 0xFF));
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
