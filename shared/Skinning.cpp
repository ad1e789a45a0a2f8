/*
 * Looks up the named skin entry at each call and passes the form and the reserved value through; a
 * null lookup leaves the form as it is.
 */
#include "Dllinterface.h"
#include "HostLibraries.h"
#include "shared/qePubUtils.h"

using namespace Qt::StringLiterals;

namespace {

void skinWith(const char* entryName, QWidget* form, std::int32_t reserved)
{
    if (const auto skin = reinterpret_cast<TSkinForm>(GetLibProcAddress(u"qeSkin.dll"_s, entryName)))
        skin(form, reserved);
}

} // namespace

void SkinForm(QWidget* form, std::int32_t reserved)
{
    skinWith("SkinForm", form, reserved);
}

// The block is tested before the library lookup.
void SkinDialogForm(QWidget* form, std::int32_t reserved)
{
    if (SharedSettings() != nullptr)
        skinWith("SkinDialogForm", form, reserved);
}
