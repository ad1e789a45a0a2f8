#pragma once

#include "account_settings/CopyComparison.h"
#include "dialogs/Base_DlgForm.h"

#include <vector>

class QTableWidget;
class TButton;
class TFramZEPLO_PLUS_List;

// The review of the pending changes of the frame's account set: every account whose switches
// differ between the two copies, with code, name, what changed (新增 added, 删除 removed, 修改
// changed) and "可用头寸" and "显示" in the verified and in the unverified copy; who made the
// pending edits and since when in the head; the count in the caption. Made for one showing.
//
// Double-clicking a line makes its account current in the frame, on the unverified tab (on the
// verified tab for a removed account, which only that copy holds), expanding its ancestors.
// btnVerify and btnReject are bound to the frame's acVerify and acUndo: they take their caption,
// enabled and visible state from them and run them, so they follow exactly the rules of the
// window that enables those actions; the list is read anew after either ran. btnExport writes the
// list to a CSV file chosen in a save dialog (modal through execModal); a write that fails is
// shown and leaves any earlier file as it was.
//
// Layout (720 x 420): the base dialog's head (LabelDesc: the pending edits) and foot (BBtnOK
// hidden, BBtnCancel "关闭", btnExport "导出", btnVerify, btnReject), lvChanges filling the rest.
class TFrmReviewChanges : public TBaseDialogForm {
    Q_OBJECT
public:
    TFrmReviewChanges(QObject* AOwner, TFramZEPLO_PLUS_List& frame);
    ~TFrmReviewChanges() override;

    QTableWidget* lvChanges = nullptr;
    TButton* btnExport = nullptr;
    TButton* btnVerify = nullptr;
    TButton* btnReject = nullptr;

    // Reads the differences and the pending edits from the frame again.
    void ReadChanges();
    void lvChangesDblClick(int row);
    void btnExportClick(QObject* Sender);
    // The list as CSV text: a title line, then one line per account; cells that a spreadsheet
    // would take for formulas are written as texts.
    QByteArray ChangesCsv() const;

private:
    void buildLayout();
    void runAction(TAction* action);

    TFramZEPLO_PLUS_List& m_frame;
    std::vector<CopyComparison::Difference> m_changes;
};
