/*
 * Sets the window up, fills its navigation at each show, and answers the host and the frame. The
 * constructor builds the layout first, because FormCreate already works on its panels and buttons.
 * FormCreate stores the verification parameter, which then decides both the visible buttons and
 * the Verify value of the context XML. Each show rebuilds the tree and leaves the selecting to a
 * posted message; a change in the selector refreshes the selected frame.
 */
#include "main_window/QeZEPLO_PLUSFrm.h"

#include "Qepubedit.h"
#include "Qexmloperate.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "shared/qePubUtils.h"
#include "ui/TPanel.h"
#include "ui/TToolBar.h"

using namespace Qt::StringLiterals;

TFrmZEPLO_PLUS::TFrmZEPLO_PLUS(QObject* AOwner) : TForm(AOwner, u"FrmZEPLO_PLUS"_s)
{
    buildLayout();
    FormCreate(this);
}

TFrmZEPLO_PLUS::~TFrmZEPLO_PLUS()
{
    // Destroying the tree below must not select anything or make a frame.
    tvYwlb->OnChange = {};
}

void TFrmZEPLO_PLUS::FormCreate(QObject*)
{
    QString value;
    GetAccountSysParam(VerificationParameterFundId, VerificationParameterName, VerificationParameterDefault,
                       value);
    FVerifyParam = verificationParameterValue(value);
    AdjustLayout();
}

void TFrmZEPLO_PLUS::AdjustLayout()
{
    Panel3->SetHeight(ToolBar1->Height() - 2);
    for (TToolButton* button : {btnReview, btnVerify, btnUndo, btn3})
        button->SetVisible(IsVerifyEnabled());
}

void TFrmZEPLO_PLUS::FormShow(QObject*)
{
    Panel1->Hide();
    BuildNavigation();
    PostMessage(this, SelectFirstNodeMessage, 0, 0);
}

int TFrmZEPLO_PLUS::QueryInterface(const QUuid& iid, void** object)
{
    // Both known ids yield the same IPlugInForm pointer; the cast matters because each base of
    // this class has its own address. Other ids get null and COM's E_NOINTERFACE.
    constexpr int ok = 0;
    constexpr int noInterface = int(0x80004002);
    const bool known = iid == IID_IPlugInForm || iid == IID_IUnknown;
    *object = known ? static_cast<IPlugInForm*>(this) : nullptr;
    return known ? ok : noInterface;
}

bool TFrmZEPLO_PLUS::GetContextXml(std::intptr_t AUserData, QString& AText)
{
    return reinterpret_cast<TFrmZEPLO_PLUS*>(AUserData)->answerContext(AText);
}

bool TFrmZEPLO_PLUS::answerContext(QString& text)
{
    const QString fundId = cbztbh->SelectedID();
    if (fundId.isEmpty())
        return false;
    // Starts from a bare param element only when the caller hands in no text; otherwise the values
    // go into its XML.
    TXMLOperator document(text.isEmpty() ? u"<param/>"_s : text);
    document.SetElement({}, {u"FundID"_s, u"iGrant"_s, u"Verify"_s},
                        {Variant(fundId), Variant(cbztbh->Grant()), Variant(IsVerifyEnabled() ? 1 : 0)});
    text = document.Document().xml();
    return true;
}

void TFrmZEPLO_PLUS::cbztbhChange(QObject*)
{
    TFramZEPLO_PLUS_List* frame = selectedFrame();
    if (!frame) {
        UpdateModifyWarning(false, 0);
        return;
    }
    // Refreshes first, so that the pending state and the editor are read from the frame
    // afterwards.
    frame->RefreshData();
    UpdateModifyWarning(frame->PendingEdit(), frame->EditorID());
}

void TFrmZEPLO_PLUS::WMSelectFirstNode(const TMessage&)
{
    if (FFirstFrameNode)
        tvYwlb->SetSelected(FFirstFrameNode);
}

void TFrmZEPLO_PLUS::WMAccountSetChanged(const TMessage& Message)
{
    if (Message.WParam == SelectAccountSetCommand)
        cbztbh->SelectByID(QString::number(Message.LParam));
}
