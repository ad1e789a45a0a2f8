#include "contract/PlugInContract.h"
#include "main_window/QeZEPLO_PLUSFrm.h"

#include <QCoreApplication>

QWidget* SHOW_ZEPLO_PLUS(const char16_t* AParams, std::int32_t, std::int32_t* AStatus)
{
    // Copied for the length of the call, as hosts expect; no parameter means anything to the
    // window.
    const QString params = AParams ? QString::fromUtf16(AParams) : QString();
    Q_UNUSED(params)
    if (AStatus)
        *AStatus = 0;
    return new TFrmZEPLO_PLUS(QCoreApplication::instance());
}
