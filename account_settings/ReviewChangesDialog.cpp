/*
 * Lists the accounts whose settings differ between the verified and the unverified copy, one table
 * line per account, and lets the operator verify, reject, export the list or jump to an account.
 * The lines come from the frame's last comparison; ReadChanges takes them at construction and
 * again after an executed verify or reject. Table row n is element n of m_changes, which the
 * double click relies on. The same line builder feeds the table and the CSV, so both show equal
 * texts in equal order.
 */
#include "account_settings/ReviewChangesDialog.h"

#include "Qewinutils.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "core/Csv.h"
#include "shared/PendingEditNote.h"
#include "ui/ModalHook.h"
#include "ui/SaveFileChooser.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/TPanel.h"

#include <QHeaderView>
#include <QSaveFile>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// The order must match lineOf: three cells for the account, two switches of the verified copy,
// then two of the unverified one, seven in all.
const QStringList ColumnTitles = {u"科目代码"_s,   u"科目名称"_s,       u"变更"_s,      u"已复核可用头寸"_s,
                                  u"已复核显示"_s, u"未复核可用头寸"_s, u"未复核显示"_s};
const QString ExportCaption = u"导出变更"_s;

// Without a default branch a compiler can warn when a new kind is not handled; Changed leaves the
// switch and gets the final return.
QString kindText(CopyComparison::Kind kind)
{
    switch (kind) {
    case CopyComparison::Kind::Added:
        return u"新增"_s;
    case CopyComparison::Kind::Removed:
        return u"删除"_s;
    case CopyComparison::Kind::Changed:
        break;
    }
    return u"修改"_s;
}

// The two switches of one copy as texts; empty when the copy lacks the account.
QStringList switchTexts(const std::optional<CopyComparison::Switches>& switches)
{
    // Two empty cells, not an empty list: otherwise the unverified switches of an added account
    // would slide under the verified headings.
    if (!switches)
        return {QString(), QString()};
    auto text = [](bool on) { return on ? u"是"_s : u"否"_s; };
    return {text(switches->available), text(switches->shown)};
}

// An added account counted but not shown gives code, name, 新增, two empty cells, 是, 否.
QStringList lineOf(const CopyComparison::Difference& change)
{
    return QStringList{change.code, change.name, kindText(change.kind)} + switchTexts(change.verified) +
           switchTexts(change.unverified);
}

} // namespace

// The controls must exist before ReadChanges fills them. The frame is held by reference, so it
// must outlive the dialog.
TFrmReviewChanges::TFrmReviewChanges(QObject* AOwner, TFramZEPLO_PLUS_List& frame)
    : TBaseDialogForm(AOwner, u"FrmReviewChanges"_s, Descendant{}), m_frame(frame)
{
    buildLayout();
    DoCreate();
    ReadChanges();
}

TFrmReviewChanges::~TFrmReviewChanges() = default;

void TFrmReviewChanges::buildLayout()
{
    SetClientSize(720, 420);
    BBtnOK->SetVisible(false);
    BBtnCancel->SetCaption(u"关闭"_s);
    BBtnCancel->SetLeft(626);
    btnExport = new TButton(PanelFoot, u"btnExport"_s);
    btnExport->SetCaption(u"导出"_s);
    btnExport->SetBounds(10, 8, 85, 25);
    btnExport->OnClick = [this](QObject* sender) { btnExportClick(sender); };
    btnVerify = new TButton(PanelFoot, u"btnVerify"_s);
    btnVerify->SetBounds(422, 8, 85, 25);
    btnVerify->SetAction(m_frame.acVerify);
    // The click goes through runAction so that the list is read again once the action has run.
    btnVerify->OnClick = [this](QObject*) { runAction(m_frame.acVerify); };
    btnReject = new TButton(PanelFoot, u"btnReject"_s);
    btnReject->SetBounds(520, 8, 85, 25);
    btnReject->SetAction(m_frame.acUndo);
    btnReject->OnClick = [this](QObject*) { runAction(m_frame.acUndo); };

    lvChanges = new QTableWidget(this);
    lvChanges->setObjectName(u"lvChanges"_s);
    lvChanges->setColumnCount(int(ColumnTitles.size()));
    lvChanges->setHorizontalHeaderLabels(ColumnTitles);
    lvChanges->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvChanges->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvChanges->setSelectionMode(QAbstractItemView::SingleSelection);
    lvChanges->verticalHeader()->hide();
    lvChanges->horizontalHeader()->setStretchLastSection(true);
    // Column widths from the first lines only: measuring a thousand lines of text would cost more
    // than reading them.
    lvChanges->horizontalHeader()->setResizeContentsPrecision(50);
    setAlign(lvChanges, alClient);
    connect(lvChanges, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { lvChangesDblClick(row); });
}

void TFrmReviewChanges::ReadChanges()
{
    m_changes = m_frame.Differences();
    SetCaption(u"查看变更（%1 项）"_s.arg(m_changes.size()));
    const QString note = m_frame.PendingEdit() ? pendingEditNote(m_frame.FundID()) : QString();
    // The fixed text appears only while no edits are pending; if edits are pending but the note is
    // empty, the label stays empty rather than deny them.
    LabelDesc->SetCaption(note.isEmpty() && !m_frame.PendingEdit() ? u"未复核表没有待复核的修改"_s : note);

    lvChanges->clearContents();
    lvChanges->setRowCount(int(m_changes.size()));
    for (int row = 0; row < int(m_changes.size()); ++row) {
        const QStringList cells = lineOf(m_changes[std::size_t(row)]);
        for (int column = 0; column < int(cells.size()); ++column)
            lvChanges->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    lvChanges->resizeColumnsToContents();
}

void TFrmReviewChanges::lvChangesDblClick(int row)
{
    if (row < 0 || row >= int(m_changes.size()))
        return;
    const CopyComparison::Difference& change = m_changes[std::size_t(row)];
    // A removed account exists only in the verified copy; added and changed ones are looked up in
    // the unverified copy. When the frame cannot show the account, its current one stays.
    m_frame.MakeAccountCurrent(change.kind == CopyComparison::Kind::Removed ? TAccountTable::Verified
                                                                            : TAccountTable::Unverified,
                               change.code);
}

// When Execute answers false, the list stays as it is.
void TFrmReviewChanges::runAction(TAction* action)
{
    if (action->Execute())
        ReadChanges();
}

QByteArray TFrmReviewChanges::ChangesCsv() const
{
    QByteArray text("\xEF\xBB\xBF"); // spreadsheets read UTF-8 by its byte-order mark
    text += csvLine(ColumnTitles);
    for (const CopyComparison::Difference& change : m_changes)
        text += csvLine(lineOf(change));
    return text;
}

void TFrmReviewChanges::btnExportClick(QObject*)
{
    const QString path = chooseFileToSave(this, {.caption = ExportCaption,
                                                 .objectName = u"dlgExport"_s,
                                                 .nameFilter = u"CSV 文件 (*.csv)"_s,
                                                 .defaultSuffix = u"csv"_s,
                                                 .suggestedName = u"变更_%1.csv"_s.arg(m_frame.FundID())});
    if (path.isEmpty())
        return;
    // QSaveFile replaces the chosen file only at commit, so a failed open, write or commit leaves
    // an earlier file intact. The checks stop at the first failure, whose error text is then
    // shown.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ChangesCsv()) < 0 || !file.commit())
        qeMsgBox(file.errorString(), ExportCaption, MsgBoxFlags::IconStop);
}
