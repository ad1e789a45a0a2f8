// The checker's review of the pending changes, the changes-only view and the walk from one
// difference to the next, in the module's main window over a real SQLite service: the maker
// edits, the checker reviews, double-clicks, exports and verifies.
#include "MainWindowOnService.h"
#include "account_settings/ReviewChangesDialog.h"
#include "grid/TDBGridEh.h"
#include "service/Chart.h"
#include "service/Transaction.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/TToolBar.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

using namespace accountframe;
using namespace mainwindow;

constexpr TAccountTable Verified = TAccountTable::Verified;
constexpr TAccountTable Unverified = TAccountTable::Unverified;

// The review's lines as shown: "code|name|kind|verified xz|xs|unverified xz|xs".
QStringList reviewLines(const TFrmReviewChanges& dialog)
{
    QStringList lines;
    const QTableWidget& list = *dialog.lvChanges;
    for (int row = 0; row < list.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < list.columnCount(); ++column)
            cells << list.item(row, column)->text();
        lines << cells.join(u'|');
    }
    return lines;
}

// The fixture's set 1 (1002 > 100201 > 10020101, 10020102; 1021 > 102101; verification in force)
// with 10020101 given a child, hidden by a first load, whose name a spreadsheet would take for a
// formula.
class ReviewChanges : public MainWindowOnService {
protected:
    void SetUp() override
    {
        MainWindowOnService::SetUp();
        Transaction transaction(admin(), Transaction::Kind::Write);
        ASSERT_TRUE(
            addAccounts(admin(), 1, {{u"1002010101"_s, u"=SUM(A1)分行"_s, u"10020101"_s, 0}}).empty());
        transaction.commit();
    }
    // The maker's pending edits: 1021 was verified with both switches on and loses "可用头寸";
    // the hidden 1002010101 gets both; 10020102 gets "显示" by a click on its check box.
    void makerEdits()
    {
        change(u"qeZEPLO_PLUS_CashAccount_Add"_s, u"1021"_s, u"1"_s);
        verifyAsChecker();
        change(u"qeZEPLO_PLUS_CashAccount_Edt"_s, u"1021"_s, u"2"_s);
        change(u"qeZEPLO_PLUS_CashAccount_Add"_s, u"1002010101"_s, u"1"_s);
        open(u"maker"_s);
        clickCell(*frame, Unverified, u"10020102"_s, u"显示"_s);
        settle();
    }
    // Opens the review from the toolbar; `look` reads and works the dialog, which is then closed.
    void review(const std::function<void(TFrmReviewChanges&)>& look)
    {
        withDialog<TFrmReviewChanges>([this] { QTest::mouseClick(window->btnReview, Qt::LeftButton); }, look);
    }

    QString shown(TAccountTable table) const { return switchRows(*frame, table).join(u' '); }
    QString current(TAccountTable table) const
    {
        return frame->DataSetOf(table)->FieldByName(u"vc_code")->AsString();
    }
};
INSTANTIATE_TEST_SUITE_P(Sqlite, ReviewChanges, testing::Values(TestBackend::Sqlite),
                         [](const testing::TestParamInfo<TestBackend>& info) {
                             return backendName(info.param);
                         });

const QStringList PendingLines = {
    u"1002010101|=SUM(A1)分行|修改|否|否|是|是"_s,
    u"10020102|中国建设银行|修改|否|否|否|是"_s,
    u"1021|结算备付金|修改|是|是|否|是"_s,
};

TEST_P(ReviewChanges, TheCheckerReviewsGoesToAChangeExportsAndVerifies)
{
    makerEdits();
    open(u"checker"_s);
    ASSERT_TRUE(window->btnReview->isVisible());
    const QString csvPath = QTemporaryDir().path() + u".csv"_s;
    review([&](TFrmReviewChanges& dialog) {
        EXPECT_EQ(dialog.Caption(), u"查看变更（3 项）"_s);
        EXPECT_EQ(reviewLines(dialog), PendingLines);
        EXPECT_TRUE(dialog.LabelDesc->Caption().startsWith(u"修改人：maker，自 "_s))
            << dialog.LabelDesc->Caption().toStdString();
        EXPECT_TRUE(dialog.btnVerify->isEnabled());
        EXPECT_TRUE(dialog.btnReject->isEnabled());

        // The hidden account: its branch opens on the unverified tab and it becomes current.
        QTableWidget& list = *dialog.lvChanges;
        const QPoint line = list.visualItemRect(list.item(0, 0)).center();
        // A person's double click: the press and release of the first click, then the second.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, line);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, line);
        EXPECT_EQ(frame->pagecontrol1->ActivePageIndex(), 1);
        EXPECT_EQ(frame->FDataSet_wfh->FieldByName(u"vc_code")->AsString(), u"1002010101"_s);
        EXPECT_GT(gridRowOf(*frame, Unverified, u"1002010101"_s), 0);

        {
            const ScopedModalHook chooseFile([&](QDialog& window) {
                auto* chooser = qobject_cast<QFileDialog*>(&window);
                EXPECT_NE(chooser, nullptr);
                if (auto* name = chooser ? chooser->findChild<QLineEdit*>(u"fileNameEdit"_s) : nullptr)
                    name->setText(csvPath);
                return int(QDialog::Accepted);
            });
            QTest::mouseClick(dialog.btnExport, Qt::LeftButton);
        }
        QFile exported(csvPath);
        ASSERT_TRUE(exported.open(QIODevice::ReadOnly)) << csvPath.toStdString();
        EXPECT_EQ(exported.readAll(),
                  "\xEF\xBB\xBF"
                  "科目代码,科目名称,变更,已复核可用头寸,已复核显示,未复核可用头寸,未复核显示\n"
                  "1002010101,\"'=SUM(A1)分行\",修改,否,否,是,是\n"
                  "10020102,中国建设银行,修改,否,否,否,是\n"
                  "1021,结算备付金,修改,是,是,否,是\n"_ba);

        QTest::mouseClick(dialog.btnVerify, Qt::LeftButton);
        runActionUpdates();
        EXPECT_EQ(dialog.Caption(), u"查看变更（0 项）"_s);
        EXPECT_TRUE(reviewLines(dialog).isEmpty());
        EXPECT_FALSE(dialog.btnVerify->isEnabled()) << "the copies are equal again";
    });
    QFile::remove(csvPath);
    EXPECT_FALSE(frame->PendingEdit());
    EXPECT_TRUE(boxes.shown().empty());
}

// An account the chart lost since the verified table was loaded is held by that copy alone: it
// is listed as removed, and a double click makes it current on the verified tab, its branch open.
TEST_P(ReviewChanges, ADoubleClickOnARemovedAccountGoesToItInTheVerifiedCopy)
{
    open(u"checker"_s);
    {
        Transaction transaction(admin(), Transaction::Kind::Write);
        admin().run(u"DELETE FROM qe_account WHERE fund_id = 1 AND code = '1002010101'"_s);
        transaction.commit();
    }
    frame->CrashAccountItems_wfh->RefreshData();
    settle();
    ASSERT_EQ(gridRowOf(*frame, Verified, u"1002010101"_s), 0) << "hidden in its collapsed branch";
    review([&](TFrmReviewChanges& dialog) {
        ASSERT_EQ(reviewLines(dialog), QStringList{u"1002010101|=SUM(A1)分行|删除|否|否||"_s});
        QTableWidget& list = *dialog.lvChanges;
        const QPoint line = list.visualItemRect(list.item(0, 0)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, line);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, line);
        EXPECT_EQ(frame->pagecontrol1->ActivePageIndex(), 0);
        EXPECT_EQ(current(Verified), u"1002010101"_s);
        EXPECT_GT(gridRowOf(*frame, Verified, u"1002010101"_s), 0);
    });
}

// The dialog's verify and reject are the toolbar's: for the maker of the edits both are disabled,
// for a checker with the right to verify only, verify alone is enabled.
TEST_P(ReviewChanges, VerifyAndRejectFollowTheToolbarForEachOperator)
{
    makerEdits();
    struct Case {
        QString operatorName;
        bool verify;
        bool reject;
    };
    for (const Case& c :
         {Case{u"maker"_s, false, false}, Case{u"verifier"_s, true, false}, Case{u"checker"_s, true, true}}) {
        SCOPED_TRACE(c.operatorName.toStdString());
        const QString& operatorName = c.operatorName;
        const bool verify = c.verify;
        const bool reject = c.reject;
        open(operatorName);
        EXPECT_EQ(window->btnVerify->isEnabled(), verify);
        EXPECT_EQ(window->btnUndo->isEnabled(), reject);
        review([&](TFrmReviewChanges& dialog) {
            EXPECT_EQ(reviewLines(dialog), PendingLines);
            EXPECT_EQ(dialog.btnVerify->isEnabled(), verify);
            EXPECT_EQ(dialog.btnReject->isEnabled(), reject);
        });
    }
}

// Only the differing accounts and their ancestors, on both tabs, as a tree; switched off, the
// tree comes back as it was, 1021 still collapsed. A change reloads the table in the view.
TEST_P(ReviewChanges, TheChangesOnlyViewShowsTheDifferencesAsATreeAndGivesTheTreeBack)
{
    makerEdits();
    ASSERT_TRUE(frame->MakeAccountCurrent(Unverified, u"1021"_s));
    frame->SetNodeExpanded(Unverified, false);
    const QString fullVerified = shown(Verified);
    const QString fullUnverified = shown(Unverified);
    EXPECT_EQ(fullUnverified,
              u"1002|[ ]|[ ] 100201|[ ]|[ ] 10020101|[ ]|[ ] 10020102|[ ]|[x] 1021|[ ]|[x]"_s);

    clickMenuItem(Unverified, u"只看差异"_s);
    EXPECT_TRUE(frame->ChangesOnly());
    EXPECT_TRUE(frame->acChangesOnly->Checked());
    EXPECT_EQ(shown(Unverified), u"1002|[ ]|[ ] 100201|[ ]|[ ] 10020101|[ ]|[ ] 1002010101|[x]|[x] "
                                 u"10020102|[ ]|[x] 1021|[ ]|[x]"_s);
    EXPECT_EQ(shown(Verified), u"1002|[ ]|[ ] 100201|[ ]|[ ] 10020101|[ ]|[ ] 1002010101|[ ]|[ ] "
                               u"10020102|[ ]|[ ] 1021|[x]|[x]"_s);
    EXPECT_EQ(current(Unverified), u"1021"_s) << "the current account stays";

    clickMenuItem(Verified, u"只看差异"_s);
    EXPECT_FALSE(frame->ChangesOnly());
    EXPECT_EQ(shown(Verified), fullVerified);
    EXPECT_EQ(shown(Unverified), fullUnverified);

    // The maker takes "显示" back from 10020102: the reload keeps the view, without it.
    clickMenuItem(Unverified, u"只看差异"_s);
    clickCell(*frame, Unverified, u"10020102"_s, u"显示"_s);
    settle();
    EXPECT_EQ(shown(Unverified),
              u"1002|[ ]|[ ] 100201|[ ]|[ ] 10020101|[ ]|[ ] 1002010101|[x]|[x] 1021|[ ]|[x]"_s);
}

// An account the view does not show leaves its place to its nearest shown ancestor, both ways;
// going to an account inside the view opens no branch of the tree behind it.
TEST_P(ReviewChanges, SwitchingTheChangesOnlyViewGoesToTheNearestShownAncestor)
{
    makerEdits();
    ASSERT_TRUE(frame->MakeAccountCurrent(Unverified, u"102101"_s));
    const QString fullUnverified = shown(Unverified);

    clickMenuItem(Unverified, u"只看差异"_s);
    ASSERT_TRUE(frame->ChangesOnly());
    EXPECT_EQ(current(Unverified), u"1021"_s) << "102101 does not differ";

    ASSERT_TRUE(frame->MakeAccountCurrent(Unverified, u"1002010101"_s));
    clickMenuItem(Unverified, u"只看差异"_s);
    ASSERT_FALSE(frame->ChangesOnly());
    EXPECT_EQ(shown(Unverified), fullUnverified) << "10020101 stays collapsed";
    EXPECT_EQ(current(Unverified), u"10020101"_s);
}

// The view's marks are kept with every load: a change made while the view is off shows once it
// is on, and a refresh of both tables while it is on shows what the host holds now. Closing and
// opening the whole tree meanwhile keeps the view and the current account; the tree changes below.
TEST_P(ReviewChanges, TheChangesOnlyViewFollowsEveryLoadAndKeepsItsAccountAsTheTreeChanges)
{
    makerEdits();
    clickCell(*frame, Unverified, u"10020102"_s, u"显示"_s); // taken back while the view is off
    settle();
    clickMenuItem(Unverified, u"只看差异"_s);
    EXPECT_EQ(shown(Unverified),
              u"1002|[ ]|[ ] 100201|[ ]|[ ] 10020101|[ ]|[ ] 1002010101|[x]|[x] 1021|[ ]|[x]"_s);

    change(u"qeZEPLO_PLUS_CashAccount_Add"_s, u"10020102"_s, u"2"_s); // by the maker on another desktop
    frame->RefreshData();
    settle();
    const QString changesOnly = u"1002|[ ]|[ ] 100201|[ ]|[ ] 10020101|[ ]|[ ] 1002010101|[x]|[x] "
                                u"10020102|[ ]|[x] 1021|[ ]|[x]"_s;
    EXPECT_EQ(shown(Unverified), changesOnly);

    ASSERT_TRUE(frame->MakeAccountCurrent(Unverified, u"1002010101"_s));
    for (const QString& item : {u"全部折叠"_s, u"全部展开"_s}) {
        clickMenuItem(Unverified, item);
        EXPECT_EQ(shown(Unverified), changesOnly) << item.toStdString();
        EXPECT_EQ(current(Unverified), u"1002010101"_s) << item.toStdString();
    }
    clickMenuItem(Unverified, u"只看差异"_s);
    EXPECT_EQ(shown(Unverified), changesOnly + u" 102101|[ ]|[ ]"_s) << "the whole tree, expanded";
    EXPECT_EQ(current(Unverified), u"1002010101"_s);
}

// F8 and Shift+F8 walk the differences of the active tab in code order, wrapping at the ends and
// showing a hidden account by expanding its ancestors.
TEST_P(ReviewChanges, NextAndPreviousDifferenceWalkTheActiveTabInCodeOrderAndWrap)
{
    makerEdits();
    ASSERT_TRUE(frame->MakeAccountCurrent(Unverified, u"1002"_s));
    QWidget* grid = frame->CrashAccountItems_wfh->DBGridEh1;
    grid->setFocus();
    QStringList walked;
    for (int step = 0; step < 4; ++step) {
        QTest::keyClick(grid, Qt::Key_F8);
        walked << current(Unverified);
    }
    EXPECT_EQ(walked, (QStringList{u"1002010101"_s, u"10020102"_s, u"1021"_s, u"1002010101"_s}));
    EXPECT_GT(gridRowOf(*frame, Unverified, u"1002010101"_s), 0) << "its branch was opened";
    QTest::keyClick(grid, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(current(Unverified), u"1021"_s) << "back past the first";
    EXPECT_TRUE(boxes.shown().empty());

    // The menu's items do the same, on the verified tab with its own current account.
    clickMenuItem(Verified, u"下一处差异"_s);
    EXPECT_EQ(frame->pagecontrol1->ActivePageIndex(), 0);
    EXPECT_EQ(current(Verified), u"1002010101"_s);
    clickMenuItem(Verified, u"上一处差异"_s);
    EXPECT_EQ(current(Verified), u"1021"_s);
}

} // namespace
