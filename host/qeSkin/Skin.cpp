/*
 * Gives a window its colours and font from a settings file beside the executable. The two exported
 * functions differ only in the background colour they ask for; both hand a pointer to that field
 * to one helper. The helper reads the settings on each call, so an edited file takes effect with
 * the next window skinned, and values that are missing or unusable are replaced by built-in ones
 * before the palette and font are set.
 */
#include "HostLibraries.h"
#include "Qeiniutils.h"

#include <QCoreApplication>
#include <QPalette>
#include <QWidget>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

// The look is kept in the [Skin] section of the host executable's settings file, so that a site
// can restyle every window without a new build.
struct SkinSettings {
    QString fontName;
    int fontPixelSize;
    QColor formColor;
    QColor dialogColor;
    QColor textColor;
    QColor editColor;
    QColor selectedColor;
    QColor selectedTextColor;
};

QColor readColor(const TqeIniFile& ini, const QString& key, const QColor& fallback)
{
    // A missing entry and text that names no colour both end as an invalid QColor, and so at the
    // fallback.
    const QColor color = QColor::fromString(ini.ReadString(u"Skin"_s, key, QString()).trimmed());
    return color.isValid() ? color : fallback;
}

SkinSettings readSkinSettings()
{
    // The suffix is added to the full file name: "host.exe" reads "host.exe.ini".
    const TqeIniFile ini(QCoreApplication::applicationFilePath() + u".ini"_s);
    const QColor buttonFace(0xF0, 0xF0, 0xF0);
    SkinSettings skin{
        ini.ReadString(u"Skin"_s, u"FontName"_s, u"宋体"_s).trimmed(),
        ini.ReadInteger(u"Skin"_s, u"FontSize"_s, 12),
        readColor(ini, u"FormColor"_s, buttonFace),
        readColor(ini, u"DialogColor"_s, buttonFace),
        readColor(ini, u"TextColor"_s, Qt::black),
        readColor(ini, u"EditColor"_s, Qt::white),
        readColor(ini, u"SelectedColor"_s, QColor(0x00, 0x78, 0xD7)),
        readColor(ini, u"SelectedTextColor"_s, Qt::white),
    };
    // An entry that is present but blank does not get the default passed to ReadString, so it is
    // replaced here.
    if (skin.fontName.isEmpty())
        skin.fontName = u"宋体"_s;
    // Sizes 6 to 72 are kept; one outside, such as 5 or 73, becomes 12 and not the nearest limit.
    if (skin.fontPixelSize < 6 || skin.fontPixelSize > 72)
        skin.fontPixelSize = 12;
    return skin;
}

void applySkin(QWidget* form, const SkinSettings& skin, const QColor& background)
{
    // Starting from the form's own palette leaves the roles not set below as they are.
    QPalette palette = form->palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        palette.setColor(role, background);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, skin.textColor);
    palette.setColor(QPalette::Base, skin.editColor);
    palette.setColor(QPalette::Highlight, skin.selectedColor);
    palette.setColor(QPalette::HighlightedText, skin.selectedTextColor);
    form->setPalette(palette);
    form->setAutoFillBackground(true);

    QFont font = form->font();
    font.setFamilies({skin.fontName});
    font.setPixelSize(skin.fontPixelSize);
    form->setFont(font);
}

void skinWith(QWidget* form, QColor SkinSettings::*background)
{
    if (form == nullptr)
        return;
    const SkinSettings skin = readSkinSettings();
    applySkin(form, skin, skin.*background);
}

} // namespace

extern "C" Q_DECL_EXPORT void SkinForm(QWidget* form, std::int32_t /*reserved*/)
{
    skinWith(form, &SkinSettings::formColor);
}

extern "C" Q_DECL_EXPORT void SkinDialogForm(QWidget* form, std::int32_t /*reserved*/)
{
    skinWith(form, &SkinSettings::dialogColor);
}

// C linkage carries no parameter types, so a signature that drifts from TSkinForm would go
// unnoticed at link time; these checks stop the build instead.
static_assert(std::is_same_v<decltype(&SkinForm), TSkinForm>);
static_assert(std::is_same_v<decltype(&SkinDialogForm), TSkinForm>);
