// Verifying and rejecting the pending edits of the unverified table.
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "shared/BusinessCall.h"
#include "shared/ParamText.h"
#include "ui/ModalHook.h"

using namespace Qt::StringLiterals;

// The list frame's handlers come first; they do nothing here, the frame setting no node events.
void TFramZEPLO_PLUS_List::acVerifyExecute(QObject* Sender)
{
    TBaseListFrame::acVerifyExecute(Sender);
    DoVerify();
}

void TFramZEPLO_PLUS_List::acUndoExecute(QObject* Sender)
{
    TBaseListFrame::acUndoExecute(Sender);
    DoReject();
}

void TFramZEPLO_PLUS_List::DoVerify()
{
    callVerification(u"1"_s);
    CrashAccountItems_yfh->RefreshData();
    CrashAccountItems_wfh->RefreshData();
    CheckPendingEdit();
}

void TFramZEPLO_PLUS_List::DoReject()
{
    callVerification(u"0"_s);
    CrashAccountItems_wfh->RefreshData();
    CrashAccountItems_yfh->RefreshData();
    CheckPendingEdit();
}

void TFramZEPLO_PLUS_List::callVerification(const QString& flag)
{
    const QString params =
        u"<Param FundID=\"%1\" vc_fhbz = \"%2\"/>"_s.arg(xmlAttributeValue(FFundID), xmlAttributeValue(flag));
    runBusinessMethod(u"qeZEPLO_PLUS_CashAccount_Verify"_s, params, u"更新银行头寸表科目表"_s,
                      MsgBoxFlags::IconStop);
}
