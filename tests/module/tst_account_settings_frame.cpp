/*
 * Drives the account settings frame, two account tables shown as trees on two tabs, and checks its
 * service calls, message boxes, tree rows, focus and pixels. Every test gets its frame from
 * FrameTest, which puts it in a window and feeds it a context through a scripted callback;
 * refresh() then makes the frame read that context and query the registered business service.
 * ScriptedFrame answers those queries with canned text, while SqliteFrame, its keyboard and menu
 * descendants, and DemoFrame log in to a real service over a temporary database. The service must
 * be in place before create(), and a real one is unregistered again in TearDown.
 */
#include "AccountFrameSupport.h"
#include "AccountTreeText.h"
#include "ContextCallbackScript.h"
#include "ModuleTestSupport.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "core/Exception.h"
#include "data/TADODataSet.h"
#include "grid/TDBGridEh.h"
#include "qefaLib/BusinessService.h"
#include "service/AccountSets.h"
#include "service/CashEntries.h"
#include "service/Chart.h"
#include "service/DemoDatabase.h"
#include "service/Operators.h"
#include "service/SqlBusinessService.h"
#include "service/Transaction.h"
#include "tests/host/service/TestDatabase.h"
#include "tests/support/Screenshots.h"
#include "tests/support/ScriptedBusinessService.h"
#include "ui/TMenuItem.h"
#include "ui/TPageControl.h"
#include "ui/TPopupMenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Lets a failed comparison of tree rows print as {1002-, 100201+}. It has to stay outside the
// unnamed namespace below, because GoogleTest finds PrintTo by argument-dependent lookup, which
// for this Qt type searches the global namespace.
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{' << texts.join(u", ").toStdString() << '}';
}

namespace {

using namespace accountframe;

// The scripted service is keyed by these method names. The list and comparison methods each run
// twice in a full refresh, so one scripted answer or failure for them serves both calls.
const QString ListMethod = u"qeZEPLO_PLUS_CashAccount_List"_s;
const QString SameMethod = u"qeZEPLO_PLUS_CashAccount_is_no_same"_s;
const QString EditorMethod = u"qeZEPLO_PLUS_CashAccount_changed_userid"_s;

// A frame in a shown window, created the way a host creates it.
class FrameTest : public testing::Test {
protected:
    FrameTest() { window.resize(800, 500); }

    // Once the business service is in place: the frame asks for pending edits as it is made.
    void create()
    {
        // The host function returns a less specific type, and static_cast checks nothing at run
        // time, so this relies on the function really making a TFramZEPLO_PLUS_List. The frame
        // receives the callback together with its user data and asks for its context through them
        // later.
        frame = static_cast<TFramZEPLO_PLUS_List*>(
            SHOW_ZEPLO_PLUS_LIST(&window, 0, &ContextCallbackScript::callback, script.userData()));
    }

    // An empty fundId is a valid input and stands for no account set chosen. The verify flag
    // decides whether differences are marked in the verified table, and it is on by default.
    void refresh(const QString& fundId, int verify = 1)
    {
        // The answer has to be scripted first, since RefreshData() fetches the context through the
        // callback while it runs.
        script.answer(true, context(fundId, verify));
        frame->RefreshData();
    }

    MessageBoxRecorder boxes;
    // Members are destroyed in reverse order, so the window goes before the script whose user data
    // the frame inside it was given.
    ContextCallbackScript script;
    QWidget window;
    TFramZEPLO_PLUS_List* frame = nullptr;
};

// A frame whose service replies with canned text. The base state is two empty account lists, a
// comparison result of 0 and no editor row, and each test replaces just the answers it is about.
class ScriptedFrame : public FrameTest {
protected:
    ScriptedFrame()
    {
        // The service member is already constructed when this body runs, although it is declared
        // further down. The answers are set before create() because making the frame already sends
        // a query.
        service.answer(ListMethod, accountsText({}));
        service.answer(SameMethod, oneValue("CC", AdoType::Integer, {0}));
        service.answer(EditorMethod, oneValue("vc_llr", AdoType::Integer, {}));
        create();
    }
    ScriptedBusinessService service;
};

TEST_F(ScriptedFrame, AnEmptyAccountSetAsksOnlyForPendingEdits)
{
    // Drops the pending-edit query that creating the frame has sent, so that the count below
    // covers the refresh alone.
    service.clearCalls();
    refresh(QString());
    // An assertion rather than an expectation, because the next lines index the first call.
    ASSERT_EQ(service.calls().size(), 1u);
    EXPECT_EQ(service.calls()[0].method, EditorMethod);
    EXPECT_EQ(service.calls()[0].paramXml, uR"(<Param FundID=""/>)"_s);
    // The list method was not called, so the table has no data and stays closed.
    EXPECT_FALSE(frame->FDataSet_yfh->Active());
}

TEST_F(ScriptedFrame, AFullRefreshMakesFiveCallsInOrderWithEscapedValues)
{
    service.clearCalls();
    // The value goes in with its ampersand and less-than sign already written as entities and with
    // a bare apostrophe. In the calls the apostrophe must have become an entity too, while the
    // other two must not have been escaped a second time.
    refresh(uR"(1&amp;&lt;')"_s);
    const QString fund = uR"(1&amp;&lt;&apos;)"_s;
    // The order matters: list then comparison for vc_fhbz 1, the same pair for vc_fhbz 0, and the
    // pending-edit query last. The comparison carries no vc_fhbz, so its two calls are identical.
    const std::vector<std::pair<QString, QString>> expected{
        {ListMethod, uR"(<Param FundID="%1" vc_fhbz="1"/>)"_s.arg(fund)},
        {SameMethod, uR"(<Param FundID="%1"/>)"_s.arg(fund)},
        {ListMethod, uR"(<Param FundID="%1" vc_fhbz="0"/>)"_s.arg(fund)},
        {SameMethod, uR"(<Param FundID="%1"/>)"_s.arg(fund)},
        {EditorMethod, uR"(<Param FundID="%1"/>)"_s.arg(fund)},
    };
    ASSERT_EQ(service.calls().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(service.calls()[i].method, expected[i].first) << i;
        EXPECT_EQ(service.calls()[i].paramXml, expected[i].second) << i;
    }
}

TEST_F(ScriptedFrame, SwitchesAreTickedOnlyByTheTextOne)
{
    // The last two values of each row feed the two switches. Row 4 shows that the text is compared
    // exactly: "01" equals one as a number and "yes" reads as consent, yet both leave the switch
    // off. Null, in row 3, also counts as off.
    service.answer(ListMethod, accountsText({{u"1"_s, u"a"_s, u""_s, 0, 1, 1, u"1"_s, u"1"_s},
                                             {u"2"_s, u"b"_s, u""_s, 0, 1, 1, u"0"_s, u"0"_s},
                                             {u"3"_s, u"c"_s, u""_s, 0, 1, 1, Variant(), Variant()},
                                             {u"4"_s, u"d"_s, u""_s, 0, 1, 1, u"yes"_s, u"01"_s}}));
    refresh(u"1"_s);
    TADODataSet& dataSet = *frame->FDataSet_wfh;
    QStringList ticks;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        ticks << dataSet.FieldByName(u"XZTMP")->AsString() + u'/' + dataSet.FieldByName(u"XSTMP")->AsString();
    EXPECT_EQ(ticks, (QStringList{u"True/True"_s, u"False/False"_s, u"False/False"_s, u"False/False"_s}));
}

TEST_F(ScriptedFrame, TheDifferenceCheckSetsOrKeepsNoDifference)
{
    struct Case {
        const char* name;
        std::vector<Variant> rows;
        bool before;
        bool after;
    };
    // Text other than "0" counts as a difference, the empty text included. An answer without rows
    // says nothing, so the earlier state must stay, and that is tried from both states.
    const std::vector<Case> cases{{"0 means no difference", {u"0"_s}, false, true},
                                  {"other text", {u"1"_s}, true, false},
                                  {"empty text", {u""_s}, true, false},
                                  {"no row keeps it", {}, true, true},
                                  {"no row keeps it false", {}, false, false}};
    for (const Case& c : cases) {
        // The first refresh brings the frame into the wanted earlier state, with "0" for no
        // difference and "1" for a difference. Without it the cases with no row could not show
        // that a state is kept.
        service.answer(SameMethod, oneValue("CC", AdoType::VarWChar, {c.before ? u"0"_s : u"1"_s}));
        refresh(u"1"_s);
        ASSERT_EQ(frame->NoDifference(), c.before) << c.name;
        service.answer(SameMethod, oneValue("CC", AdoType::VarWChar, c.rows));
        refresh(u"1"_s);
        EXPECT_EQ(frame->NoDifference(), c.after) << c.name;
    }
}

TEST_F(ScriptedFrame, EachFailureIsShownWithItsCaptionAndIcon)
{
    struct Case {
        QString method;
        QString errorText;
        std::vector<MessageBoxRecorder::Shown> shown;
    };
    // A failing list or comparison method shows its box twice, because a refresh calls it twice;
    // the editor query runs once and shows one. The list failure is a warning and the other two
    // are critical. A failure with empty error text shows no box at all.
    const std::vector<Case> cases{
        {ListMethod,
         u"无权"_s,
         {{u"获取会计科目"_s, u"无权"_s, QMessageBox::Warning},
          {u"获取会计科目"_s, u"无权"_s, QMessageBox::Warning}}},
        {SameMethod, u"比较失败"_s,
         std::vector<MessageBoxRecorder::Shown>(
             2, {u"获取银行头寸科目已复核表和未复核表科目对应的记录类型是否完全相同"_s, u"比较失败"_s,
                 QMessageBox::Critical})},
        {EditorMethod,
         u"查询失败"_s,
         {{u"获取银行头寸科目未复核表的修改人"_s, u"查询失败"_s, QMessageBox::Critical}}},
        {ListMethod, QString(), {}},
        {SameMethod, QString(), {}},
        {EditorMethod, QString(), {}},
    };
    for (const Case& c : cases) {
        // Fresh answers undo the failure scripted by the previous case, so that one method at a
        // time fails.
        service.answer(ListMethod, accountsText({}));
        service.answer(SameMethod, oneValue("CC", AdoType::Integer, {0}));
        service.answer(EditorMethod, oneValue("vc_llr", AdoType::Integer, {}));
        service.fail(c.method, c.errorText);
        // The recorder collects boxes over the whole test, so just those added after this count
        // belong to the current case.
        const std::size_t before = boxes.shown().size();
        refresh(u"1"_s);
        const std::vector<MessageBoxRecorder::Shown> shown(boxes.shown().begin() + before,
                                                           boxes.shown().end());
        // The counts must agree before the loop indexes both lists side by side.
        ASSERT_EQ(shown.size(), c.shown.size()) << c.method.toStdString() << c.errorText.toStdString();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].caption, c.shown[i].caption);
            EXPECT_EQ(shown[i].text, c.shown[i].text);
            EXPECT_EQ(shown[i].icon, c.shown[i].icon);
        }
    }
}

TEST_F(ScriptedFrame, AFailedListKeepsWhatTheTableShowed)
{
    service.answer(ListMethod, accountsText({{u"1"_s, u"a"_s, u""_s, 0, 1, 1, u"1"_s, u"1"_s}}));
    refresh(u"1"_s);
    // The empty error text makes this a silent failure: the row from the first refresh has to
    // survive it, and any box that appears is reported by the loop at the end.
    service.fail(ListMethod, QString());
    refresh(u"1"_s);
    EXPECT_EQ(frame->FDataSet_yfh->RecordCount(), 1);
    for (const auto& shown : boxes.shown())
        ADD_FAILURE() << shown.caption.toStdString() << ": " << shown.text.toStdString();
}

// CheckPendingEdit() returns whether the current user may change the accounts, while PendingEdit()
// tells whether somebody's edit is open. With user 7, an editor 7 gives true and true, an editor 8
// gives false and true, and no row gives true and false.
TEST_F(ScriptedFrame, PendingEditAnswers)
{
    struct Case {
        const char* name;
        QString answer;
        bool throws;
        bool pending;
        bool mayChange;
        int editor;
    };
    // The user id is global state, so it is set back to 0 at the end for the tests that follow.
    setCurrentUserID(7);
    const std::vector<Case> cases{
        {"own id", oneValue("vc_llr", AdoType::Integer, {7}), false, true, true, 7},
        {"own id as text", oneValue("vc_llr", AdoType::VarWChar, {u"7"_s}), false, true, true, 7},
        {"other id", oneValue("vc_llr", AdoType::Integer, {8}), false, true, false, 8},
        {"empty", oneValue("vc_llr", AdoType::Integer, {}), false, false, true, 0},
        {"no integer", oneValue("vc_llr", AdoType::VarWChar, {u"x7"_s}), true, false, false, 0},
    };
    for (const Case& c : cases) {
        service.answer(EditorMethod, c.answer);
        if (c.throws) {
            // The text "7" converts to an editor id but "x7" does not, and the conversion error
            // reaches the caller instead of being taken for no pending edit.
            EXPECT_THROW(frame->CheckPendingEdit(), EVariantError) << c.name;
        } else {
            EXPECT_EQ(frame->CheckPendingEdit(), c.mayChange) << c.name;
            // The editor id is compared just when an edit is pending; without one the value in the
            // table of cases is a filler.
            if (c.pending) {
                EXPECT_EQ(frame->EditorID(), c.editor) << c.name;
            }
        }
        EXPECT_EQ(frame->PendingEdit(), c.pending) << c.name;
    }
    setCurrentUserID(0);
}

// --- On the real service, over a small chart with a hostile code.

const QString Hostile = u"100203'&<>%银"_s;

// Runs the frame on the SQL service over a temporary SQLite database with two account sets.
// Hostile puts a quote, XML markup characters, a percent sign and a Chinese character into one
// account code, so each load and tree operation here also exercises quoting and escaping.
class SqliteFrame : public FrameTest {
protected:
    SqliteFrame() : database(TestBackend::Sqlite) {}

    void SetUp() override
    {
        Database db(database.location());
        Transaction transaction(db, Transaction::Kind::Write);
        addAccountSet(db, 1, u"F1"_s, u"测试基金"_s);
        addAccountSet(db, 2, u"A2"_s, u"第二基金"_s);
        // Each row gives code, name and parent, with parents ahead of their children. Levels count
        // from 0: 1002 is level 0, 100201 level 1, 10020101 level 2, 1002010101 level 3 and
        // 100201010101 level 4.
        const std::vector<AccountSpec> chart = {
            {u"1002"_s, u"银行存款"_s, {}, 0},
            {u"100201"_s, u"活期存款"_s, u"1002"_s, 0},
            {u"10020101"_s, u"工商银行"_s, u"100201"_s, 0},
            {u"1002010101"_s, u"一分行"_s, u"10020101"_s, 0},
            {u"100201010101"_s, u"一支行"_s, u"1002010101"_s, 0},
            {u"10020102"_s, u"建设银行"_s, u"100201"_s, 0},
            {Hostile, u"特殊"_s, u"100201"_s, 0},
            {Hostile + u"01"_s, u"特殊子"_s, Hostile, 0},
            {u"1021"_s, u"结算备付金"_s, {}, 0},
            {u"102101"_s, u"上交所"_s, u"1021"_s, 0},
        };
        ASSERT_TRUE(addAccounts(db, 1, chart).empty());
        // The first five rows are the unbroken chain from 1002 down to 100201010101, so the second
        // set has every parent it needs. Reordering the chart would change what set 2 holds.
        ASSERT_TRUE(addAccounts(db, 2, {chart.begin(), chart.begin() + 5}).empty());
        const int id = addOperator(db, u"maker"_s, u"maker-pw"_s, 1000);
        grantRights(db, u"maker"_s, 1, 1);
        grantRights(db, u"maker"_s, 2, 1);
        // 10020102 differs between the copies; 102101 is the same in both.
        insertEntry(db, 1, false, u"10020102"_s, 1, id);
        insertEntry(db, 1, false, u"102101"_s, 2, id);
        insertEntry(db, 1, true, u"102101"_s, 2, id);
        // The service opens its own connection on the next line and can see just committed rows.
        transaction.commit();
        service = std::make_unique<SqlBusinessService>(std::make_unique<Database>(database.location()));
        QString error;
        ASSERT_TRUE(service->login(u"maker"_s, u"maker-pw"_s, error));
        // Registration comes before create(), since the frame sends its first query while it is
        // being made.
        registerBusinessService(service.get());
        setCurrentUserID(id);
        create();
        window.show();
        // Clicks, focus and grabbed pictures need a window that is laid out and on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        // The registration holds a plain pointer to a service that this fixture owns. It is
        // cleared before the fixture's members are destroyed, and the window with the frame, being
        // a base class member, outlives the service.
        registerBusinessService(nullptr);
        setCurrentUserID(0);
    }

    // The visible rows of a table: code, "+" collapsed or "-" expanded for accounts with children.
    QStringList tree(TAccountTable table = TAccountTable::Unverified) const
    {
        return accountTreeText(*frame->DataSetOf(table));
    }
    // Locate() sees just the rows that the tree filter lets through, so the account must be
    // visible or the filter must be off. A failed assertion leaves this helper alone; the calling
    // test goes on.
    void moveTo(const QString& code, TAccountTable table = TAccountTable::Unverified)
    {
        ASSERT_TRUE(frame->DataSetOf(table)->Locate(u"vc_code"_s, code, {}));
    }
    // SetNodeExpanded() acts on the current account, so this moves there first and leaves the
    // cursor on that account. It works on the unverified table.
    void expand(const QString& code, bool value)
    {
        moveTo(code);
        frame->SetNodeExpanded(TAccountTable::Unverified, value);
    }

    // Declared ahead of the service, so that the service and its connection are destroyed before
    // the database they use.
    TestDatabase database;
    std::unique_ptr<SqlBusinessService> service;
};

TEST_F(SqliteFrame, AFirstLoadShowsLevelsZeroToTwo)
{
    refresh(u"1"_s);
    // Level 2 accounts with children appear collapsed, such as 10020101+, and their children are
    // left out. A leaf such as 10020102 has no mark.
    const QStringList expected{u"1002-"_s,     u"100201-"_s, u"10020101+"_s, u"10020102"_s,
                               Hostile + u"+", u"1021-"_s,   u"102101"_s};
    EXPECT_EQ(tree(TAccountTable::Verified), expected);
    EXPECT_EQ(tree(), expected);
    EXPECT_TRUE(frame->Loaded(TAccountTable::Verified));
    // 10020102 was entered in one copy alone, which is enough for the comparison to report a
    // difference.
    EXPECT_FALSE(frame->NoDifference());
    for (const auto& shown : boxes.shown())
        ADD_FAILURE() << shown.caption.toStdString() << ": " << shown.text.toStdString();
}

TEST_F(SqliteFrame, ExpansionSurvivesAReloadOfTheSameSetOnly)
{
    refresh(u"1"_s);
    expand(Hostile, true);
    expand(u"10020101"_s, true);
    // This collapse is not expected to last: after the reload 1002 is open again, as on a first
    // load, while the two level 2 accounts opened above stay open.
    expand(u"1002"_s, false);
    refresh(u"1"_s);
    EXPECT_EQ(tree(), (QStringList{u"1002-"_s, u"100201-"_s, u"10020101-"_s, u"1002010101+"_s, u"10020102"_s,
                                   Hostile + u"-", Hostile + u"01", u"1021-"_s, u"102101"_s}));
    // Set 2 also holds 10020101, but there it must come up collapsed, which shows that expansion
    // is not carried over by account code from one set to another.
    refresh(u"2"_s);
    EXPECT_EQ(tree(), (QStringList{u"1002-"_s, u"100201-"_s, u"10020101+"_s}));
}

TEST_F(SqliteFrame, AHiddenCurrentAccountIsMadeVisibleByAReload)
{
    refresh(u"1"_s);
    // Opening two accounts in turn makes the level 4 account reachable; collapsing 10020101 then
    // hides it again, with 1002010101 below still marked as open.
    expand(u"10020101"_s, true);
    expand(u"1002010101"_s, true);
    moveTo(u"100201010101"_s);
    expand(u"10020101"_s, false);
    moveTo(u"10020102"_s);
    // The current account is deep and hidden in the new set: its ancestors open for it.
    frame->DataSetOf(TAccountTable::Unverified)->SetFiltered(false);
    // With the filter off, Locate() can land on an account that the tree hides.
    moveTo(u"100201010101"_s);
    // Reloads this one table without a new context. The cursor must stay on the deep account, and
    // 10020101, collapsed above, must open so that the account has a visible row.
    frame->CrashAccountItems_wfh->RefreshData();
    EXPECT_EQ(frame->FDataSet_wfh->FieldByName(u"vc_code")->AsString(), u"100201010101"_s);
    EXPECT_TRUE(tree().contains(u"100201010101"_s));
    EXPECT_TRUE(tree().contains(u"10020101-"_s));
}

TEST_F(SqliteFrame, CollapseHidesDescendantsAndExpandRestoresThem)
{
    refresh(u"1"_s);
    expand(u"10020101"_s, true);
    expand(Hostile, true);
    moveTo(u"100201"_s);
    const int recNo = frame->FDataSet_wfh->RecNo();
    expand(u"100201"_s, false);
    // The five visible descendants disappear, but their own state is remembered: after the next
    // expand, 10020101 and Hostile come back open and 1002010101 comes back closed.
    EXPECT_EQ(tree(), (QStringList{u"1002-"_s, u"100201+"_s, u"1021-"_s, u"102101"_s}));
    // The account is row 2, and rows change just below it, so its record number must hold through
    // both steps.
    EXPECT_EQ(frame->FDataSet_wfh->RecNo(), recNo);
    expand(u"100201"_s, true);
    EXPECT_EQ(tree(), (QStringList{u"1002-"_s, u"100201-"_s, u"10020101-"_s, u"1002010101+"_s, u"10020102"_s,
                                   Hostile + u"-", Hostile + u"01", u"1021-"_s, u"102101"_s}));
    EXPECT_EQ(frame->FDataSet_wfh->RecNo(), recNo);
}

TEST_F(SqliteFrame, ExpanderClicks)
{
    refresh(u"1"_s);
    frame->pagecontrol1->SetActivePageIndex(1);
    TDBGridEh* grid = frame->CrashAccountItems_wfh->DBGridEh1;
    // The offset counts from the top left corner of the row's first cell. The click goes to
    // whichever child widget lies under that point, because row 0 is the title row and need not
    // belong to the same widget as the data rows.
    auto click = [grid](int row, QPoint offset) {
        const QRect cell = grid->CellRect(0, row);
        const QPoint point = cell.topLeft() + offset;
        QWidget* target = grid->childAt(point);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, point));
    };
    struct Case {
        const char* name;
        int row; // grid row: 1 is the first account
        QPoint offset;
        QStringList after;
    };
    const QStringList start = tree();
    const QStringList opened{u"1002-"_s,    u"100201-"_s,   u"10020101-"_s, u"1002010101+"_s,
                             u"10020102"_s, Hostile + u"+", u"1021-"_s,     u"102101"_s};
    // The expander box starts 2 pixels into the cell plus 16 for each level, so at level 2 it
    // starts at 2 + 32 = 34. Offsets of 4 and 9 from there hit it and 12 misses; for 1002 at level
    // 0, x = 6 is the same as 2 + 4.
    const std::vector<Case> cases{
        {"inside the box of 10020101 (level 2)", 3, QPoint(2 + 32 + 4, 8), opened},
        {"box corner, edges included", 3, QPoint(2 + 32 + 9, 13), opened},
        {"beside the box", 3, QPoint(2 + 32 + 12, 8), start},
        {"box area of a leaf", 4, QPoint(2 + 32 + 4, 8), start},
        {"the title row", 0, QPoint(6, 8), start},
        {"box of 1002 (level 0) collapses everything", 1, QPoint(6, 8),
         QStringList{u"1002+"_s, u"1021-"_s, u"102101"_s}},
    };
    for (const Case& c : cases) {
        click(c.row, c.offset);
        EXPECT_EQ(tree(), c.after) << c.name;
        // A second click on the same box reverses the change, so that each case begins with the
        // starting tree. The row number still fits, because expanding and collapsing leave the
        // rows above it alone.
        if (c.after != start)
            click(c.row, c.offset);
    }
}

TEST_F(SqliteFrame, DifferencesAreBlueOnBothGridsAsVerificationSays)
{
    struct Case {
        int verify;
        TAccountTable table;
        QStringList blue;
    };
    // The verified table marks differences just when the context asks for verification, while the
    // unverified table marks them either way.
    const std::vector<Case> cases{
        {1, TAccountTable::Verified, {u"10020102"_s}},
        {0, TAccountTable::Verified, {}},
        {1, TAccountTable::Unverified, {u"10020102"_s}},
        {0, TAccountTable::Unverified, {u"10020102"_s}},
    };
    for (const Case& c : cases) {
        refresh(u"1"_s, c.verify);
        frame->pagecontrol1->SetActivePageIndex(c.table == TAccountTable::Verified ? 0 : 1);
        TDBGridEh* grid = frame->ItemsFrame(c.table)->DBGridEh1;
        grid->viewport()->repaint();
        const QImage shot = grid->grab().toImage();
        QStringList blue;
        for (int row = 1; row <= frame->DataSetOf(c.table)->RecordCount(); ++row) {
            const QRect cell = grid->CellRect(0, row);
            bool found = false;
            // Account text begins at least 31 pixels into the cell, so the search starts there.
            // One pixel of pure blue is enough to count the row as marked.
            for (int x = cell.left() + 31; x < cell.right() && !found; ++x) {
                for (int y = cell.top(); y <= cell.bottom() && !found; ++y)
                    found = shot.pixelColor(x, y) == QColor(Qt::blue);
            }
            // Grid row 1 is the first entry of the tree text, hence the minus one. The expansion
            // marks are stripped to leave the bare code.
            if (found)
                blue << tree(c.table)[row - 1].remove(u'-').remove(u'+');
        }
        EXPECT_EQ(blue, c.blue) << c.verify << int(c.table);
    }
}

// --- The tree from the keyboard and from the grids' menus.

class KeyboardFrame : public SqliteFrame {
protected:
    TDBGridEh* grid() const { return frame->CrashAccountItems_wfh->DBGridEh1; }
    QString current() const { return frame->FDataSet_wfh->FieldByName(u"vc_code")->AsString(); }
    QString currentTitle() const { return grid()->Columns()[grid()->SelectedIndex()]->Title().Caption(); }
    // The index runs over hidden columns as well, so it must not be taken for a position on
    // screen. If no visible column has the title, the selection stays as it was.
    void selectColumn(const QString& title)
    {
        for (int i = 0; i < grid()->Columns().Count(); ++i) {
            if (grid()->Columns()[i]->Visible() && grid()->Columns()[i]->Title().Caption() == title)
                grid()->SetSelectedIndex(i);
        }
    }
    void focusGrid()
    {
        // The page has to be showing and the window active before the grid can take the keyboard
        // focus.
        frame->pagecontrol1->SetActivePageIndex(1);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid()->setFocus();
    }
};

TEST_F(KeyboardFrame, KeysMoveAlongTheTreeAndOpenAndCloseIt)
{
    refresh(u"1"_s);
    focusGrid();
    const QStringList start = tree();
    struct Case {
        const char* name;
        QString from;
        QString column;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString current;
        QString currentColumn;
        QStringList after; // empty: unchanged
    };
    const QString account = u"科目"_s;
    const QString available = u"可用头寸"_s;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    // Left and Right work the tree in the account column; in a switch column Right just moves to
    // the next column. The keypad plus is tried from a switch column and still expands, and Home
    // and End change the row but keep the column.
    const std::vector<Case> cases{
        {"right expands a collapsed account",
         u"10020101"_s,
         account,
         Qt::Key_Right,
         {},
         u"10020101"_s,
         account,
         {u"1002-"_s, u"100201-"_s, u"10020101-"_s, u"1002010101+"_s, u"10020102"_s, Hostile + u"+",
          u"1021-"_s, u"102101"_s}},
        {"right on an expanded account goes to its first child",
         u"100201"_s,
         account,
         Qt::Key_Right,
         {},
         u"10020101"_s,
         account,
         {}},
        {"right on a leaf stays", u"10020102"_s, account, Qt::Key_Right, {}, u"10020102"_s, account, {}},
        {"left collapses an expanded account",
         u"100201"_s,
         account,
         Qt::Key_Left,
         {},
         u"100201"_s,
         account,
         {u"1002-"_s, u"100201+"_s, u"1021-"_s, u"102101"_s}},
        {"left on a collapsed account goes to its parent",
         Hostile,
         account,
         Qt::Key_Left,
         {},
         u"100201"_s,
         account,
         {}},
        {"left on a leaf goes to its parent", u"102101"_s, account, Qt::Key_Left, {}, u"1021"_s, account, {}},
        {"right in a switch column moves the column",
         u"10020101"_s,
         available,
         Qt::Key_Right,
         {},
         u"10020101"_s,
         u"显示"_s,
         {}},
        {"keypad plus expands",
         Hostile,
         available,
         Qt::Key_Plus,
         keypad,
         Hostile,
         available,
         {u"1002-"_s, u"100201-"_s, u"10020101+"_s, u"10020102"_s, Hostile + u"-", Hostile + u"01",
          u"1021-"_s, u"102101"_s}},
        {"keypad minus collapses",
         u"1002"_s,
         account,
         Qt::Key_Minus,
         keypad,
         u"1002"_s,
         account,
         {u"1002+"_s, u"1021-"_s, u"102101"_s}},
        {"keypad star expands the whole branch",
         u"1002"_s,
         account,
         Qt::Key_Asterisk,
         keypad,
         u"1002"_s,
         account,
         {u"1002-"_s, u"100201-"_s, u"10020101-"_s, u"1002010101-"_s, u"100201010101"_s, u"10020102"_s,
          Hostile + u"-", Hostile + u"01", u"1021-"_s, u"102101"_s}},
        {"home goes to the first row", u"102101"_s, available, Qt::Key_Home, {}, u"1002"_s, available, {}},
        {"end goes to the last row", u"100201"_s, account, Qt::Key_End, {}, u"102101"_s, account, {}},
    };
    for (const Case& c : cases) {
        // Puts the tree back to its starting shape after the previous case. The argument counts
        // levels from 1, so 3 shows levels 0 to 2. This comes before moveTo(), which needs the
        // starting account to be visible.
        frame->expandToLevel(TAccountTable::Unverified, 3);
        ASSERT_EQ(tree(), start) << c.name;
        moveTo(c.from);
        selectColumn(c.column);
        QTest::keyClick(grid(), Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(current(), c.current) << c.name;
        EXPECT_EQ(currentTitle(), c.currentColumn) << c.name;
        EXPECT_EQ(tree(), c.after.isEmpty() ? start : c.after) << c.name;
    }
}

TEST_F(KeyboardFrame, ExpandingTheLastRowInViewBringsItsChildrenIntoView)
{
    refresh(u"1"_s);
    focusGrid();
    window.resize(800, 150); // a few rows in view
    // Lets the grid take its smaller size before the scroll position is worked out from it.
    QCoreApplication::processEvents();
    moveTo(Hostile); // the fifth of seven rows
    const int row = frame->FDataSet_wfh->RecNo();
    // The cell and the viewport's geometry are both in the grid's coordinates. An empty rectangle
    // counts as out of view.
    auto inView = [this](int gridRow) {
        const QRect cell = grid()->CellRect(0, gridRow);
        return !cell.isEmpty() && grid()->viewport()->geometry().contains(cell);
    };
    // Model rows count from 0 and grid rows from 1, because grid row 0 is the title.
    grid()->scrollTo(grid()->model()->index(row - 1, 0), QAbstractItemView::PositionAtBottom);
    // These two checks make sure that Hostile is the last row fully in view; otherwise its child
    // could be visible without any scrolling and the test would prove nothing.
    ASSERT_TRUE(inView(row));
    ASSERT_FALSE(inView(row + 1)) << "the account is the last row in view";
    QTest::keyClick(grid(), Qt::Key_Right);
    EXPECT_EQ(current(), Hostile);
    EXPECT_TRUE(inView(row));
    EXPECT_TRUE(inView(row + 1)) << "its child is in view";
}

TEST_F(KeyboardFrame, AnotherAccountSetStartsAtTheFirstRow)
{
    refresh(u"1"_s);
    // Both tables stand on an account that exists in set 2 as well. A cursor restored by code
    // would find it there, so landing on row 1 shows that a change of set really starts afresh.
    moveTo(u"10020101"_s);
    moveTo(u"10020101"_s, TAccountTable::Verified);
    refresh(u"2"_s); // set 2 holds 10020101 too
    for (const TAccountTable table : {TAccountTable::Verified, TAccountTable::Unverified}) {
        EXPECT_EQ(frame->DataSetOf(table)->RecNo(), 1);
        EXPECT_EQ(frame->ItemsFrame(table)->DBGridEh1->verticalScrollBar()->value(), 0);
    }
    moveTo(u"10020101"_s);
    refresh(u"2"_s); // the same set again: the current account stays
    EXPECT_EQ(current(), u"10020101"_s);
}

TEST_F(KeyboardFrame, TabsSwitchFromTheKeyboardAndTheFocusFrameShows)
{
    refresh(u"1"_s);
    focusGrid();
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    // The cases build on one another, starting from page 1. With two pages, Ctrl+Tab wraps round
    // from 1 to 0, and the last case wraps back from 0 to 1, which leaves the unverified grid
    // focused for the drawing check below.
    const std::vector<Case> cases{{Qt::Key_Tab, Qt::ControlModifier, 0},
                                  {Qt::Key_PageDown, Qt::ControlModifier, 1},
                                  {Qt::Key_PageUp, Qt::ControlModifier, 0},
                                  {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1}};
    for (const Case& c : cases) {
        // Sent to whichever widget has the focus, as real typing would be, so a switch that loses
        // the focus also spoils the next case.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(frame->pagecontrol1->ActivePageIndex(), c.page) << c.key;
        EXPECT_EQ(
            QApplication::focusWidget(),
            frame->ItemsFrame(c.page == 0 ? TAccountTable::Verified : TAccountTable::Unverified)->DBGridEh1)
            << c.key;
    }
    // The current cell, and only it, has the dotted frame: its top edge holds dots of two colours.
    moveTo(u"1021"_s);
    selectColumn(u"可用头寸"_s);
    grid()->viewport()->repaint();
    const QImage shot = grid()->grab().toImage();
    // Counts the distinct colours along a cell's top edge, without its first and last pixel. A
    // dotted frame gives two or more, a plain edge gives one.
    auto edgeColours = [&](const QRect& cell) {
        QSet<QRgb> colours;
        for (int x = cell.left() + 1; x < cell.right(); ++x)
            colours.insert(shot.pixel(x, cell.top()));
        return colours.size();
    };
    const int row = frame->FDataSet_wfh->RecNo();
    EXPECT_GE(edgeColours(grid()->CellRect(2, row)), 2) << "the focused cell";
    EXPECT_EQ(edgeColours(grid()->CellRect(4, row)), 1) << "a cell beside it";
}

// The items of the grids' menus, found and clicked in the menu on screen.
class MenuFrame : public KeyboardFrame {
protected:
    // Opens the unverified grid's menu with a context menu event, as a right click would, and
    // waits until it shows, since the callers click by position. The wait is an EXPECT because
    // GoogleTest's fatal assertions cannot be used in a function that returns a value.
    QMenu* openMenu()
    {
        const QPoint at = grid()->viewport()->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid()->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid()->viewport(), &event);
        QMenu* menu = frame->CrashAccountItems_wfh->PopupMenu1->QtMenu();
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
        return menu;
    }
    // Compares the whole text and returns the first match. On a miss it records a failure and
    // returns null, which callers have to check before using the action.
    static QAction* actionOf(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        ADD_FAILURE() << "no menu item " << text.toStdString();
        return nullptr;
    }
    // Clicks the middle of the item's rectangle instead of triggering the action, so the item must
    // really be reachable on screen.
    static void click(QMenu* menu, QAction* action)
    {
        ASSERT_NE(action, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
};

TEST_F(MenuFrame, ExpandAllCollapseAllAndLevelsFromTheMenu)
{
    refresh(u"1"_s);
    focusGrid();
    moveTo(u"10020102"_s);
    const QStringList all{u"1002-"_s,    u"100201-"_s,   u"10020101-"_s,  u"1002010101-"_s, u"100201010101"_s,
                          u"10020102"_s, Hostile + u"-", Hostile + u"01", u"1021-"_s,       u"102101"_s};
    QMenu* menu = openMenu();
    click(menu, actionOf(menu, u"全部展开"_s));
    EXPECT_EQ(tree(), all);
    EXPECT_EQ(current(), u"10020102"_s);

    menu = openMenu();
    click(menu, actionOf(menu, u"全部折叠"_s));
    // The current account, 10020102, is hidden by this. The cursor climbs past 100201, which is
    // hidden too, and stops at 1002.
    EXPECT_EQ(tree(), (QStringList{u"1002+"_s, u"1021+"_s}));
    EXPECT_EQ(current(), u"1002"_s) << "the nearest shown ancestor";

    struct Case {
        int level;
        QStringList after;
    };
    // The menu counts levels from 1 while the data counts from 0. Level 2 therefore shows 1002 and
    // 100201 with the latter collapsed, level 5 reaches 100201010101 and equals the full tree, and
    // level 1 leaves the two roots.
    const std::vector<Case> cases{
        {2, {u"1002-"_s, u"100201+"_s, u"1021-"_s, u"102101"_s}},
        {4,
         {u"1002-"_s, u"100201-"_s, u"10020101-"_s, u"1002010101+"_s, u"10020102"_s, Hostile + u"-",
          Hostile + u"01", u"1021-"_s, u"102101"_s}},
        {5, all},
        {1, {u"1002+"_s, u"1021+"_s}},
    };
    for (const Case& c : cases) {
        menu = openMenu();
        QAction* toLevel = actionOf(menu, u"展开到"_s);
        ASSERT_NE(toLevel, nullptr);
        click(menu, toLevel);
        // The submenu opens after the click on its parent item, so it has to be waited for before
        // an item in it can be clicked.
        QMenu* levels = toLevel->menu();
        ASSERT_TRUE(QTest::qWaitFor([&] { return levels->isVisible(); })) << c.level;
        click(levels, actionOf(levels, u"第%1级科目"_s.arg(c.level)));
        EXPECT_EQ(tree(), c.after) << c.level;
        // Closes the menu so that the wait in openMenu() is met by a newly opened menu in the next
        // case, not by this one.
        menu->hide();
    }
}

TEST_F(MenuFrame, TheMenuStartsWithAnItemAndDrawsSeparatorsAsLines)
{
    refresh(u"1"_s);
    focusGrid();
    QMenu* menu = openMenu();
    QStringList shown; // the entries that take room, "-" for a line
    for (QAction* action : menu->actions()) {
        // Actions that take no room in the menu have an empty rectangle and are skipped, so the
        // checks on the first and last entry are about what the user sees.
        if (!menu->actionGeometry(action).isEmpty())
            shown << (action->isSeparator() ? u"-"_s : action->text());
        if (action->isSeparator()) {
            EXPECT_TRUE(action->text().isEmpty()) << "a labelled separator is drawn as an item";
        }
    }
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_NE(shown.front(), u"-"_s) << shown.join(u' ').toStdString();
    EXPECT_NE(shown.back(), u"-"_s) << shown.join(u' ').toStdString();
    EXPECT_TRUE(shown.contains(u"-"_s)) << "the tree's own items are set apart";
    menu->hide();
}

// --- The demo database, as a person first sees it.

class DemoFrame : public FrameTest {
protected:
    void SetUp() override
    {
        {
            // The inner scope closes the filling connection before the service opens its own.
            Database db(database.location());
            credentials = fillDemoDatabase(db, database.folder() + u"/operators.txt"_s, 1000);
        }
        service = std::make_unique<SqlBusinessService>(std::make_unique<Database>(database.location()));
        QString error;
        // The password comes from the credentials that filling the database returned, and this
        // relies on maker being the first operator in that list.
        ASSERT_TRUE(service->login(u"maker"_s, credentials.operators.front().password, error));
        registerBusinessService(service.get());
        create();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { registerBusinessService(nullptr); }

    TestDatabase database{TestBackend::Sqlite};
    DemoCredentials credentials;
    std::unique_ptr<SqlBusinessService> service;
    Screenshots screenshots;
};

// Renders the frame to account_settings_demo.png in the test's temporary folder (kept when the
// test fails).
TEST_F(DemoFrame, TheFirstTabShowsTheChartDownToLevelTwo)
{
    refresh(u"101"_s);
    QCoreApplication::processEvents();
    const QImage shot = window.grab().toImage();
    screenshots.save(shot, u"account_settings_demo.png"_s);
    expectDrawn(shot, window,
                {frame->pagecontrol1->tabBar(), frame->CrashAccountItems_yfh->DBGridEh1->viewport()});

    QSet<QRgb> colours;
    // Samples every second pixel both ways, which is plenty to tell a drawn window from a blank
    // one.
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2)
            colours.insert(shot.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 20) << "a blank picture";

    EXPECT_EQ(frame->pagecontrol1->ActivePageIndex(), 0);
    TDBGridEh* grid = frame->CrashAccountItems_yfh->DBGridEh1;
    EXPECT_TRUE(grid->isVisible());
    EXPECT_FALSE(frame->CrashAccountItems_wfh->DBGridEh1->isVisible());

    // The clone has its own position, so counting does not move the frame's cursor. It also takes
    // in the accounts that the tree hides, which the comparison with upperLevels depends on.
    const RecordsetPtr all = frame->FDataSet_yfh->Recordset()->clone(true);
    const int level = all->requireField(u"L_Level");
    int upperLevels = 0;
    for (all->moveFirst(); !all->eof(); all->moveNext())
        upperLevels += all->value(level).toInt() <= 2 ? 1 : 0;
    EXPECT_GT(all->recordCount(), upperLevels) << "the demo chart has deeper levels to hide";
    EXPECT_EQ(frame->FDataSet_yfh->RecordCount(), upperLevels);
    // Each level is drawn one step further right: the ink of a row's account cell starts at its
    // expander box or glyph.
    const QImage gridShot = grid->grab().toImage();
    // Takes the background colour from near the right end of the cell and returns the first
    // column, counted from the cell's left edge, that holds any other colour. A row without ink
    // gives -1.
    auto inkStart = [&](int row) {
        const QRect cell = grid->CellRect(0, row);
        const QRgb background = gridShot.pixel(cell.right() - 2, cell.center().y());
        for (int x = cell.left() + 1; x < cell.right(); ++x) {
            for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
                if (gridShot.pixel(x, y) != background)
                    return x - cell.left();
            }
        }
        return -1;
    };
    const RecordsetPtr& shown = frame->FDataSet_yfh->Recordset();
    // The indents below mean something just when the first three rows step down through levels 0,
    // 1 and 2.
    ASSERT_EQ((QList<int>{shown->valueAt(1, level).toInt(), shown->valueAt(2, level).toInt(),
                          shown->valueAt(3, level).toInt()}),
              (QList<int>{0, 1, 2}));
    EXPECT_EQ(inkStart(2) - inkStart(1), 16);
    EXPECT_EQ(inkStart(3) - inkStart(2), 16);

    // The underscore of "code_name" sits below the baseline: it must not be cut off at the real
    // row height, where the Chinese name's fallback font makes the line taller than the cell.
    // Row 2 is 100201 at level 1, its text starting 31 + 16 pixels in.
    const QFontMetrics metrics(grid->font());
    const QRect cell = grid->CellRect(0, 2);
    const int underscoreLeft = cell.left() + 31 + 16 + metrics.horizontalAdvance(u"100201"_s);
    const QRgb background = gridShot.pixel(cell.right() - 2, cell.center().y());
    int inked = 0;
    // Stops one pixel short of the underscore's full width, so that ink from the following
    // character is not counted.
    for (int x = underscoreLeft; x < underscoreLeft + metrics.horizontalAdvance(u'_') - 1; ++x) {
        for (int y = cell.top(); y < cell.bottom(); ++y)
            inked += gridShot.pixel(x, y) != background ? 1 : 0;
    }
    EXPECT_GT(inked, 2) << "row height " << cell.height() << ", font height " << metrics.height();
}

} // namespace
