// Clicks on the switches of the account-settings frame, and verifying and rejecting, against the
// scripted service: the exact calls, their parameter texts, the gates and the failure boxes.
#include "AccountFrameSupport.h"
#include "ContextCallbackScript.h"
#include "ModuleTestSupport.h"
#include "grid/TDBGridEh.h"
#include "qefaLib/BusinessService.h"
#include "ui/TAction.h"

#include <QWidget>

using namespace Qt::StringLiterals;

// GoogleTest finds PrintTo through the namespace of its argument's type, so this stands in the
// global namespace beside QStringList and not in the unnamed one below.
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << "{\n  " << texts.join(u"\n  ").toStdString() << "\n}";
}

namespace {

using namespace accountframe;

const QString List = u"qeZEPLO_PLUS_CashAccount_List"_s;
const QString Same = u"qeZEPLO_PLUS_CashAccount_is_no_same"_s;
const QString Editor = u"qeZEPLO_PLUS_CashAccount_changed_userid"_s;
const QString Add = u"qeZEPLO_PLUS_CashAccount_Add"_s;
const QString Del = u"qeZEPLO_PLUS_CashAccount_Del"_s;
const QString Edt = u"qeZEPLO_PLUS_CashAccount_Edt"_s;
const QString Verify = u"qeZEPLO_PLUS_CashAccount_Verify"_s;
const QString Available = u"可用头寸"_s;
const QString Shown = u"显示"_s;
const QString Account = u"科目"_s;
// Holds four characters that an XML attribute value has to escape. The raw form is the code in the
// row and the key for finding it; the escaped form belongs in the expected parameter text.
const QString Hostile = u"B'&<\""_s;

constexpr TAccountTable Verified = TAccountTable::Verified;
constexpr TAccountTable Unverified = TAccountTable::Unverified;

// One account per pair of switch values, named after it ("A21": XZ 2, XS 1), and a code that
// XML must escape.
QString accounts()
{
    std::vector<std::vector<Variant>> rows;
    for (const QString& pair : {u"00"_s, u"10"_s, u"11"_s, u"01"_s, u"21"_s, u"02"_s}) {
        const QString code = u"A"_s + pair;
        // The last two columns are the switches as text: "21" gives left(1) = "2" for XZ and
        // mid(1) = "1" for XS.
        rows.push_back({code, QString(u"科目"_s + code), u""_s, 0, 1, 1, pair.left(1), pair.mid(1)});
    }
    rows.push_back({Hostile, u"特殊"_s, u""_s, 0, 1, 1, u"0"_s, u"0"_s});
    return accountsText(rows);
}

QString listCall(const char* flag)
{
    // The result has the form that calls() produces and is compared as exact text: here vc_fhbz
    // has no spaces around its equals sign, in verifyCall and changeCall it has.
    return List + uR"(|<Param FundID="1" vc_fhbz="%1"/>)"_s.arg(QString::fromLatin1(flag));
}
const QString SameCall = Same + uR"(|<Param FundID="1"/>)"_s;
const QString EditorCall = Editor + uR"(|<Param FundID="1"/>)"_s;

QString verifyCall(const char* flag)
{
    return Verify + uR"(|<Param FundID="1" vc_fhbz = "%1"/>)"_s.arg(QString::fromLatin1(flag));
}

QString changeCall(const QString& method, const QString& escapedCode, const char* type, TAccountTable table)
{
    return method + uR"(|<Param FundID="1" code="%1" jllx="%2" vc_fhbz = "%3"/>)"_s.arg(
                        escapedCode, QString::fromLatin1(type), table == Verified ? u"1"_s : u"0"_s);
}

// Shows the frame in a real window against scripted answers. A test calls load() to set the
// context and fetch the rows, acts on the frame, and then compares calls(), changes() or
// shownBoxes(). The list answer is fixed text, so a change sent by a click doesn't alter it, and
// the next load() starts from the same switch values.
class EditingFrame : public testing::Test {
protected:
    EditingFrame()
    {
        service.answer(List, accounts());
        service.answer(Same, oneValue("CC", AdoType::Integer, {1}));
        // An empty value list stands for nobody holding pending edits; a number in it is the
        // operator who does.
        service.answer(Editor, oneValue("vc_llr", AdoType::Integer, {}));
        for (const QString& method : {Add, Del, Edt, Verify})
            service.answer(method, QString());
        window.resize(800, 500);
        frame = static_cast<TFramZEPLO_PLUS_List*>(
            SHOW_ZEPLO_PLUS_LIST(&window, 0, &ContextCallbackScript::callback, script.userData()));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        setCurrentUserID(7);
    }
    // The user id is kept outside the fixture, so it is put back to 0 for whichever test runs
    // next.
    ~EditingFrame() override { setCurrentUserID(0); }

    // A verify of 1 puts verification in force, which closes the verified grid to clicks; 0 turns
    // it off. The default grant of 1 permits changes.
    void load(int verify, int grant = 1)
    {
        script.answer(true, context(u"1"_s, verify, grant));
        frame->RefreshData();
        // The refresh makes calls of its own; dropping them leaves the record to what the test
        // does next. Recorded boxes are not dropped.
        service.clearCalls();
    }
    // Every call since the last load, "method|parameter text".
    QStringList calls() const
    {
        QStringList lines;
        for (const ScriptedBusinessService::Call& call : service.calls())
            lines << call.method + u'|' + call.paramXml;
        return lines;
    }
    // Only the changes and the verification calls.
    QStringList changes() const
    {
        QStringList lines = calls();
        // The bar at the end of each prefix makes the whole method name count, so a longer name
        // with the same beginning is dropped. The remaining lines keep their call order.
        lines.removeIf([](const QString& line) {
            return !line.startsWith(u"qeZEPLO_PLUS_CashAccount_Add|") &&
                   !line.startsWith(u"qeZEPLO_PLUS_CashAccount_Del|") &&
                   !line.startsWith(u"qeZEPLO_PLUS_CashAccount_Edt|") &&
                   !line.startsWith(u"qeZEPLO_PLUS_CashAccount_Verify|");
        });
        return lines;
    }
    // Covers the boxes since the fixture was built, not since the last load(), so tests that loop
    // over failing cases skip those counted before. Icons other than Critical come out as "other".
    QStringList shownBoxes() const
    {
        QStringList lines;
        for (const MessageBoxRecorder::Shown& box : boxes.shown())
            lines << u"%1|%2|%3"_s.arg(box.caption, box.text,
                                       box.icon == QMessageBox::Critical ? u"stop"_s : u"other"_s);
        return lines;
    }

    // Members are destroyed from the last to the first: the window goes while the script, whose
    // user data the frame was given, the service and the box recorder still exist.
    MessageBoxRecorder boxes;
    ScriptedBusinessService service;
    ContextCallbackScript script;
    QWidget window;
    TFramZEPLO_PLUS_List* frame = nullptr;
};

// Both columns' rules for every pair of switch values, in each grid: the unverified one under
// verification, the verified one with verification off, where each click ends with the call that
// makes the unverified table equal again.
TEST_F(EditingFrame, EachSwitchClickSendsTheChangeItsValuesCallFor)
{
    struct Case {
        QString column;
        QString code;
        QString method; // empty: no change call
        const char* type;
    };
    // Available flips the first switch: from A10 that leaves nothing on and is a Del, from A11 it
    // leaves the second on and is an Edt to type 2, from A01 it turns the first on and is an Edt
    // to type 1. With a 2 in either switch the Edt goes out with an empty type. Shown acts on A00
    // and A01 and sends no change for the other four pairs.
    const Case cases[] = {
        {Available, u"A00"_s, Add, "1"}, {Available, u"A10"_s, Del, "1"}, {Available, u"A11"_s, Edt, "2"},
        {Available, u"A01"_s, Edt, "1"}, {Available, u"A21"_s, Edt, ""},  {Available, u"A02"_s, Edt, ""},
        {Shown, u"A00"_s, Add, "2"},     {Shown, u"A01"_s, Del, "2"},     {Shown, u"A10"_s, {}, ""},
        {Shown, u"A11"_s, {}, ""},       {Shown, u"A21"_s, {}, ""},       {Shown, u"A02"_s, {}, ""},
        {Available, Hostile, Add, "1"},
    };
    for (const TAccountTable table : {Unverified, Verified}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((table == Verified ? "verified " : "unverified ") + c.column.toStdString() + ' ' +
                         c.code.toStdString());
            load(table == Verified ? 0 : 1);
            clickCell(*frame, table, c.code, c.column);
            QStringList expected;
            if (!c.method.isEmpty()) {
                const QString code = c.code == Hostile ? u"B&apos;&amp;&lt;&quot;"_s : c.code;
                expected << changeCall(c.method, code, c.type, table);
            }
            // Goes out even when the click changes nothing: for Shown on A10 in the verified grid
            // this is the one line expected from changes().
            if (table == Verified)
                expected << verifyCall("0");
            EXPECT_EQ(changes(), expected);
        }
    }
    EXPECT_EQ(shownBoxes(), QStringList());
}

// The whole conversation of a click: the gate of the unverified grid asked before each column's
// rule and once at the end, the reload of the changed table only.
TEST_F(EditingFrame, AClickMakesTheseCallsInThisOrder)
{
    struct Case {
        const char* name;
        TAccountTable table;
        QString column;
        QStringList calls;
    };
    // For Available the change and its reload come between the first and the second EditorCall.
    // The verified grid doesn't ask for the editor, and a click on its account cell makes no call,
    // not even the verifyCall that ends a click on its switches.
    const Case cases[] = {
        {"available on, unverified",
         Unverified,
         Available,
         {EditorCall, changeCall(Add, u"A00"_s, "1", Unverified), listCall("0"), SameCall, EditorCall,
          EditorCall}},
        {"shown on, verified",
         Verified,
         Shown,
         {changeCall(Add, u"A00"_s, "2", Verified), listCall("1"), SameCall, verifyCall("0")}},
        {"the account cell, unverified", Unverified, Account, {EditorCall, EditorCall, EditorCall}},
        {"the account cell, verified", Verified, Account, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.table == Verified ? 0 : 1);
        clickCell(*frame, c.table, u"A00"_s, c.column);
        EXPECT_EQ(calls(), c.calls);
    }
}

// Space on a switch cell is a click on its box: the same gates, calls and order; elsewhere it
// makes no call.
TEST_F(EditingFrame, SpaceOnASwitchCellMakesTheCallsOfAClick)
{
    struct Case {
        const char* name;
        TAccountTable table;
        QString column;
        QString code;
        int grant;
        bool clickCalls; // whether the click makes a change call at all
    };
    const Case cases[] = {
        {"available, unverified", Unverified, Available, u"A00"_s, 1, true},
        {"shown, unverified", Unverified, Shown, u"A01"_s, 1, true},
        {"available, verified", Verified, Available, u"A11"_s, 1, true},
        {"shown on an account in the position, verified", Verified, Shown, u"A10"_s, 1, false},
        {"without the right to change", Unverified, Available, u"A00"_s, 0, false},
    };
    // The fatal assertion inside needs a function returning void and leaves just the lambda: if
    // the account is missing, the key isn't sent and the test goes on to its comparison.
    auto pressSpace = [this](TAccountTable table, const QString& code, const QString& column) {
        frame->pagecontrol1->SetActivePageIndex(table == Verified ? 0 : 1);
        TDBGridEh* grid = frame->ItemsFrame(table)->DBGridEh1;
        ASSERT_TRUE(frame->DataSetOf(table)->Locate(u"vc_code"_s, code, {}));
        for (int i = 0; i < grid->Columns().Count(); ++i) {
            if (grid->Columns()[i]->Visible() && grid->Columns()[i]->Title().Caption() == column)
                grid->SetSelectedIndex(i);
        }
        QTest::keyClick(grid, Qt::Key_Space);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.table == Verified ? 0 : 1, c.grant);
        clickCell(*frame, c.table, c.code, c.column);
        const QStringList clicked = calls();
        // Makes sure the click did what the case says before the key is compared with it;
        // otherwise two empty call lists would also agree. A lone verifyCall("0") counts as no
        // change.
        EXPECT_EQ(changes().isEmpty() || changes() == QStringList{verifyCall("0")}, !c.clickCalls);
        load(c.table == Verified ? 0 : 1, c.grant);
        pressSpace(c.table, c.code, c.column);
        EXPECT_EQ(calls(), clicked);
    }
    load(1);
    pressSpace(Unverified, u"A00"_s, Account);
    EXPECT_EQ(changes(), QStringList()) << "space on the account cell";
}

TEST_F(EditingFrame, RefusedClicksMakeNoChangeAndShowNothing)
{
    struct Case {
        const char* name;
        int grant;
        int verify;
        int editor; // who holds pending edits, 0 for nobody; the operator is 7
        TAccountTable table;
        bool changes;
        bool asksEditor;
    };
    // The grant 4 | 8 is 12 and lacks the bit of value 1, so the click is refused without asking
    // for the editor. In the last two cases the question is asked: the answer 8 refuses the click,
    // and 7, the operator's own number, lets the change out.
    const Case cases[] = {
        {"no right, unverified", 4 | 8, 1, 0, Unverified, false, false},
        {"no right, verified, verification off", 4 | 8, 0, 0, Verified, false, false},
        {"verification in force, verified", 1, 1, 0, Verified, false, false},
        {"another operator's pending edits", 1, 1, 8, Unverified, false, true},
        {"the operator's own pending edits", 1, 1, 7, Unverified, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.answer(Editor, c.editor == 0 ? oneValue("vc_llr", AdoType::Integer, {})
                                             : oneValue("vc_llr", AdoType::Integer, {c.editor}));
        for (const QString& column : {Available, Shown}) {
            load(c.verify, c.grant);
            clickCell(*frame, c.table, u"A00"_s, column);
            EXPECT_EQ(!changes().isEmpty(), c.changes) << changes().join(u'\n').toStdString();
            EXPECT_EQ(!service.callsOf(Editor).empty(), c.asksEditor);
        }
    }
    EXPECT_EQ(shownBoxes(), QStringList());
}

// A failed call is shown under its caption with the stop icon, also without a text, and reloads
// nothing; the steps after it still run.
TEST_F(EditingFrame, FailedCallsAreShownAndReloadNothing)
{
    struct Case {
        const char* name;
        TAccountTable table;
        QString column;
        QString code;
        QString failing;
        QString errorText;
        QStringList boxes;
        QStringList calls;
    };
    // The place of the failing call follows the column: Available's change comes after the first
    // EditorCall, Shown's after the second. In the last case Shown needs no change on A11, so the
    // failing verifyCall stands alone.
    const Case cases[] = {
        {"add with a text",
         Unverified,
         Available,
         u"A00"_s,
         Add,
         u"当前账套的未复核表已经有操作员修改"_s,
         {u"增加银行头寸表科目条目|当前账套的未复核表已经有操作员修改|stop"_s},
         {EditorCall, changeCall(Add, u"A00"_s, "1", Unverified), EditorCall, EditorCall}},
        {"add without a text",
         Unverified,
         Shown,
         u"A00"_s,
         Add,
         QString(),
         {u"增加银行头寸表科目条目||stop"_s},
         {EditorCall, EditorCall, changeCall(Add, u"A00"_s, "2", Unverified), EditorCall}},
        {"delete",
         Unverified,
         Shown,
         u"A01"_s,
         Del,
         u"已被修改"_s,
         {u"删除银行头寸表科目条目|已被修改|stop"_s},
         {EditorCall, EditorCall, changeCall(Del, u"A01"_s, "2", Unverified), EditorCall}},
        {"change with no record type",
         Unverified,
         Available,
         u"A21"_s,
         Edt,
         u"记录类型为空"_s,
         {u"修改银行头寸表科目条目|记录类型为空|stop"_s},
         {EditorCall, changeCall(Edt, u"A21"_s, "", Unverified), EditorCall, EditorCall}},
        {"verified change, the re-synchronisation still goes out",
         Verified,
         Available,
         u"A11"_s,
         Edt,
         QString(),
         {u"修改银行头寸表科目条目||stop"_s},
         {changeCall(Edt, u"A11"_s, "2", Verified), verifyCall("0")}},
        {"the re-synchronisation",
         Verified,
         Shown,
         u"A11"_s,
         Verify,
         u"同步失败"_s,
         {u"更新银行头寸表科目表|同步失败|stop"_s},
         {verifyCall("0")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.table == Verified ? 0 : 1);
        service.fail(c.failing, c.errorText);
        // The recorder still holds the boxes of earlier cases; the count taken here cuts them off.
        const std::size_t before = boxes.shown().size();
        clickCell(*frame, c.table, c.code, c.column);
        EXPECT_EQ(shownBoxes().mid(qsizetype(before)), c.boxes);
        EXPECT_EQ(calls(), c.calls);
        // Puts the success answer back, so the failure ends with its case.
        service.answer(c.failing, QString());
    }
}

// Verify sends verifyCall("1") and reloads the verified table first; reject sends verifyCall("0")
// and reloads the unverified one first. Unlike a failed change from a cell, a failed call here
// still reloads both tables, with the box shown in addition. One EditorCall closes the sequence
// either way.
TEST_F(EditingFrame, VerifyAndRejectReloadBothTablesInTheirOrder)
{
    struct Case {
        const char* name;
        TAction* TFramZEPLO_PLUS_List::*action;
        bool fails;
        QStringList calls;
        QStringList boxes;
    };
    const QStringList verified{listCall("1"), SameCall};
    const QStringList unverified{listCall("0"), SameCall};
    const Case cases[] = {
        {"verify",
         &TFramZEPLO_PLUS_List::acVerify,
         false,
         QStringList{verifyCall("1")} + verified + unverified + QStringList{EditorCall},
         {}},
        {"reject",
         &TFramZEPLO_PLUS_List::acUndo,
         false,
         QStringList{verifyCall("0")} + unverified + verified + QStringList{EditorCall},
         {}},
        {"failed verify",
         &TFramZEPLO_PLUS_List::acVerify,
         true,
         QStringList{verifyCall("1")} + verified + unverified + QStringList{EditorCall},
         {u"更新银行头寸表科目表||stop"_s}},
        {"failed reject",
         &TFramZEPLO_PLUS_List::acUndo,
         true,
         QStringList{verifyCall("0")} + unverified + verified + QStringList{EditorCall},
         {u"更新银行头寸表科目表||stop"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(1);
        if (c.fails)
            service.fail(Verify, QString());
        else
            service.answer(Verify, QString());
        const std::size_t before = boxes.shown().size();
        TAction* action = frame->*c.action;
        action->SetEnabled(true); // as the creator does while the action may run
        // Execute() returns true for the failing cases as well: the failure reaches the operator
        // as a box, not through this result.
        EXPECT_TRUE(action->Execute());
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(shownBoxes().mid(qsizetype(before)), c.boxes);
    }
}

} // namespace
