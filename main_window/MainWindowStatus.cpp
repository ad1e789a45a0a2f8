#include "Qepubedit.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "main_window/QeZEPLO_PLUSFrm.h"

WorkStatus TFrmZEPLO_PLUS::status()
{
    WorkStatus status;
    if (TFramZEPLO_PLUS_List* frame = selectedFrame())
        status = frame->status();
    // The selector's set is the one on screen, also before the frame has loaded it.
    status.accountSetId = cbztbh->SelectedID();
    status.accountSetCaption = cbztbh->SelectedCaption();
    status.grant = cbztbh->Grant();
    return status;
}

void TFrmZEPLO_PLUS::setStatusListener(std::function<void()> listener)
{
    m_statusListener = std::move(listener);
}
