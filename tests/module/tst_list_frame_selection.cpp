/*
 * Clicks cells of a list frame's grid and checks which row ids end up selected, in the order of
 * selection, and which rows paint a tick. The shared fixture loads four rows, shows the frame and
 * then switches multi-selection on; its helpers click by row code, read the frame's id list and
 * collect the painted ticks, so that the stored selection and the picture can be compared. A table
 * of click sequences covers modifiers, buttons, anchor and veto, while single tests cover sorting,
 * reloading, row actions and key changes. A small dataset of texts, used at the end, shows that
 * walking the rows for a range or select-all restores position and controls, even when the owner's
 * callback throws.
 */
#include "ListFrameFixture.h"
#include "core/Exception.h"
#include "core/HandlerErrors.h"
#include "data/DataErrors.h"
#include "data/TDataSource.h"
#include "ui/TAction.h"

#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

using namespace Qt::StringLiterals;
using namespace fixture;

namespace {

// The rows A to D, row A current, multi-selection switched on (so A is selected).
class SelectionTest : public ListFrameTest {
public:
    // The part of a row that click() aims at. Title goes to row 0 of the vc_code column and
    // Indicator to grid column 0; Select and Code are cells of the row itself. It is public
    // because the Click table entries outside the class name it.
    enum class Target { Select, Code, Title, Indicator };

protected:
    // SetUp() reads this before it loads any row, so an override changes the ids of the whole
    // test. GoogleTest calls SetUp() on the finished object, which is why the virtual call reaches
    // the derived class.
    virtual QString keyField() const { return u"vc_code"_s; }
    void SetUp() override
    {
        // The order matters: switching multi-selection on selects the row that is current at that
        // moment, so the key field and the rows have to be there first. Done the other way round,
        // there would be no row A to start from.
        frame->SetLookField(keyField());
        load(fourRows());
        show();
        frame->SetMultiSelect(true);
    }

    // A click on the row of a code, in the order the dataset shows the rows now.
    void click(const QString& code, Target target, Qt::KeyboardModifiers keys = {},
               Qt::MouseButton button = Qt::LeftButton)
    {
        // Grid rows count from 1 below the title, so with the rows shown as ABCD code B has index
        // 1 and row 2. An unknown code gives -1 + 1 = 0, the title row; the assertion below stops
        // that from passing as a title click. It leaves only this helper, and the calling test
        // goes on.
        const int row = int(shownCodes().indexOf(code)) + 1;
        ASSERT_GT(row, 0) << code.toStdString();
        TDBGridEh* grid = frame->DBGridEh1;
        // Looks the column up at each click, since the optional columns shift the others.
        // IndicatorOffset() turns the index among the data columns into the grid's own cell
        // column.
        const auto columnOf = [&](const QString& field) {
            return grid->Columns().FindByFieldName(field)->Index() + grid->IndicatorOffset();
        };
        switch (target) {
        case Target::Select:
            clickCell(columnOf(u"_Select"_s), row, keys, button);
            break;
        case Target::Code:
            clickCell(columnOf(u"vc_code"_s), row, keys, button);
            break;
        case Target::Title:
            clickCell(columnOf(u"vc_code"_s), 0, keys, button);
            break;
        case Target::Indicator:
            clickCell(0, row, keys, button);
            break;
        }
    }
    // Row 0 is the title, and the 1 added to the index steps over the indicator column.
    void clickSelectTitle() { clickCell(frame->FindColumn(u"_Select"_s, false)->Index() + 1, 0); }

    // The selected ids, in the order of selection.
    QString selection() const
    {
        // This is null while multi-selection is off, hence the test of the pointer in the loop
        // condition. The text is then empty, just as with nothing selected; tests that must tell
        // the two apart look at the pointer.
        const TVariantList* nodes = frame->SelectedNodes();
        QString ids;
        for (int i = 0; nodes && i < nodes->Count(); ++i)
            ids += nodes->Get(i).toString();
        return ids;
    }

    // The codes of the rows whose _Select box the grid paints ticked, in the shown order.
    QString paintedTicks()
    {
        // The ticks are collected by putting a wrapper round the column's paint handler for the
        // length of one paint.
        TColumnEh* column = frame->FindColumn(u"_Select"_s, false);
        std::map<int, bool> ticked;
        const TColCellParamsEhEvent paint = column->OnGetCellParams;
        column->OnGetCellParams = [&](TColumnEh* sender, bool editMode, TColCellParamsEh& params) {
            // The frame's own handler has to run first: it fills in CheckState, which the next
            // line reads.
            paint(sender, editMode, params);
            // Keyed by the record being painted, so a row painted twice counts once, and the map
            // hands the rows back in ascending record order. Rows selected as D then B therefore
            // come out as "BD".
            ticked[frame->DBGridEh1->PaintingRecNo()] = params.CheckState == cbChecked;
        };
        // Grabbing paints the grid at once, which runs the wrapper; the picture itself is not
        // used.
        frame->DBGridEh1->grab();
        // The wrapper holds references to local variables, so the old handler must be back before
        // this method returns. A later paint would otherwise write into a map that no longer
        // exists.
        column->OnGetCellParams = paint;
        QString codes;
        for (const auto& [recNo, tick] : ticked) {
            if (tick)
                codes += shownCodes().at(recNo - 1);
        }
        return codes;
    }

    void vetoCodes(const QString& codes)
    {
        // The lambda keeps its own copy of the codes because the frame calls it long after this
        // method has returned. The substring test works as a membership test here since the ids
        // are single letters.
        frame->SetOnCanSelect([codes](const Variant& nodeID, bool& canSelect) {
            canSelect = !codes.contains(nodeID.toString());
        });
    }
};

// Follows the column and the selection through on, off and on again.
TEST_F(SelectionTest, SwitchingOnAddsAFrozenCheckBoxColumnAndSelectsTheCurrentRow)
{
    TDBGridEh* grid = frame->DBGridEh1;
    const TColumnEh* column = frame->FindColumn(u"_Select"_s, false);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->Index(), 0);
    EXPECT_EQ(column->Width(), 30);
    EXPECT_EQ(column->Title().Caption(), u"选择"_s);
    EXPECT_TRUE(column->Checkboxes());
    EXPECT_EQ(grid->FrozenCols(), 1);
    EXPECT_EQ(selection(), u"A"_s);
    EXPECT_EQ(paintedTicks(), u"A"_s);

    // Ctrl adds C behind A, so the list reads "AC" before everything is switched off.
    click(u"C"_s, Target::Code, Qt::ControlModifier);
    EXPECT_EQ(selection(), u"AC"_s);
    // Off takes away the id list, the column, the frozen column and both grid handlers. The list
    // becomes null rather than empty, which distinguishes "off" from "nothing selected".
    frame->SetMultiSelect(false);
    EXPECT_EQ(frame->SelectedNodes(), nullptr);
    EXPECT_EQ(frame->FindColumn(u"_Select"_s, false), nullptr);
    EXPECT_EQ(grid->FrozenCols(), 0);
    EXPECT_FALSE(grid->OnMouseDown);
    EXPECT_FALSE(grid->OnTitleClick);

    // Afresh: only the row that is current now (the Ctrl click made C current).
    frame->SetMultiSelect(true);
    EXPECT_EQ(selection(), u"C"_s);
    click(u"A"_s, Target::Code);
    EXPECT_EQ(selection(), u"A"_s);
}

// The owner puts in a mouse handler of its own while multi-selection is on. Switching off must not
// clear that one, whereas the title handler, which the owner left alone, still goes.
TEST_F(SelectionTest, SwitchingOffLeavesAnOwnersHandlersInPlace)
{
    bool ownersHandlerRan = false;
    frame->DBGridEh1->OnMouseDown = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        ownersHandlerRan = true;
    };
    frame->SetMultiSelect(false);
    ASSERT_TRUE(frame->DBGridEh1->OnMouseDown);
    EXPECT_TRUE(frame->DBGridEh1->OnTitleClick == nullptr);
    click(u"B"_s, Target::Code);
    EXPECT_TRUE(ownersHandlerRan);
}

// The column order the optional columns make: _SerialNO, _Select, then the verification state.
TEST_F(SelectionTest, TheSelectColumnFollowsTheSerialNumberColumnAndPrecedesTheStateColumn)
{
    // The round without serial numbers has to come first, because nothing in the loop removes the
    // _SerialNO column once it is made.
    for (const bool serialNumbers : {false, true}) {
        SCOPED_TRACE(serialNumbers ? "with serial numbers" : "without");
        // Both columns are taken off before each round so that they are added afresh beside
        // whatever is there. In the second round _SerialNO stands at 0, _Select at 1, state at 2
        // and vc_code at 3.
        frame->SetMultiSelect(false);
        frame->SetVerifyEnabled(false);
        if (serialNumbers)
            frame->ApplyColumnSpec(frame->FindColumn(u"_SerialNO"_s, true), u"Width=30;Title=序号;Index=0"_s);
        frame->SetMultiSelect(true);
        frame->SetVerifyEnabled(true);
        const int first = serialNumbers ? 1 : 0;
        EXPECT_EQ(frame->FindColumn(u"_Select"_s, false)->Index(), first);
        EXPECT_EQ(frame->FindColumn(u"state"_s, false)->Index(), first + 1);
        EXPECT_EQ(frame->FindColumn(u"vc_code"_s, false)->Index(), first + 2);
    }
}

// One click and the selection expected after it. The code must name a shown row even for a title
// click, because click() looks the row up before it turns to the target.
struct Click {
    QString code;
    SelectionTest::Target target;
    Qt::KeyboardModifiers keys;
    Qt::MouseButton button;
    QString selected; // after the click, in the order of selection
};

// One sequence of clicks, starting with A selected and no anchor. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores. The list of clicks must not be
// empty, as the test reads its last entry.
struct ClickCase {
    const char* name;
    bool multiSelectEx;
    QString vetoed; // codes OnCanSelect refuses
    std::vector<Click> clicks;
};

// GoogleTest finds this through the type's namespace and prints the case's name on a failure,
// instead of the bytes of the struct.
void PrintTo(const ClickCase& c, std::ostream* out)
{
    *out << c.name;
}

class Clicks : public SelectionTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(Clicks, SelectRows)
{
    // Both settings are made after SetUp() has selected row A, so a veto in the table is tried on
    // the rows the clicks want to add.
    frame->SetMultiSelectEx(GetParam().multiSelectEx);
    if (!GetParam().vetoed.isEmpty())
        vetoCodes(GetParam().vetoed);
    int step = 0;
    // The selection is compared after each click, not just at the end, so a failure names the step
    // that went wrong.
    for (const Click& c : GetParam().clicks) {
        click(c.code, c.target, c.keys, c.button);
        EXPECT_EQ(selection(), c.selected) << "click " << step << " on " << c.code.toStdString();
        ++step;
    }
    // The ticks are read from top to bottom but the expected text is in the order of selection.
    // Sorting the letters gives the row order, because the codes rise from A to D.
    QString selected = GetParam().clicks.back().selected;
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(paintedTicks(), selected);
}

using T = SelectionTest::Target;
constexpr Qt::KeyboardModifiers NoKeys;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::MouseButton Left = Qt::LeftButton;
constexpr Qt::MouseButton Right = Qt::RightButton;

// Two traces show the anchor at work. A plain click on B sets it; the _Select boxes of D and A
// then toggle without moving it, so Shift on C still selects from B: "BC". After a right click the
// anchor is gone: Shift on D only sets a new one and leaves "B", and Shift on C then selects from
// D upwards, listed in row order as "CD". A range leaves its anchor in place, which is why Shift
// on D and then on A, both from B, give "BCD" and "AB".
INSTANTIATE_TEST_SUITE_P(
    , Clicks,
    testing::Values(ClickCase{"CtrlTogglesAndAPlainClickKeepsOnlyItsRow",
                              false,
                              {},
                              {{u"B"_s, T::Code, Ctrl, Left, u"AB"_s},
                               {u"D"_s, T::Code, Ctrl, Left, u"ABD"_s},
                               {u"A"_s, T::Code, Ctrl, Left, u"BD"_s},
                               {u"C"_s, T::Code, NoKeys, Left, u"C"_s}}},
                    ClickCase{"PlainClicksToggleWithMultiSelectEx",
                              true,
                              {},
                              {{u"B"_s, T::Code, NoKeys, Left, u"AB"_s},
                               {u"A"_s, T::Code, NoKeys, Left, u"B"_s},
                               {u"B"_s, T::Code, NoKeys, Left, u""_s}}},
                    ClickCase{"ShiftFirstOnlySetsTheAnchorThenSelectsTheRange",
                              false,
                              {},
                              {{u"B"_s, T::Code, Shift, Left, u"A"_s},
                               {u"D"_s, T::Code, Shift, Left, u"BCD"_s},
                               {u"A"_s, T::Code, Shift, Left, u"AB"_s}}},
                    ClickCase{"PlainAndCtrlClicksSetTheAnchor",
                              false,
                              {},
                              {{u"C"_s, T::Code, NoKeys, Left, u"C"_s},
                               {u"A"_s, T::Code, Shift, Left, u"ABC"_s},
                               {u"D"_s, T::Code, Ctrl, Left, u"ABCD"_s},
                               {u"B"_s, T::Code, Shift, Left, u"BCD"_s}}},
                    ClickCase{"TheSelectColumnTogglesWithAnyButtonOrKeyAndKeepsTheAnchor",
                              false,
                              {},
                              {{u"B"_s, T::Code, NoKeys, Left, u"B"_s},
                               {u"D"_s, T::Select, NoKeys, Left, u"BD"_s},
                               {u"A"_s, T::Select, NoKeys, Right, u"BDA"_s},
                               {u"A"_s, T::Select, Shift, Left, u"BD"_s},
                               {u"C"_s, T::Code, Shift, Left, u"BC"_s}}},
                    ClickCase{"OtherButtonsOnlyForgetTheAnchor",
                              false,
                              {},
                              {{u"B"_s, T::Code, NoKeys, Left, u"B"_s},
                               {u"D"_s, T::Code, NoKeys, Right, u"B"_s},
                               {u"C"_s, T::Code, NoKeys, Qt::MiddleButton, u"B"_s},
                               {u"D"_s, T::Code, Shift, Left, u"B"_s},
                               {u"C"_s, T::Code, Shift, Left, u"CD"_s}}},
                    ClickCase{"CtrlWithShiftSelectsARangeAndOtherKeysClickPlainly",
                              false,
                              {},
                              {{u"B"_s, T::Code, Qt::AltModifier, Left, u"B"_s},
                               {u"D"_s, T::Code, Ctrl | Shift, Left, u"BCD"_s},
                               {u"C"_s, T::Code, Ctrl | Qt::AltModifier, Left, u"C"_s}}},
                    ClickCase{"VetoedRowsAreNeverAdded",
                              false,
                              u"C"_s,
                              {{u"B"_s, T::Code, Ctrl, Left, u"AB"_s},
                               {u"C"_s, T::Code, Ctrl, Left, u"AB"_s},
                               {u"C"_s, T::Select, NoKeys, Left, u"AB"_s},
                               {u"C"_s, T::Code, NoKeys, Left, u"AB"_s},
                               {u"A"_s, T::Code, NoKeys, Left, u"A"_s},
                               {u"D"_s, T::Code, Shift, Left, u"ABD"_s}}},
                    ClickCase{"TheTitleRowAndTheIndicatorSelectNothing",
                              false,
                              {},
                              {{u"B"_s, T::Indicator, NoKeys, Left, u"A"_s},
                               {u"B"_s, T::Title, Ctrl, Left, u"A"_s},
                               {u"D"_s, T::Code, Shift, Left, u"A"_s},
                               {u"B"_s, T::Code, Shift, Left, u"BCD"_s}}}),
    [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST_F(SelectionTest, TitleClicksSelectAllAllowedRowsThenNone)
{
    // With B refused, select-all has a row to leave out. The click on C then makes C both the
    // current row and the anchor, and the checks below rely on both.
    vetoCodes(u"B"_s);
    click(u"C"_s, Target::Code);
    // The spy starts after the click on C, so it hears only what the title clicks cause.
    // Select-all reads every row, yet the shown dataset must neither move nor report a change.
    QSignalSpy changed(frame->dsData, &TDataSource::dataSetChanged);
    clickSelectTitle();
    EXPECT_EQ(selection(), u""_s) << "a selection is cleared first";
    clickSelectTitle();
    EXPECT_EQ(selection(), u"ACD"_s);
    EXPECT_EQ(current(), u"C"_s) << "the walk runs on a clone";
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(paintedTicks(), u"ACD"_s);

    // Another title selects nothing; the anchor was forgotten by the _Select title.
    click(u"A"_s, Target::Title);
    EXPECT_EQ(selection(), u"ACD"_s);
    // Without an anchor, Shift only sets one and the selection stays. Had the anchor on C survived
    // the title clicks, this would select "CD".
    click(u"D"_s, Target::Code, Qt::ShiftModifier);
    EXPECT_EQ(selection(), u"ACD"_s);
    clickSelectTitle();
    EXPECT_EQ(selection(), u""_s);
}

// A range runs over the rows as shown, not as loaded. The anchor is set anew after the sorting,
// since this test is about the direction of the walk.
TEST_F(SelectionTest, ARangeAfterSortingFollowsTheSortedOrder)
{
    click(u"C"_s, Target::Code, Qt::ControlModifier);
    frame->SetSortEnabled(true);
    // Once sorting is enabled, a click on this title sorts. Two clicks reach the descending order,
    // which the assertion makes sure of before any range is tried.
    click(u"A"_s, Target::Title);
    click(u"A"_s, Target::Title);
    ASSERT_EQ(shownCodes(), u"DCBA"_s);
    EXPECT_EQ(selection(), u"AC"_s) << "sorting keeps the selected ids";

    click(u"C"_s, Target::Code);
    // In the order DCBA the range from C down to A covers rows 2 to 4 and reads "CBA". The next
    // one goes from the same anchor up to D, rows 1 and 2, and reads "DC".
    click(u"A"_s, Target::Code, Qt::ShiftModifier);
    EXPECT_EQ(selection(), u"CBA"_s);
    click(u"D"_s, Target::Code, Qt::ShiftModifier);
    EXPECT_EQ(selection(), u"DC"_s);
    EXPECT_EQ(paintedTicks(), u"DC"_s);
}

TEST_F(SelectionTest, AReloadDropsRowsThatAreGoneOrNoLongerAllowed)
{
    Variant edited;
    frame->SetOnEditNode([&edited](const Variant& nodeID) {
        edited = nodeID;
        return false;
    });
    // D is clicked before B on purpose: "ADB" differs from the row order, so the checks after the
    // reload can tell which order was kept.
    click(u"D"_s, Target::Code, Qt::ControlModifier);
    click(u"B"_s, Target::Code, Qt::ControlModifier);
    ASSERT_EQ(selection(), u"ADB"_s);

    load(rowsOf(fourRows(), u"DCB"_s));
    EXPECT_EQ(selection(), u"DB"_s) << "A is gone, the order of selection stays";
    frame->acEdit->Execute();
    EXPECT_EQ(edited, Variant(u"D"_s)) << "edit takes the next selected id";
    // The veto is asked again on a refresh about ids that are already selected. D was allowed when
    // it was clicked, but now it goes and B stays.
    vetoCodes(u"D"_s);
    frame->RefreshData();
    EXPECT_EQ(selection(), u"B"_s);
    EXPECT_EQ(paintedTicks(), u"B"_s);
    load({});
    EXPECT_EQ(selection(), u""_s);
}

// With nothing selected, view, edit and delete are disabled; run all the same, view and edit
// act on the current row, while delete, verify, undo and cancel verification have no node.
TEST_F(SelectionTest, AnEmptySelectionDisablesTheRowActionsAndSelectsNoNode)
{
    QStringList handed;
    // Makes a handler that notes its name and the id it was given. The name is copied into the
    // handler, while the list is shared by all six. A Null id is written out as "Null", so that
    // such a call would show up in the list.
    auto recorder = [&handed](const QString& name) {
        return [&handed, name](const Variant& nodeID) {
            handed << name + u':' + (nodeID.isNull() ? u"Null"_s : nodeID.toString());
            return false;
        };
    };
    frame->SetOnOpenNode(recorder(u"view"_s));
    frame->SetOnEditNode(recorder(u"edit"_s));
    frame->SetOnDelNode(recorder(u"delete"_s));
    frame->SetOnVerifyNode(recorder(u"verify"_s));
    frame->SetOnUndoNode(recorder(u"undo"_s));
    frame->SetOnUnVerifyNode(recorder(u"cancel verification"_s));
    const std::vector<TAction*> rowActions = {frame->acOpen, frame->acEdit, frame->acDel};
    const std::vector<TAction*> nodeActions = {frame->acOpen,   frame->acEdit, frame->acDel,
                                               frame->acVerify, frame->acUndo, frame->acUnVerify};

    // The click on its box unticks A but leaves it the current row, which is the state the test
    // needs: a current row and no selection.
    click(u"A"_s, Target::Select);
    ASSERT_EQ(selection(), u""_s);
    ASSERT_EQ(current(), u"A"_s);
    for (TAction* action : rowActions) {
        action->Update();
        EXPECT_FALSE(action->Enabled()) << action->objectName().toStdString();
    }
    // OnExecute is called directly so that the handler runs whatever Enabled() says. Of the six,
    // just view and edit reach the owner, with the current row A.
    for (TAction* action : nodeActions)
        action->OnExecute(action);
    EXPECT_EQ(handed, (QStringList{u"view:A"_s, u"edit:A"_s}));

    // A selected row hands itself to every one of them, the current row staying where it is.
    handed.clear();
    click(u"C"_s, Target::Select);
    ASSERT_EQ(selection(), u"C"_s);
    // Moves the current row away from the selected one. Without this, C in the list below would
    // not show which of the two the actions follow.
    moveTo(u"A"_s);
    for (TAction* action : rowActions) {
        action->Update();
        EXPECT_TRUE(action->Enabled()) << action->objectName().toStdString();
    }
    for (TAction* action : nodeActions)
        action->OnExecute(action);
    EXPECT_EQ(handed, (QStringList{u"view:C"_s, u"edit:C"_s, u"delete:C"_s, u"verify:C"_s, u"undo:C"_s,
                                   u"cancel verification:C"_s}));
}

TEST_F(SelectionTest, IdsOfAnotherKeyShapeAreDroppedNotAnError)
{
    click(u"C"_s, Target::Code, Qt::ControlModifier);
    // With two key fields an id is an array of two values, so the plain texts "A" and "C" match no
    // row any more. The refresh has to drop them quietly, leaving an empty list and not a null
    // one.
    frame->SetLookField(u"vc_code,l_part"_s);
    EXPECT_NO_THROW(frame->RefreshData());
    EXPECT_EQ(frame->SelectedNodes()->Count(), 0);
    click(u"B"_s, Target::Code, Qt::ControlModifier);
    // B is the first id in the emptied list and has the new shape, its code together with its
    // l_part of 2.
    EXPECT_EQ(frame->SelectedNodes()->Get(0), Variant::array({u"B"_s, 2}));
}

// Keys read from the recordset: the painted ticks must follow the painted row, not the current one.
class HiddenKeySelection : public SelectionTest {
protected:
    // The ids now differ from the codes on screen: row A has the id "ha", and so on.
    QString keyField() const override { return u"h_key"_s; }
};

// The last click makes B the current row, and B is selected. If the painting took the key of the
// current row, every row would come out ticked, C as well. The ids are in the order of selection,
// the ticks in the order of the rows.
TEST_F(HiddenKeySelection, TicksFollowThePaintedRow)
{
    click(u"D"_s, Target::Code, Qt::ControlModifier);
    click(u"B"_s, Target::Code, Qt::ControlModifier);
    EXPECT_EQ(selection(), u"hahdhb"_s);
    EXPECT_EQ(paintedTicks(), u"ABD"_s);
}

// A dataset that is no ADO dataset: rows of texts, read-only.
class TextRowsDataSet : public TDataSet {
public:
    TextRowsDataSet(QStringList fields, std::vector<QStringList> rows)
        : TDataSet(nullptr), m_fields(std::move(fields)), m_rows(std::move(rows))
    {
    }

protected:
    // Describes every field as a text of up to 20 characters. Positions count from 1, so opening
    // stands on the first row, or on 0 if there is none.
    std::vector<FieldDef> openSource() override
    {
        std::vector<FieldDef> defs;
        for (const QString& name : m_fields)
            defs.push_back({.name = name, .type = AdoType::VarWChar, .definedSize = 20});
        m_position = m_rows.empty() ? 0 : 1;
        return defs;
    }
    int sourceRecordCount() const override { return int(m_rows.size()); }
    int sourcePosition() const override { return m_position; }
    void moveSource(int position) override { m_position = position; }
    Variant sourceValue(int position, int column) const override
    {
        // Turns the position, counted from 1, into an index: record 2 reads m_rows[1]. A position
        // of 0 or one beyond the last row is not caught here.
        return m_rows[std::size_t(position - 1)][column];
    }
    void writeSourceValues(const std::vector<std::pair<int, Variant>>&) override { refuse(); }
    void appendSourceRow(const std::vector<std::pair<int, Variant>>&) override { refuse(); }
    void deleteSourceRow() override { refuse(); }
    // Returns the position of the first row whose columns all equal the values, or 0 if there is
    // none. The two lists run in parallel, so there must be a value for each column; with no
    // columns at all, the first row matches.
    int findSourceRow(const std::vector<int>& columns, const std::vector<Variant>& values,
                      TLocateOptions options) const override
    {
        const Qt::CaseSensitivity cs =
            options.testFlag(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        for (std::size_t row = 0; row < m_rows.size(); ++row) {
            bool equal = true;
            for (std::size_t i = 0; i < columns.size(); ++i)
                equal = equal && m_rows[row][columns[i]].compare(values[i].toString(), cs) == 0;
            if (equal)
                return int(row) + 1;
        }
        return 0;
    }
    // A filter has no effect: all rows stay visible.
    void applySourceFilter(const QString&) override {}
    bool sourceReadOnly() const override { return true; }

private:
    // Every write ends here, so a walk that tried to change the data would fail loudly.
    [[noreturn]] static void refuse() { throw EDatabaseError(u"read-only"_s); }

    QStringList m_fields;
    std::vector<QStringList> m_rows;
    int m_position = 0;
};

// One walk over the rows, with the ids that must be selected after it.
struct WalkCase {
    const char* name;
    bool selectAll; // a title click; else a Shift range from A to D
    bool throws;    // OnCanSelect throws at C
    QString selected;
};

void PrintTo(const WalkCase& c, std::ostream* out)
{
    *out << c.name;
}

class NonAdoWalk : public ListFrameTest, public testing::WithParamInterface<WalkCase> {};

// Runs the walk on a dataset that is not ADO and checks what it leaves behind: position, enabled
// controls, the ids added and any error reported.
TEST_P(NonAdoWalk, RestoresThePositionAndTheControls)
{
    const WalkCase& c = GetParam();
    TextRowsDataSet rows({u"vc_code"_s, u"vc_name"_s},
                         {{u"A"_s, u"甲"_s}, {u"B"_s, u"乙"_s}, {u"C"_s, u"丙"_s}, {u"D"_s, u"丁"_s}});
    // Gives the frame this dataset to show in place of its own. The handler must be set before
    // RefreshData(), which runs it.
    frame->SetOnRefresh([&rows](TDataSet*& shown) {
        rows.Open();
        shown = &rows;
    });
    frame->SetLookField(u"vc_code"_s);
    frame->RefreshData();
    show();
    frame->SetMultiSelect(true);
    // The flag is left untouched, so a row counts as allowed unless the handler says otherwise or
    // throws.
    frame->SetOnCanSelect([&c](const Variant& nodeID, bool&) {
        if (c.throws && nodeID == Variant(u"C"_s))
            throw Exception(u"veto failed"_s);
    });
    QStringList errors;
    // Collects the errors thrown in handlers instead of displaying them. It is declared after the
    // list it writes to, so it is taken down first.
    const ScopedHandlerErrorDisplay display(
        [&errors](std::exception_ptr error) { errors << handlerErrorMessage(error); });
    TDBGridEh* grid = frame->DBGridEh1;
    const int code = grid->Columns().FindByFieldName(u"vc_code")->Index() + 1;

    clickCell(code, 2); // B: selected alone, the anchor
    if (c.selectAll) {
        // The first title click clears B and the second finds nothing selected, so that one walks
        // all four rows.
        clickCell(1, 0);
        clickCell(1, 0);
    } else {
        // Row 4 is D, so the range runs from the anchor on B to D.
        clickCell(code, 4, Qt::ShiftModifier);
    }
    QString selected;
    for (int i = 0; i < frame->SelectedNodes()->Count(); ++i)
        selected += frame->SelectedNodes()->Get(i).toString();
    EXPECT_EQ(selected, c.selected);
    // A title click leaves the dataset on B, record 2. The Shift click itself moves to D, record
    // 4, and the walk has to come back there. A throw at C must not change either, though the ids
    // added before it stay: "AB" for select-all, "B" for the range.
    EXPECT_EQ(rows.RecNo(), c.selectAll ? 2 : 4);
    // Controls left disabled by a walk that broke off would keep the grid from following its
    // dataset.
    EXPECT_FALSE(rows.ControlsDisabled());
    EXPECT_EQ(errors, c.throws ? QStringList{u"veto failed"_s} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(, NonAdoWalk,
                         testing::Values(WalkCase{"SelectAll", true, false, u"ABCD"_s},
                                         WalkCase{"SelectAllThrowing", true, true, u"AB"_s},
                                         WalkCase{"Range", false, false, u"BCD"_s},
                                         WalkCase{"RangeThrowing", false, true, u"B"_s}),
                         [](const testing::TestParamInfo<WalkCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
