/*
 * Exercises the account search of the list frame, from typed text to the row that becomes current,
 * on a real SQLite chart. The fixture writes the chart, logs an operator in, registers the service
 * and loads the frame, in that order. Tests then search in one of two ways: through the real find
 * window, which a modal hook drives with keys and clicks, or by handing a prepared dialog straight
 * to FindAccount. Results are judged by the visible tree as text, the current account, and the
 * dataset's filter, which must be back in place after a search. Searching again starts over, while
 * F3 continues from the current account.
 */
#include "AccountTreeText.h"
#include "ContextCallbackScript.h"
#include "ModuleTestSupport.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "core/HandlerErrors.h"
#include "data/DataErrors.h"
#include "grid/TDBGridEh.h"
#include "list_frame/TqeFindDialog.h"
#include "qefaLib/BusinessService.h"
#include "service/AccountSets.h"
#include "service/Chart.h"
#include "service/Operators.h"
#include "service/SqlBusinessService.h"
#include "service/Transaction.h"
#include "tests/host/service/TestDatabase.h"
#include "ui/TButton.h"
#include "ui/TForm.h"
#include "ui/TPageControl.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Must stay outside the unnamed namespace below, since argument-dependent lookup would not find it
// there.
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{' << texts.join(u", ").toStdString() << '}';
}

namespace {

// Sits under 1002, 100201, 10020101 and 1002010101, so four ancestors must be open before it can
// be seen. Typing it without the last digit also fits its sibling 100201010102, and this one wins
// by coming first in code order.
const QString Deep = u"100201010101"_s;
const QString ByCode = u"vc_code"_s;
const QString ByName = u"VC_Name"_s;

// A chart with a branch four levels deep and codes that hold the characters a filter reads as
// wildcards or quotes, on a real SQLite service; the frame in a shown window, loaded.
class SearchFrame : public testing::Test {
protected:
    void SetUp() override
    {
        {
            // This connection and its transaction end with the block, so the service below opens a
            // database with the chart committed and no write transaction left open on it.
            Database db(database.location());
            Transaction transaction(db, Transaction::Kind::Write);
            addAccountSet(db, 1, u"F1"_s, u"测试基金"_s);
            // Parents are listed before their children. 100_1 is a child of 1002 although its code
            // does not begin with 1002, so the parent column decides the branch, not the code.
            const std::vector<AccountSpec> chart = {
                {u"1002"_s, u"银行存款"_s, {}},
                {u"100201"_s, u"活期存款"_s, u"1002"_s},
                {u"10020101"_s, u"Icbc工商银行"_s, u"100201"_s},
                {u"1002010101"_s, u"一分行"_s, u"10020101"_s},
                {Deep, u"一支行"_s, u"1002010101"_s},
                {u"100201010102"_s, u"二支行 ICBC"_s, u"1002010101"_s},
                {u"1002%1"_s, u"百分号"_s, u"1002"_s},
                {u"1002*1"_s, u"星号"_s, u"1002"_s},
                {u"100_1"_s, u"下划线"_s, u"1002"_s},
                {u"1002'1"_s, u"引号"_s, u"1002"_s},
                {u"1002[1"_s, u"方括号"_s, u"1002"_s},
                {u"1021"_s, u"结算备付金"_s, {}},
            };
            ASSERT_TRUE(addAccounts(db, 1, chart).empty());
            const int id = addOperator(db, u"maker"_s, u"maker-pw"_s, 1000);
            grantRights(db, u"maker"_s, 1, 1);
            transaction.commit();
            setCurrentUserID(id);
        }
        service = std::make_unique<SqlBusinessService>(std::make_unique<Database>(database.location()));
        QString error;
        ASSERT_TRUE(service->login(u"maker"_s, u"maker-pw"_s, error));
        // Registration passes a plain pointer and ownership stays with the fixture, which is why
        // TearDown must clear it before the service is destroyed.
        registerBusinessService(service.get());
        window.resize(800, 500);
        frame = static_cast<TFramZEPLO_PLUS_List*>(
            SHOW_ZEPLO_PLUS_LIST(&window, 0, &ContextCallbackScript::callback, script.userData()));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // RefreshData gets the fund and the rights through the callback, so the answer has to be
        // ready before that call.
        script.answer(true, uR"(<param FundID="1" iGrant="1" Verify="1"/>)"_s);
        frame->RefreshData();
    }
    void TearDown() override
    {
        registerBusinessService(nullptr);
        setCurrentUserID(0);
    }

    QStringList tree(TAccountTable table = TAccountTable::Unverified) const
    {
        return accountTreeText(*frame->DataSetOf(table));
    }
    QString current(TAccountTable table = TAccountTable::Unverified) const
    {
        // Reads the dataset's current record, so it tells where the cursor is and not what is
        // drawn.
        return frame->DataSetOf(table)->FieldByName(u"vc_code")->AsString();
    }
    // Skips the find window: the dialog is never shown and only carries the scope and the text. An
    // exception from FindAccount therefore reaches the test directly, whereas NacFindClick has it
    // reported as a handler error.
    void search(const QString& text, const QString& field = u"vc_code"_s)
    {
        TqeFindDialog dialog(frame);
        dialog.AddField(field, field);
        dialog.SelectField(field);
        dialog.SetFindText(text);
        frame->FindAccount(TAccountTable::Unverified, &dialog);
    }

    // Members are destroyed from the bottom up: the window with its frame goes first, while the
    // script and the service it uses still exist, and the database goes last. Keep this order when
    // adding members.
    TestDatabase database{TestBackend::Sqlite};
    std::unique_ptr<SqlBusinessService> service;
    ContextCallbackScript script;
    QWidget window;
    TFramZEPLO_PLUS_List* frame = nullptr;
};

// In this text form '-' marks an open branch, '+' a closed one, and a leaf has no mark. Loading
// leaves 10020101 closed, which hides three of the twelve accounts. Rows follow character codes:
// '%', ''' and '*' come before the digits and '[' after them, and 100_1 follows the 1002 codes
// because '_' is above '2'.
const QStringList Loaded{u"1002-"_s,     u"1002%1"_s, u"1002'1"_s, u"1002*1"_s, u"100201-"_s,
                         u"10020101+"_s, u"1002[1"_s, u"100_1"_s,  u"1021"_s};
// With 10020101 and 1002010101 open all twelve accounts show, including 100201010102, which was
// not searched for but shares the opened parent.
const QStringList DeepShown{u"1002-"_s,        u"1002%1"_s,    u"1002'1"_s,      u"1002*1"_s,
                            u"100201-"_s,      u"10020101-"_s, u"1002010101-"_s, Deep,
                            u"100201010102"_s, u"1002[1"_s,    u"100_1"_s,       u"1021"_s};

// Answers the find window as the operator would: `drive` types and presses keys in it, then Esc
// closes it. Message boxes opened meanwhile are answered with OK and kept.
class FindWindowScript {
public:
    explicit FindWindowScript(std::function<void(TForm&, QLineEdit&)> drive)
        : m_hook([this, drive = std::move(drive)](QDialog& window) {
              // The hook is entered again for a message box opened while drive is still running,
              // so this check comes first; what is left is cast to the find window without a test.
              if (auto* box = qobject_cast<QMessageBox*>(&window)) {
                  boxes << box->text();
                  return int(QDialog::Accepted);
              }
              auto& form = static_cast<TForm&>(window);
              ++shown;
              QLineEdit* edit = form.findChild<QLineEdit*>(u"FFindEdit"_s);
              drive(form, *edit);
              // Read before Esc is sent, as it records whether the search itself left the window
              // open.
              openAfterFinding = form.isVisible();
              QTest::keyClick(edit, Qt::Key_Escape);
              // Lets the close finish, so that ModalResult holds the final value when it is
              // returned to the caller of the modal window.
              QCoreApplication::processEvents();
              return form.ModalResult();
          })
    {
    }

    int shown = 0;
    bool openAfterFinding = false;
    QStringList boxes;

private:
    // Declared last, so the counters and the list exist before the hook can be called and outlive
    // it on destruction.
    ScopedModalHook m_hook;
};

TEST_F(SearchFrame, ADeepAccountInACollapsedBranchIsShownAndCurrentOnTheActiveTab)
{
    struct Case {
        int page;
        TAccountTable searched;
        TAccountTable other;
    };
    // Each tab takes a turn as the searched one while the other is checked for side effects, so a
    // search tied to a fixed table would fail in one of the turns.
    for (const Case& c : {Case{0, TAccountTable::Verified, TAccountTable::Unverified},
                          Case{1, TAccountTable::Unverified, TAccountTable::Verified}}) {
        SCOPED_TRACE(c.page);
        frame->pagecontrol1->SetActivePageIndex(c.page);
        ASSERT_EQ(tree(c.searched), Loaded);
        // Taken afresh in each turn rather than compared with Loaded, because the cursor and the
        // tree of the other tab may have been touched by the turn before.
        const QStringList otherBefore = tree(c.other);
        const QString otherCurrent = current(c.other);
        FindWindowScript operatorTypes([](TForm&, QLineEdit& edit) {
            QTest::keyClicks(&edit, u"10020101010"_s);
            QTest::keyClick(&edit, Qt::Key_Return);
        });
        frame->NacFindClick(frame);
        EXPECT_EQ(operatorTypes.shown, 1);
        EXPECT_TRUE(operatorTypes.openAfterFinding);
        EXPECT_TRUE(operatorTypes.boxes.isEmpty()) << operatorTypes.boxes.join(u'\n').toStdString();
        EXPECT_EQ(current(c.searched), Deep);
        EXPECT_EQ(tree(c.searched), DeepShown);
        // The target was hidden by this very filter, so finding it and still having the filter
        // afterwards shows both that hidden rows were searched and that the view was restored.
        EXPECT_EQ(frame->DataSetOf(c.searched)->Filter(), u"B_Visible=true"_s);
        EXPECT_EQ(tree(c.other), otherBefore);
        EXPECT_EQ(current(c.other), otherCurrent);
        EXPECT_TRUE(frame->findChildren<TqeFindDialog*>().isEmpty()) << "the dialog lives for one search";
        // Collapse again for the other tab's turn: the next load keeps level 2 as it was.
        ASSERT_TRUE(frame->DataSetOf(c.searched)->Locate(u"vc_code"_s, u"10020101"_s, {}));
        frame->SetNodeExpanded(c.searched, false);
    }
}

TEST_F(SearchFrame, TheTextIsTheLiteralBeginningOfACode)
{
    struct Case {
        QString text;
        QString found; // empty: nothing changes
    };
    // Read as wildcards, "1002%", "1002*" and "100_" would stop at 1002, the first code in order,
    // and "1002%2" would fit 100201010102. Getting the literal account, or nothing, rules that
    // out. Surrounding blanks are dropped, so text of blanks alone counts as empty and finds
    // nothing.
    const std::vector<Case> cases{
        {u"  10020101010  "_s, Deep},
        {u"1002%"_s, u"1002%1"_s},
        {u"1002*"_s, u"1002*1"_s},
        {u"100_"_s, u"100_1"_s},
        {u"1002'"_s, u"1002'1"_s},
        {u"1002["_s, u"1002[1"_s},
        {u"1002"_s, u"1002"_s},
        {u"10020101"_s, u"10020101"_s},
        {u"9"_s, {}},
        {u"1002%2"_s, {}},
        {u"'"_s, {}},
        {u"   "_s, {}},
        {QString(), {}},
    };
    MessageBoxRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // No case finds 1021, so remaining on it means that nothing was found, and leaving it
        // means that something was.
        ASSERT_TRUE(frame->FDataSet_wfh->Locate(u"vc_code"_s, u"1021"_s, {}));
        const QStringList before = tree();
        search(c.text);
        if (c.found.isEmpty()) {
            EXPECT_EQ(current(), u"1021"_s);
            EXPECT_EQ(tree(), before);
        } else {
            EXPECT_EQ(current(), c.found);
            // A closed branch, marked '+', is not accepted. The case for 10020101 passes because
            // the first case, searching for Deep, already opened that branch; putting it ahead
            // would change the result.
            EXPECT_TRUE(tree().contains(c.found) || tree().contains(c.found + u'-'));
        }
        EXPECT_EQ(frame->FDataSet_wfh->Filter(), u"B_Visible=true"_s);
    }
    // A search without a match stays silent: it neither moves the cursor nor opens a message.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SearchFrame, TheSameSearchTwiceFindsTheSameAccount)
{
    FindWindowScript operatorTypes([](TForm& window, QLineEdit& edit) {
        QTest::keyClicks(&edit, u"10020101010"_s);
        auto* find = window.findChild<TButton*>(u"btnFind"_s);
        // If the second click went on from the first match, it would land on 100201010102 instead
        // of Deep.
        QTest::mouseClick(find, Qt::LeftButton);
        QTest::mouseClick(find, Qt::LeftButton);
    });
    frame->pagecontrol1->SetActivePageIndex(1);
    frame->NacFindClick(frame);
    EXPECT_EQ(current(), Deep);
    EXPECT_EQ(tree(), DeepShown);
}

TEST_F(SearchFrame, TheFilterIsPutBackWhenTheSearchFails)
{
    // Rows that refuse every write: showing the account's ancestors fails.
    TADODataSet& table = *frame->FDataSet_wfh;
    // The clone is read-only, while opening a branch has to write to the rows. The filter is set
    // again afterwards because the dataset now works on another recordset.
    table.SetRecordset(table.Recordset()->clone(true));
    table.SetFilter(u"B_Visible=true"_s);
    table.SetFiltered(true);
    ASSERT_TRUE(table.Locate(u"vc_code"_s, u"1021"_s, {}));
    const QStringList before = tree();
    QStringList errors;
    // Collects errors that leave an event handler, so that they can be counted here instead of
    // being displayed.
    const ScopedHandlerErrorDisplay display(
        [&errors](std::exception_ptr error) { errors << handlerErrorMessage(error); });
    FindWindowScript operatorTypes([](TForm&, QLineEdit& edit) {
        QTest::keyClicks(&edit, Deep);
        QTest::keyClick(&edit, Qt::Key_Return);
    });
    frame->pagecontrol1->SetActivePageIndex(1);
    frame->NacFindClick(frame);

    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(operatorTypes.openAfterFinding) << "the window stays open after the error";
    EXPECT_EQ(table.Filter(), u"B_Visible=true"_s);
    EXPECT_TRUE(table.Filtered());
    // Checks that disabling was undone on the error path too; a dataset left disabled would no
    // longer update its grid.
    EXPECT_FALSE(table.ControlsDisabled());
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(current(), u"1021"_s) << "the hidden account is not among the rows shown";
    // The same failure without an event handler around it: the exception passes through
    // FindAccount to the caller.
    EXPECT_THROW(search(Deep), EDatabaseError);
}

TEST_F(SearchFrame, CtrlFSearchesOutsideTheGridsAndFiltersOnThem)
{
    int gridFinds = 0;
    // Replaces the grid's own find action with a counter, so the second half can tell which of the
    // two received the shortcut without opening anything.
    frame->CrashAccountItems_wfh->acFind->OnExecute = [&gridFinds](QObject*) { ++gridFinds; };
    FindWindowScript operatorTypes([](TForm&, QLineEdit& edit) {
        QTest::keyClicks(&edit, u"10020101010"_s);
        QTest::keyClick(&edit, Qt::Key_Return);
    });

    QTabBar* tabs = frame->pagecontrol1->tabBar();
    // A click on the tab both switches the page and gives the tab bar the focus, which puts the
    // first Ctrl+F outside the grids.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_EQ(frame->pagecontrol1->ActivePageIndex(), 1);
    ASSERT_EQ(QApplication::focusWidget(), tabs);
    QTest::keyClick(tabs, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(operatorTypes.shown, 1);
    EXPECT_EQ(current(), Deep);

    window.activateWindow(); // as closing the find window does for a person
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TDBGridEh* grid = frame->CrashAccountItems_wfh->DBGridEh1;
    const QPoint cell = grid->CellRect(0, 1).center();
    // The click goes to the widget actually under the point, which may be a child of the grid, so
    // the position is converted to that widget's coordinates. For the same reason the focus check
    // accepts the grid or a descendant.
    QWidget* target = grid->childAt(cell);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, cell));
    ASSERT_TRUE(grid->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == grid)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "no focus");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(gridFinds, 1);
    // The count of 1 is left over from the first half; a second find window would have raised it
    // to 2.
    EXPECT_EQ(operatorTypes.shown, 1) << "the grid keeps Ctrl+F for its own filter";
}

// F3 goes on from the current account to the next one the last search finds, in code order,
// wrapping at the end; a name matches anywhere in it, and a code at its beginning, both ignoring
// letter case.
TEST_F(SearchFrame, FindNextWalksWhatTheLastSearchFindsInCodeOrderAndWraps)
{
    {
        // Adds two codes that differ in letter case, 1021AB and its child 1021ab01. They are
        // committed before the reload below, as the service reads through its own connection.
        Database db(database.location());
        Transaction transaction(db, Transaction::Kind::Write);
        ASSERT_TRUE(
            addAccounts(
                db, 1, {{u"1021AB"_s, u"美元 USD"_s, u"1021"_s}, {u"1021ab01"_s, u"Usd 活期"_s, u"1021AB"_s}})
                .empty());
        transaction.commit();
    }
    script.answer(true, uR"(<param FundID="1" iGrant="1" Verify="1"/>)"_s);
    frame->RefreshData();
    struct Case {
        QString field;
        QString text;
        QStringList visits; // the search's account, then one per F3
    };
    // "银行" is in the names of 1002 and 10020101, so F3 goes to the second and then wraps to the
    // first. "备付" has a single match, and F3 returns to it. "1021AB0" fits only 1021ab01, which
    // shows that code prefixes ignore case.
    const std::vector<Case> cases{
        {ByCode,
         u"100201"_s,
         {u"100201"_s, u"10020101"_s, u"1002010101"_s, Deep, u"100201010102"_s, u"100201"_s}},
        {ByName, u"支行"_s, {Deep, u"100201010102"_s, Deep}},
        {ByName, u"银行"_s, {u"1002"_s, u"10020101"_s, u"1002"_s}},
        {ByName, u"icbc"_s, {u"10020101"_s, u"100201010102"_s, u"10020101"_s}},
        {ByName, u"ICBC工商"_s, {u"10020101"_s, u"10020101"_s}},
        {ByName, u"备付"_s, {u"1021"_s, u"1021"_s}},
        {ByCode, u"1021ab"_s, {u"1021AB"_s, u"1021ab01"_s, u"1021AB"_s}},
        {ByCode, u"1021AB0"_s, {u"1021ab01"_s, u"1021ab01"_s}},
        {ByName, u"usd"_s, {u"1021AB"_s, u"1021ab01"_s, u"1021AB"_s}},
    };
    frame->pagecontrol1->SetActivePageIndex(1);
    QWidget* grid = frame->CrashAccountItems_wfh->DBGridEh1;
    grid->setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Gives every case the same start on an account that none of them visits. Searching "银行"
        // still finds 1002, which lies before this row, so a search begins at the top and not at
        // the cursor.
        ASSERT_TRUE(frame->FDataSet_wfh->Locate(ByCode, u"1002%1"_s, {}));
        search(c.text, c.field);
        QStringList walked{current()};
        for (qsizetype step = 1; step < c.visits.size(); ++step) {
            // Sent to the focused grid as a real key, so the shortcut is tested along with the
            // action behind it.
            QTest::keyClick(grid, Qt::Key_F3);
            walked << current();
        }
        EXPECT_EQ(walked, c.visits);
    }
    // From an account between two matches that is none itself, the one after it.
    search(u"icbc"_s, ByName);
    // The search stopped at 10020101; moving to Deep, whose name lacks the text, shows that F3
    // counts from the cursor and not from the last match.
    ASSERT_TRUE(frame->FDataSet_wfh->Locate(ByCode, Deep, {}));
    QTest::keyClick(grid, Qt::Key_F3);
    EXPECT_EQ(current(), u"100201010102"_s);
}

TEST_F(SearchFrame, FindNextDoesNothingBeforeASearchOrWhenNothingMatches)
{
    frame->pagecontrol1->SetActivePageIndex(1);
    ASSERT_TRUE(frame->FDataSet_wfh->Locate(ByCode, u"1021"_s, {}));
    const QStringList before = tree();
    // No search has been made yet, so there is no text to continue with and the action must leave
    // the cursor alone.
    frame->acFindNext->Execute();
    EXPECT_EQ(current(), u"1021"_s);
    search(u"中国"_s, ByName);
    // Now there is a last search, but no name contains its text; looking for the next match must
    // end after one round without moving.
    frame->acFindNext->Execute();
    EXPECT_EQ(current(), u"1021"_s);
    EXPECT_EQ(tree(), before);
}

TEST_F(SearchFrame, TheDialogFindsByNameInItsSecondScope)
{
    FindWindowScript operatorTypes([](TForm& window, QLineEdit& edit) {
        auto* scope = window.findChild<QComboBox*>(u"FFieldBox"_s);
        EXPECT_EQ(scope->count(), 2);
        EXPECT_EQ(scope->currentText(), u"科目"_s);
        scope->setCurrentIndex(1);
        EXPECT_EQ(scope->currentText(), u"名称"_s);
        // No code begins with "icbc", so a match can only come from the name scope chosen above.
        QTest::keyClicks(&edit, u"icbc"_s);
        auto* find = window.findChild<TButton*>(u"btnFind"_s);
        QTest::mouseClick(find, Qt::LeftButton);
        QTest::mouseClick(find, Qt::LeftButton);
    });
    frame->pagecontrol1->SetActivePageIndex(1);
    frame->NacFindClick(frame);
    EXPECT_EQ(current(), u"10020101"_s) << "the find button finds the same account again";
    // Execute runs the action without a key press. Had the scope fallen back to codes, nothing
    // would match and the cursor would stay on 10020101.
    frame->acFindNext->Execute();
    EXPECT_EQ(current(), u"100201010102"_s) << "F3 searches the scope the dialog had";
}

TEST_F(SearchFrame, NothingOpensOnAnEmptyTable)
{
    // Only the verified table loses its rows, and page 0 is the tab that shows it; the other table
    // stays loaded, so the check must look at the active tab's data.
    frame->FDataSet_yfh->SetRecordset(nullptr);
    // The driver does nothing, but the hook must be there: if a window did open, it would be
    // counted and closed with Esc instead of blocking the test.
    FindWindowScript operatorTypes([](TForm&, QLineEdit&) {});
    frame->pagecontrol1->SetActivePageIndex(0);
    frame->NacFindClick(frame);
    EXPECT_EQ(operatorTypes.shown, 0);
}

} // namespace
