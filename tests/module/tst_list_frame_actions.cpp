/*
 * Drives a list frame through its menu, keys, double clicks and actions, and checks what the
 * attached handlers receive and what the list shows afterwards. A test loads rows through the
 * fixture, attaches handlers and then acts; the handlers write into calls, next holds the rows the
 * following reload brings, and refreshes counts loads, the first one included. Parameterised
 * suites cover the enabled state, the node events, adding, double clicks and verification. Tests
 * that send input to widgets call show() first, while those that run an action's handler directly
 * do without it.
 */
#include "ContextCallbackScript.h"
#include "ListFrameFixture.h"
#include "ModuleTestSupport.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "core/Exception.h"
#include "core/HandlerErrors.h"
#include "data/TDataSource.h"
#include "tests/support/MouseInput.h"
#include "tests/support/ScriptedBusinessService.h"
#include "ui/TAction.h"
#include "ui/TActionList.h"
#include "ui/TButton.h"
#include "ui/TForm.h"
#include "ui/TMenuItem.h"
#include "ui/TPopupMenu.h"
#include "ui/TToolBar.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace fixture;

namespace {

// A list frame keyed by vc_code whose node events write down what they were handed.
class ActionsTest : public ListFrameTest {
protected:
    // With this look field the node events hand over the vc_code of the current row, such as C.
    ActionsTest() { frame->SetLookField(u"vc_code"_s); }
    // A test may end with the menu still open. A Qt popup takes mouse and keyboard input while it
    // is open, so it is closed before the next test.
    ~ActionsTest() override { frame->PopupMenu1->QtMenu()->close(); }

    // An event that records "name:id" and answers `answer`.
    TEditNodeEvent recorder(const QString& name, bool answer = true)
    {
        // Name and answer are copied into the handler, but calls is reached through this, so the
        // handler must not be run after the test object is gone.
        return [this, name, answer](const Variant& node) {
            calls.append(name + u':' + node.toString());
            return answer;
        };
    }

    TDBGridEh* grid() const { return frame->DBGridEh1; }
    // The grid column of a field.
    int columnOf(const QString& field) const
    {
        // Column indexes leave out the indicator at the left of the grid while cell coordinates
        // count it; the offset turns one into the other. The field must have a column.
        return grid()->Columns().FindByFieldName(field)->Index() + grid()->IndicatorOffset();
    }

    // The menu event a right click on the cells brings, as a user opens the grid's menu.
    void openMenu()
    {
        // The cells are drawn on the viewport, so the menu event goes there and not to the grid
        // itself. sendEvent returns after delivery, so the menu has to be up right after it.
        QWidget* cells = grid()->viewport();
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10), cells->mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(cells, &click);
        ASSERT_TRUE(frame->PopupMenu1->QtMenu()->isVisible());
    }
    void clickMenuItem(const TMenuItem* item)
    {
        // Clicks the middle of the item's own rectangle in the menu, so openMenu has to come
        // first.
        QMenu* menu = frame->PopupMenu1->QtMenu();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item->QtAction()).center());
    }
    void doubleClickCell(int column, int row)
    {
        // CellRect is in grid coordinates, but the click has to land on the child widget under
        // that point, so the point is mapped to it. Row 0 is the title row; data start at row 1.
        const QPoint point = grid()->CellRect(column, row).center();
        QWidget* target = grid()->childAt(point);
        ASSERT_NE(target, nullptr);
        doubleClickAsAPerson(*target, target->mapFrom(grid(), point));
    }
    void pressKey(Qt::Key key)
    {
        // The window must be shown before this, as a hidden widget does not get the focus.
        grid()->setFocus();
        QTest::keyClick(grid(), key);
    }

    QStringList calls;
};

// --- Enabled state of view, edit, delete and find.

enum class Data { None, Closed, Empty, Rows };

struct EnabledCase {
    const char* name;
    Data data;
    bool handlers; // the actions keep their execute handlers
    bool enabled;  // what view, edit, delete and find then show
};

class EnabledState : public ActionsTest, public testing::WithParamInterface<EnabledCase> {};

TEST_P(EnabledState, FollowsTheDataAndTheHandlers)
{
    const EnabledCase& c = GetParam();
    show();
    // A closed dataset is loaded with rows first and closed afterwards, so it is the closing and
    // not a lack of rows that disables the items. With None the test loads nothing at all.
    if (c.data != Data::None)
        load(c.data == Data::Empty ? std::vector<KeyRow>() : fourRows());
    if (c.data == Data::Closed)
        dataSet.Close();
    if (!c.handlers) {
        for (TAction* action : {frame->acOpen, frame->acEdit, frame->acDel})
            action->OnExecute = nullptr;
        frame->SetFindEnabled(false);
    }

    openMenu();

    // Qt disables what it hides: the hidden view item shows its state through the item alone.
    for (const TMenuItem* item : {frame->NacOpen, frame->NacEdit, frame->NacDel, frame->NacFind})
        EXPECT_EQ(item->Enabled(), c.enabled) << item->objectName().toStdString();
    // Edit is visible, so its Qt action can be compared too. Add and refresh stay enabled in each
    // case, even without a dataset.
    EXPECT_EQ(frame->NacEdit->QtAction()->isEnabled(), c.enabled);
    EXPECT_TRUE(frame->NacAdd->QtAction()->isEnabled()) << "add needs no row";
    EXPECT_TRUE(frame->NacRefresh->QtAction()->isEnabled());
}

// Multi-selection adds its own rows here: an empty selection disables view, edit and delete
// while find stays enabled.
INSTANTIATE_TEST_SUITE_P(Cases, EnabledState,
                         testing::Values(EnabledCase{"no dataset", Data::None, true, false},
                                         EnabledCase{"closed dataset", Data::Closed, true, false},
                                         EnabledCase{"empty dataset", Data::Empty, true, false},
                                         EnabledCase{"rows", Data::Rows, true, true},
                                         EnabledCase{"rows without handlers", Data::Rows, false, false},
                                         EnabledCase{"empty without handlers", Data::Empty, false, false}),
                         [](const testing::TestParamInfo<EnabledCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // blanks are replaced. The case names therefore have to be free of
                             // punctuation and unique within their suite.
                             return QString::fromLatin1(info.param.name).replace(u' ', u'_').toStdString();
                         });

TEST_F(ActionsTest, FindEnabledOffDisablesFindAndOnEnablesItAgain)
{
    show();
    load(fourRows());
    // Off comes first, so the second pass proves the way back. The menu is closed at the end of
    // each pass because the next one opens it again and reads the state afresh.
    for (const bool enabled : {false, true}) {
        frame->SetFindEnabled(enabled);
        EXPECT_EQ(frame->FindEnabled(), enabled);
        openMenu();
        EXPECT_EQ(frame->NacFind->QtAction()->isEnabled(), enabled);
        frame->PopupMenu1->QtMenu()->close();
    }
}

// --- Node events.

struct NodeEventCase {
    const char* name;
    // Pointers to members let one test body serve the different actions and their setters; they
    // are applied to the frame when the test runs.
    TAction* TBaseListFrame::*action;
    void (TBaseListFrame::*setEvent)(TEditNodeEvent);
    bool answer;
    bool refreshes;
};

class NodeEvents : public ActionsTest, public testing::WithParamInterface<NodeEventCase> {};

TEST_P(NodeEvents, HandTheCurrentNodeAndRefreshOnTrue)
{
    const NodeEventCase& c = GetParam();
    load(fourRows());
    moveTo(u"C"_s);
    std::invoke(c.setEvent, frame, recorder(u"event"_s, c.answer));
    // The reload would bring the same rows in reverse order, so the order shown tells whether one
    // happened.
    next = rowsOf(fourRows(), u"DCBA"_s);
    const int before = refreshes;

    (frame->*c.action)->OnExecute(frame->*c.action);

    EXPECT_EQ(calls, QStringList{u"event:C"_s});
    EXPECT_EQ(refreshes - before, c.refreshes ? 1 : 0);
    EXPECT_EQ(shownCodes(), c.refreshes ? u"DCBA" : u"ABCD");
    // C is third in ABCD and second in DCBA: the row is found again by its key, not by its
    // position.
    EXPECT_EQ(current(), u"C") << "a refresh goes back to the node";
}

TEST_P(NodeEvents, HandNothingWithoutARow)
{
    const NodeEventCase& c = GetParam();
    load({});
    // The action's handler is run directly, past any disabled state, so the frame itself must hold
    // the event back when there is no row. The one refresh counted is the load.
    std::invoke(c.setEvent, frame, recorder(u"event"_s, c.answer));
    (frame->*c.action)->OnExecute(frame->*c.action);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(refreshes, 1);
}

// With multi-selection the selected-row rule (delete, verify, undo, cancel verification) hands
// the first selected node and nothing for an empty selection; view and edit then fall back to
// the current row. Those cases belong with the selection's own tests.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeEvents,
    testing::Values(
        NodeEventCase{"view ignores the answer", &TBaseListFrame::acOpen, &TBaseListFrame::SetOnOpenNode,
                      true, false},
        NodeEventCase{"edit true", &TBaseListFrame::acEdit, &TBaseListFrame::SetOnEditNode, true, true},
        NodeEventCase{"edit false", &TBaseListFrame::acEdit, &TBaseListFrame::SetOnEditNode, false, false},
        NodeEventCase{"delete true", &TBaseListFrame::acDel, &TBaseListFrame::SetOnDelNode, true, true},
        NodeEventCase{"delete false", &TBaseListFrame::acDel, &TBaseListFrame::SetOnDelNode, false, false},
        NodeEventCase{"verify true", &TBaseListFrame::acVerify, &TBaseListFrame::SetOnVerifyNode, true, true},
        NodeEventCase{"undo true", &TBaseListFrame::acUndo, &TBaseListFrame::SetOnUndoNode, true, true},
        NodeEventCase{"cancel verification true", &TBaseListFrame::acUnVerify,
                      &TBaseListFrame::SetOnUnVerifyNode, true, true},
        NodeEventCase{"cancel verification false", &TBaseListFrame::acUnVerify,
                      &TBaseListFrame::SetOnUnVerifyNode, false, false}),
    [](const testing::TestParamInfo<NodeEventCase>& info) {
        return QString::fromLatin1(info.param.name).replace(u' ', u'_').toStdString();
    });

TEST_F(ActionsTest, TheDeleteKeyLeavesTheUserOnTheRowThatTookThePlace)
{
    show();
    load(fourRows());
    moveTo(u"B"_s);
    frame->SetOnDelNode([this](const Variant& node) {
        calls.append(node.toString());
        // Set inside the handler, because the reload follows its true answer. B was second and is
        // gone, so the user is left on the new second row, C.
        next = rowsOf(fourRows(), u"ACD"_s);
        return true;
    });

    pressKey(Qt::Key_Delete);

    EXPECT_EQ(calls, QStringList{u"B"_s});
    EXPECT_EQ(shownCodes(), u"ACD");
    EXPECT_EQ(current(), u"C");
}

TEST_F(ActionsTest, EditFromTheMenuAndByF2)
{
    show();
    load(fourRows());
    moveTo(u"D"_s);
    frame->SetOnEditNode(recorder(u"edit"_s));

    openMenu();
    // QMenu shows the text after a tab as the shortcut, in a column of its own.
    EXPECT_EQ(frame->NacEdit->QtAction()->text(), u"编辑\tF2");
    clickMenuItem(frame->NacEdit);
    EXPECT_EQ(calls, QStringList{u"edit:D"_s});

    pressKey(Qt::Key_F2);
    EXPECT_EQ(calls, (QStringList{u"edit:D"_s, u"edit:D"_s}));
    // One load, and one reload for each of the two edits, as the recorder answers true.
    EXPECT_EQ(refreshes, 3);
}

TEST_F(ActionsTest, EnterViewsTheCurrentRow)
{
    show();
    load(fourRows());
    moveTo(u"B"_s);
    frame->SetOnOpenNode(recorder(u"open"_s));

    pressKey(Qt::Key_Return);

    EXPECT_EQ(calls, QStringList{u"open:B"_s});
    EXPECT_EQ(refreshes, 1) << "viewing reloads nothing";
}

TEST_F(ActionsTest, AFailingEventReachesTheErrorDisplayAndReloadsNothing)
{
    QStringList errors;
    // Receives what the handlers throw while it is in scope, so that the text can be compared; it
    // has to be in place before the click.
    const ScopedHandlerErrorDisplay display(
        [&errors](std::exception_ptr error) { errors.append(handlerErrorMessage(error)); });
    show();
    load(fourRows());
    // The body only throws, so without the written return type it would be deduced as void and not
    // fit the event. No answer comes back, so nothing asks for a refresh.
    frame->SetOnEditNode([](const Variant&) -> bool { throw Exception(u"记录已被锁定"_s); });

    openMenu();
    clickMenuItem(frame->NacEdit);

    EXPECT_EQ(errors, QStringList{u"记录已被锁定"_s});
    EXPECT_EQ(refreshes, 1);
}

struct AddCase {
    const char* name;
    bool answer;
    QString newNode; // left in the id; empty: left Null
    QString shown;   // codes after the action
    QString current;
};

class AddNode : public ActionsTest, public testing::WithParamInterface<AddCase> {};

TEST_P(AddNode, RefreshesOnTrueAndGoesToTheNodeLeft)
{
    const AddCase& c = GetParam();
    show();
    load(rowsOf(fourRows(), u"ABC"_s));
    moveTo(u"B"_s);
    bool arrivedNull = false;
    // The node is passed by reference and works both ways: it arrives Null, and what the handler
    // leaves in it is the row to go to after the refresh.
    frame->SetOnAddNode([&](Variant& node) {
        arrivedNull = node.isNull();
        // Set whatever the answer will be, so the unchanged ABC in the false case proves that no
        // reload took place.
        next = rowsOf(fourRows(), u"DCBA"_s);
        if (!c.newNode.isEmpty())
            node = c.newNode;
        return c.answer;
    });

    pressKey(Qt::Key_Insert);

    EXPECT_TRUE(arrivedNull);
    EXPECT_EQ(refreshes, c.answer ? 2 : 1);
    EXPECT_EQ(shownCodes(), c.shown);
    EXPECT_EQ(current(), c.current);
}

// Without an id the user stays on B, although it moves from second to third place. With false the
// id D is left unused, and B stays current in the old list.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddNode,
    testing::Values(AddCase{"true goes to the new node", true, u"D"_s, u"DCBA"_s, u"D"_s},
                    AddCase{"true without an id stays", true, QString(), u"DCBA"_s, u"B"_s},
                    AddCase{"false refreshes nothing", false, u"D"_s, u"ABC"_s, u"B"_s}),
    [](const testing::TestParamInfo<AddCase>& info) {
        return QString::fromLatin1(info.param.name).replace(u' ', u'_').toStdString();
    });

TEST_F(ActionsTest, AnOpenHandlerShowsTheViewActionAndMakesItTheDefault)
{
    EXPECT_FALSE(frame->acOpen->Visible());
    EXPECT_FALSE(frame->Nac_Sep1->Visible());
    frame->NacEdit->SetDefault(true);

    frame->SetOnOpenNode(recorder(u"open"_s));
    EXPECT_TRUE(frame->acOpen->Visible());
    EXPECT_TRUE(frame->Nac_Sep1->Visible());
    EXPECT_TRUE(frame->NacOpen->Default());
    EXPECT_FALSE(frame->NacEdit->Default());

    frame->SetOnOpenNode(nullptr);
    EXPECT_TRUE(frame->acOpen->Visible()) << "removing the handler hides nothing";
    EXPECT_TRUE(frame->Nac_Sep1->Visible());
}

// --- Double click.

enum class Default { Open, Edit, EditWithoutAction, EditWithClickHandler };

struct DoubleClickCase {
    const char* name;
    int row; // grid row: 0 the title
    Default defaultItem;
    bool openHandler;
    QStringList calls;
};

class DoubleClick : public ActionsTest, public testing::WithParamInterface<DoubleClickCase> {};

TEST_P(DoubleClick, RunsTheDefaultItem)
{
    const DoubleClickCase& c = GetParam();
    show();
    load(fourRows());
    frame->SetOnEditNode(recorder(u"edit"_s, false));
    if (c.openHandler)
        frame->SetOnOpenNode(recorder(u"open"_s));
    // Comes after SetOnOpenNode, which makes view the default item; the other way round edit would
    // lose its place.
    if (c.defaultItem != Default::Open)
        frame->NacEdit->SetDefault(true);
    // Taking the action away leaves two ways: the item's own click handler runs if there is one,
    // otherwise the double click falls back to the edit event.
    if (c.defaultItem == Default::EditWithoutAction || c.defaultItem == Default::EditWithClickHandler)
        frame->NacEdit->SetAction(nullptr);
    if (c.defaultItem == Default::EditWithClickHandler)
        frame->NacEdit->OnClick = [this](QObject*) { calls.append(u"item"_s); };

    doubleClickCell(columnOf(u"vc_name"_s), c.row);

    EXPECT_EQ(calls, c.calls);
}

// Grid row 2 is B and row 3 is C, as row 0 is the title. When edit is not made the default and
// there is no view handler, a double click runs nothing, although an edit handler is attached.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleClick,
    testing::Values(
        DoubleClickCase{"title row", 0, Default::Open, true, {}},
        DoubleClickCase{"data row views", 2, Default::Open, true, {u"open:B"_s}},
        DoubleClickCase{"data row without a view handler", 2, Default::Open, false, {}},
        DoubleClickCase{"edit as the default item", 3, Default::Edit, true, {u"edit:C"_s}},
        DoubleClickCase{"edit item without action falls back to edit",
                        3,
                        Default::EditWithoutAction,
                        true,
                        {u"edit:C"_s}},
        DoubleClickCase{
            "edit item runs its own click handler", 3, Default::EditWithClickHandler, true, {u"item"_s}}),
    [](const testing::TestParamInfo<DoubleClickCase>& info) {
        return QString::fromLatin1(info.param.name).replace(u' ', u'_').toStdString();
    });

// --- Closing.

TEST(CloseAction, ClosesTheFormTheFrameIsIn)
{
    TForm form(nullptr, u"FrmList"_s);
    form.resize(400, 300);
    auto* frame = new TBaseListFrame(&form, u"ListFrame"_s);
    auto* button = new TButton(&form, u"btnClose"_s);
    button->SetAction(frame->acClose);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(button->text(), u"关闭");

    QTest::mouseClick(button, Qt::LeftButton);

    EXPECT_FALSE(form.isVisible());
}

TEST_F(ActionsTest, CloseOutsideAFormDoesNothing)
{
    show();
    // No TForm surrounds the frame here, so the action finds nothing to close.
    frame->acClose->Execute();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(frame->isVisible());
}

// --- Verification.

enum class Write { On, Off, Modes };

struct VerifyWrite {
    Write what;
    TVerifyModes modes = {};
};

struct VerifyCase {
    const char* name;
    std::vector<VerifyWrite> writes;
    bool enabled;
    TVerifyModes modes;
    QString columns; // field names of the grid's columns
    int frozen;      // the owner froze one column before
    QString shown;   // the verification actions shown, of acVerify, acUndo and acUnVerify
};

class Verification : public ActionsTest, public testing::WithParamInterface<VerifyCase> {};

// The actions of verification that are visible, and the same as the menu shows them.
QString shownVerifyActions(const TBaseListFrame& frame)
{
    // The names are joined by commas in the fixed order verify, undo, cancel verification, so the
    // result can be compared as one text. Each action is also checked against its menu item,
    // hidden or not.
    QString shown;
    const std::pair<const TAction*, const TMenuItem*> actions[] = {{frame.acVerify, frame.NacVerify},
                                                                   {frame.acUndo, frame.NacUndo},
                                                                   {frame.acUnVerify, frame.NacUnVerify}};
    for (const auto& [action, item] : actions) {
        EXPECT_EQ(action->Visible(), item->QtAction()->isVisible()) << action->objectName().toStdString();
        if (action->Visible())
            shown += (shown.isEmpty() ? u""_s : u","_s) + action->objectName();
    }
    return shown;
}

TEST_P(Verification, WritesGiveColumnsFrozenCountAndActions)
{
    const VerifyCase& c = GetParam();
    load(fourRows());
    // The owner's one frozen column. Switching on puts state in front of it and must raise the
    // count to 2, so that the owner's column stays frozen; switching off must bring it back to 1.
    grid()->SetFrozenCols(1);

    for (const VerifyWrite& write : c.writes) {
        if (write.what == Write::Modes)
            frame->SetVerifyModes(write.modes);
        else
            frame->SetVerifyEnabled(write.what == Write::On);
    }

    EXPECT_EQ(frame->VerifyEnabled(), c.enabled);
    EXPECT_EQ(frame->VerifyModes(), c.modes);
    QStringList fields;
    for (int i = 0; i < grid()->Columns().Count(); ++i)
        fields.append(grid()->Columns()[i]->FieldName());
    EXPECT_EQ(fields.join(u'|'), c.columns);
    EXPECT_EQ(grid()->FrozenCols(), c.frozen);
    EXPECT_EQ(shownVerifyActions(*frame), c.shown);
}

const QString dataColumns = u"vc_code|vc_name|l_part|n_exact"_s; // h_key is a hidden column
// state goes to the front and the two user columns to the end. This is built from dataColumns,
// which must stay defined above it, as such constants are initialised from top to bottom within a
// file.
const QString withVerifyColumns = u"state|"_s + dataColumns + u"|VC_LLR|VC_FHR"_s;

// acVerify is shown whenever verification is on, the other two according to the modes. In the last
// case the emptied modes switch it off and the frozen count goes from 2 back to 1; the next On
// finds no mode and stays off, and the modes written after that are ignored, so they are still
// empty at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, Verification,
    testing::Values(
        VerifyCase{"at start", {}, false, {vmUnVerify}, dataColumns, 1, QString()},
        VerifyCase{"on", {{Write::On}}, true, {vmUnVerify}, withVerifyColumns, 2, u"acVerify,acUnVerify"_s},
        VerifyCase{"modes before on are ignored",
                   {{Write::Modes, {vmUndo}}, {Write::On}},
                   true,
                   {vmUnVerify},
                   withVerifyColumns,
                   2,
                   u"acVerify,acUnVerify"_s},
        VerifyCase{"on then undo only",
                   {{Write::On}, {Write::Modes, {vmUndo}}},
                   true,
                   {vmUndo},
                   withVerifyColumns,
                   2,
                   u"acVerify,acUndo"_s},
        VerifyCase{"on then both modes",
                   {{Write::On}, {Write::Modes, {vmUndo, vmUnVerify}}},
                   true,
                   {vmUndo, vmUnVerify},
                   withVerifyColumns,
                   2,
                   u"acVerify,acUndo,acUnVerify"_s},
        VerifyCase{"on twice adds the columns once",
                   {{Write::On}, {Write::On}},
                   true,
                   {vmUnVerify},
                   withVerifyColumns,
                   2,
                   u"acVerify,acUnVerify"_s},
        VerifyCase{
            "on then off", {{Write::On}, {Write::Off}}, false, {vmUnVerify}, dataColumns, 1, QString()},
        VerifyCase{"emptied modes switch off",
                   {{Write::On}, {Write::Modes, {}}},
                   false,
                   {},
                   dataColumns,
                   1,
                   QString()},
        // Nothing was added, so nothing is taken: the owner's frozen column stays.
        VerifyCase{"after emptied modes it stays off",
                   {{Write::On}, {Write::Modes, {}}, {Write::On}, {Write::Modes, {vmUndo}}},
                   false,
                   {},
                   dataColumns,
                   1,
                   QString()}),
    [](const testing::TestParamInfo<VerifyCase>& info) {
        return QString::fromLatin1(info.param.name).replace(u' ', u'_').toStdString();
    });

// With multi-selection the state column follows _Select, else with the serial-number column it
// follows _SerialNO; both cases belong with those columns' tests.
TEST_F(ActionsTest, TheVerificationColumnsShowStatesAndUserNames)
{
    // Must be in place before SetVerifyEnabled, which asks it for the user names.
    ScriptedBusinessService service;
    service.answer(u"qeHost_Dictionary"_s, recordsetText({{u"VC_KEY"_s, AdoType::VarWChar, 20},
                                                          {u"VC_TEXT"_s, AdoType::VarWChar, 100}},
                                                         {{u"7"_s, u"张三"_s}, {u"8"_s, u"李四"_s}}));
    load(fourRows());

    frame->SetVerifyEnabled(true);

    const TColumnEh* state = grid()->Columns().FindByFieldName(u"state");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->Index(), 0);
    EXPECT_EQ(state->Width(), 30);
    EXPECT_EQ(state->Title().Caption(), u"状态");
    EXPECT_EQ(state->Alignment(), Qt::AlignHCenter);
    // Keys and texts are paired by position: 0 is shown as 未复核, 1 as 复核, and so on up to 5 as 作废.
    EXPECT_EQ(state->KeyList(), (QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    EXPECT_EQ(state->PickList(),
              (QStringList{u"未复核"_s, u"复核"_s, u"新增"_s, u"修改"_s, u"删除"_s, u"作废"_s}));
    const std::pair<QString, QString> users[] = {{u"VC_LLR"_s, u"修改人"_s}, {u"VC_FHR"_s, u"复核人"_s}};
    for (const auto& [field, title] : users) {
        const TColumnEh* column = grid()->Columns().FindByFieldName(field);
        ASSERT_NE(column, nullptr) << field.toStdString();
        EXPECT_EQ(column->Width(), 60);
        EXPECT_EQ(column->Title().Caption(), title);
        EXPECT_EQ(column->KeyList(), (QStringList{u"7"_s, u"8"_s}));
        EXPECT_EQ(column->PickList(), (QStringList{u"张三"_s, u"李四"_s}));
    }
    // Two columns show names from the dictionary, yet it is fetched only once.
    EXPECT_EQ(service.callsOf(u"qeHost_Dictionary"_s).size(), 1u);
}

TEST_F(ActionsTest, WithoutTheHostDictionaryTheUserColumnsHaveNoNames)
{
    ScriptedBusinessService service;
    service.fail(u"qeHost_Dictionary"_s, u"不可用"_s);
    load(fourRows());

    frame->SetVerifyEnabled(true);

    const TColumnEh* modifier = grid()->Columns().FindByFieldName(u"VC_LLR");
    // The columns are added all the same: a failed dictionary only leaves them without names, and
    // the error does not come out of SetVerifyEnabled.
    ASSERT_NE(modifier, nullptr);
    EXPECT_TRUE(modifier->KeyList().isEmpty());
    EXPECT_TRUE(modifier->PickList().isEmpty());
}

// --- Hints.

// The account-settings frame renames acUndo in its own layout, after the list frame has given
// its actions their hints.
TEST(RenamedAction, AToolButtonBoundToItShowsTheNewCaptionAsHint)
{
    // Records the message boxes shown from here on; the test ends by checking that there were
    // none.
    MessageBoxRecorder boxes;
    ScriptedBusinessService service;
    service.answer(u"qeZEPLO_PLUS_CashAccount_changed_userid"_s,
                   recordsetText({{u"vc_llr"_s, AdoType::Integer, 0}}, {}));
    // Declared before the window and so destroyed after it: the frame is given a pointer to the
    // script's data, which has to last as long as the window does.
    ContextCallbackScript script;
    QWidget window;
    auto* frame = static_cast<TFramZEPLO_PLUS_List*>(
        SHOW_ZEPLO_PLUS_LIST(&window, 0, &ContextCallbackScript::callback, script.userData()));
    ASSERT_NE(frame, nullptr);
    auto* bar = new TToolBar(&window, u"ToolBar1"_s);
    auto* button = new TToolButton(bar, u"btnUndo"_s);

    // Bound only after the frame has renamed the action, so the hint must have followed the
    // caption by then.
    button->SetAction(frame->acUndo);

    EXPECT_EQ(frame->acUndo->Caption(), u"拒绝复核");
    EXPECT_EQ(frame->acUndo->Hint(), u"拒绝复核");
    EXPECT_EQ(button->toolTip(), u"拒绝复核");
    for (const TAction* action : frame->ActionList1->Actions())
        EXPECT_EQ(action->Hint(), action->Caption()) << action->objectName().toStdString();
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
