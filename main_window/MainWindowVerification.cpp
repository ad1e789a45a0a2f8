#include "Dllinterface.h"
#include "Qepubedit.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "main_window/QeZEPLO_PLUSFrm.h"
#include "shared/PendingEditNote.h"
#include "ui/TAction.h"
#include "ui/TLabel.h"

namespace {

// The rights of the selector's bit set that verifying and rejecting need.
constexpr int VerifyRight = 4;
constexpr int RejectRight = 8;

} // namespace

void TFrmZEPLO_PLUS::VerifyActionUpdate(QObject* Sender)
{
    updateVerificationAction(Sender, VerifyRight);
}

void TFrmZEPLO_PLUS::UndoActionUpdate(QObject* Sender)
{
    updateVerificationAction(Sender, RejectRight);
}

void TFrmZEPLO_PLUS::updateVerificationAction(QObject* sender, int right)
{
    // Without a frame on the selected node there is no pending-edit state to go by.
    const TFramZEPLO_PLUS_List* frame = selectedFrame();
    const bool pending = frame && frame->PendingEdit();
    const std::int32_t editor = frame ? frame->EditorID() : 0;
    if (auto* action = qobject_cast<TAction*>(sender)) {
        action->SetEnabled(frame && FVerifyParam == VerificationByRules && !frame->NoDifference() &&
                           (cbztbh->Grant() & right) != 0 && (!pending || editor != CurrentUserID()));
    }
    UpdateModifyWarning(pending, editor);
}

void TFrmZEPLO_PLUS::UpdateModifyWarning(bool Pending, std::int32_t Editor)
{
    const bool shown = Pending && Editor != CurrentUserID() && FVerifyParam == VerificationByRules;
    lblDesc->SetVisible(shown);
    if (!shown) {
        m_noteFundId.clear();
        return;
    }
    // Asked once each time the warning appears for another set or editor, not at every update.
    const TFramZEPLO_PLUS_List* frame = selectedFrame();
    const QString fundId = frame ? frame->FundID() : QString();
    if (fundId == m_noteFundId && Editor == m_noteEditor)
        return;
    m_noteFundId = fundId;
    m_noteEditor = Editor;
    lblDesc->SetHint(pendingEditNote(fundId));
}
