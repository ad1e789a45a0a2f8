#include "contract/PlugInContract.h"
#include "main_window/QeZEPLO_PLUSFrm.h"

#include <QCoreApplication>

QWidget* SHOW_ZEPLO_PLUS(const char16_t* AParams, std::int32_t, std::int32_t* AStatus)
{
    // The caller's text is copied for the call, as callers may free it meanwhile; the window
    // takes nothing from it.
    const QString params = AParams ? QString::fromUtf16(AParams) : QString();
    Q_UNUSED(params)
    if (AStatus)
        *AStatus = 0;
    return new TFrmZEPLO_PLUS(QCoreApplication::instance());
}
