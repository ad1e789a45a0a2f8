#include "account_settings/QeZEPLO_PLUS_List.h"

QWidget* SHOW_ZEPLO_PLUS_LIST(QWidget* AParent, std::int32_t, TContextCallback ACallback,
                              std::intptr_t AUserData)
{
    auto* frame = new TFramZEPLO_PLUS_List(AParent);
    // Unnamed, so that any number of frames can share one owner.
    frame->setObjectName(QString());
    frame->FContextCallback = ACallback;
    frame->FCallbackData = AUserData;
    frame->SetParent(AParent);
    frame->SetAlign(alClient);
    return frame;
}
