/*
 * Drives a list frame through loads and reloads of a small four-row dataset and checks which row
 * ends up current, how the rows are sorted, what is copied and what state an error leaves behind.
 * Typically a test sets the key field, loads rows, makes one of them current and reloads them in
 * another order, after which the frame must find the row again by its key. The key field is set
 * before the load, since a load without one takes the first field instead. Rows for a direct
 * reload are put into next beforehand. Parametrised tests keep their cases in tables, and the
 * remaining ones act through the grid, the keyboard or the refresh handler.
 */
#include "ListFrameFixture.h"
#include "core/Exception.h"
#include "data/TDataSource.h"
#include "ui/TAction.h"
#include "ui/TActionList.h"
#include "ui/TClipboard.h"
#include "ui/TComponent.h"
#include "ui/TMenuItem.h"
#include "ui/TScreen.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace fixture;

namespace {

// The code strings hold one letter per row, so "ACD" stands for three rows in that order and an
// empty string for a table without rows.
struct ReloadCase {
    const char* name;
    QString before;  // codes loaded first
    QString current; // the row made current
    QString node;    // the key RefreshNode is given; empty for RefreshData
    QString after;   // codes the reload brings
    QString expected;
};

class KeepsTheNode : public ListFrameTest, public testing::WithParamInterface<ReloadCase> {};

TEST_P(KeepsTheNode, AcrossAReload)
{
    const ReloadCase& c = GetParam();
    frame->SetLookField(u"vc_code"_s);
    load(rowsOf(fourRows(), c.before));
    // A table loaded without rows has nothing to move to.
    if (!c.current.isEmpty())
        moveTo(c.current);

    // Has to be set before the refresh, which fetches its rows from here.
    next = rowsOf(fourRows(), c.after);
    if (!c.node.isEmpty())
        frame->RefreshNode(c.node);
    else
        frame->RefreshData();

    EXPECT_EQ(current(), c.expected);
    // Without a current row the id is a null Variant, not an empty string.
    EXPECT_EQ(frame->GetCurrentNodeID(), c.expected.isEmpty() ? Variant() : Variant(c.expected));
}

// B is record 2 of ABCD, so once it is deleted the second record of ACD, C, becomes current. D was
// record 4, and ABC has just three, so the last one is taken. RefreshData without a key does not
// use this fallback: C was record 3, yet the result is A and not D. Key Z has no earlier record to
// fall back to and leaves the first row current.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeepsTheNode,
    testing::Values(
        ReloadCase{"reordered", u"ABCD"_s, u"C"_s, QString(), u"DCBA"_s, u"C"_s},
        ReloadCase{"another row added before it", u"ABCD"_s, u"B"_s, QString(), u"DABC"_s, u"B"_s},
        ReloadCase{"key in another letter case", u"ABCD"_s, u"A"_s, u"c"_s, u"DCBA"_s, u"C"_s},
        ReloadCase{"deleted row falls back to its record number", u"ABCD"_s, u"B"_s, u"B"_s, u"ACD"_s,
                   u"C"_s},
        ReloadCase{"deleted last row falls back to the last", u"ABCD"_s, u"D"_s, u"D"_s, u"ABC"_s, u"C"_s},
        ReloadCase{"deleted row without a target stays where the reload left", u"ABCD"_s, u"C"_s, QString(),
                   u"ABD"_s, u"A"_s},
        ReloadCase{"emptied data", u"ABCD"_s, u"C"_s, u"C"_s, QString(), QString()},
        ReloadCase{"nothing open before: no fallback", QString(), QString(), u"Z"_s, u"AB"_s, u"A"_s}),
    [](const testing::TestParamInfo<ReloadCase>& info) {
        // Test names may hold letters, digits and underscores, so blanks are replaced and the
        // colon is dropped. Two cases whose names become equal this way would clash.
        return QString::fromLatin1(info.param.name).replace(u' ', u'_').remove(u':').toStdString();
    });

// The data source has no dataset until the first refresh has delivered one, so the handler gets
// null at first. The second refresh passes in the dataset that the first one left on show.
TEST_F(ListFrameTest, TheFirstRefreshHandsNoDatasetInAndLaterOnesTheShownOne)
{
    load(fourRows());
    EXPECT_EQ(handedIn, nullptr);
    EXPECT_EQ(frame->dsData->DataSet(), &dataSet);
    load(fourRows());
    EXPECT_EQ(handedIn, &dataSet);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(ListFrameTest, WithoutLookFieldTheFirstFieldBecomesTheKey)
{
    load(fourRows());
    EXPECT_EQ(frame->LookField(), u"vc_code");
    moveTo(u"C"_s);
    load(rowsOf(fourRows(), u"DCBA"_s));
    EXPECT_EQ(current(), u"C");
}

// Pairs the text as given to SetLookField with the form LookField reads back and the id expected
// for row C.
struct LookFieldCase {
    const char* name;
    QString written;
    QString lookField;
    Variant idOfC; // the id of row C
};

class LookFieldForms : public ListFrameTest, public testing::WithParamInterface<LookFieldCase> {};

TEST_P(LookFieldForms, GiveTheKeyFieldsAndTheIdsTheyRead)
{
    const LookFieldCase& c = GetParam();
    frame->SetLookField(c.written);
    EXPECT_EQ(frame->LookField(), c.lookField);
    load(fourRows());
    // An empty form is excluded because loading then puts the first field in its place.
    if (!c.lookField.isEmpty()) {
        EXPECT_EQ(frame->LookField(), c.lookField) << "a set LookField is not replaced by the first field";
    }
    moveTo(u"C"_s);
    EXPECT_EQ(frame->GetCurrentNodeID(), c.idOfC);

    // C moves from record 3 to record 2. Keeping the record number instead of the key would end on
    // B.
    load(rowsOf(fourRows(), u"DCBA"_s));
    EXPECT_EQ(current(), u"C") << "located again by its key";
}

const Variant codeAndPart = Variant::array({u"C"_s, 1});

// Commas and bars become semicolons, while separators and blanks at both ends are cut off. Blanks
// next to an inner semicolon stay in the text, as in "vc_code ; l_part", and still both fields are
// read. One field gives a plain value, several give an array in field order.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookFieldForms,
    testing::Values(LookFieldCase{"one field", u"vc_code"_s, u"vc_code"_s, Variant(u"C"_s)},
                    LookFieldCase{"field names ignore case", u"VC_CODE"_s, u"VC_CODE"_s, Variant(u"C"_s)},
                    LookFieldCase{"comma", u"vc_code,l_part"_s, u"vc_code;l_part"_s, codeAndPart},
                    LookFieldCase{"bar", u"vc_code|l_part"_s, u"vc_code;l_part"_s, codeAndPart},
                    LookFieldCase{"semicolons at both ends", u";vc_code;l_part;"_s, u"vc_code;l_part"_s,
                                  codeAndPart},
                    LookFieldCase{"blanks around the names", u"  vc_code ; l_part  "_s, u"vc_code ; l_part"_s,
                                  codeAndPart},
                    LookFieldCase{"separators only leave the first field to be the key", u" ;|, "_s,
                                  QString(), Variant(u"C"_s)}),
    [](const testing::TestParamInfo<LookFieldCase>& info) {
        return QString::fromLatin1(info.param.name).replace(u' ', u'_').toStdString();
    });

// Clearing the key field after a load makes the id null at once, and setting it again reads the id
// of current row A without another load.
TEST_F(ListFrameTest, ABlankLookFieldReadsNoIdsAndKeepsTheKeyFields)
{
    frame->SetLookField(u"vc_code"_s);
    load(fourRows());
    frame->SetLookField(u"   "_s);
    EXPECT_EQ(frame->LookField(), QString());
    EXPECT_TRUE(frame->GetCurrentNodeID().isNull());
    frame->SetLookField(u"vc_code"_s);
    EXPECT_EQ(frame->GetCurrentNodeID(), Variant(u"A"_s));
}

// A dataset shown sorted and filtered, so that its record numbers are not the rows' stored order.
TEST_F(ListFrameTest, HiddenAndExactDecimalKeysAreReadFromTheRowShown)
{
    struct Case {
        QString lookField;
        Variant expected; // for row C
    };
    // The cases cover a text key, a decimal with six places that must come back exactly, and a
    // combination of two fields.
    const std::vector<Case> cases{
        {u"h_key"_s, Variant(u"hc"_s)},
        {u"n_exact"_s, Variant(*Decimal::parse(u"1.000013"))},
        {u"vc_code;h_key"_s, Variant::array({u"C"_s, u"hc"_s})},
    };
    for (const Case& c : cases) {
        frame->SetLookField(c.lookField);
        load(fourRows());
        // Sorting by name descending and filtering out D makes C record 1, although it was loaded
        // third. An id taken from the stored rows by record number would therefore belong to A.
        dataSet.SetSort(u"vc_name DESC"_s);
        dataSet.SetFilter(u"vc_code <> 'D'"_s);
        dataSet.SetFiltered(true);
        moveTo(u"C"_s);
        ASSERT_EQ(dataSet.RecNo(), 1) << "C, B, A by name descending";
        EXPECT_EQ(frame->GetCurrentNodeID(), c.expected) << c.lookField.toStdString();
    }
}

// Cut to four places, C's key 1.000013 reads 1.0000 and could match another row first. Record 2 of
// DCBA shows that C itself was found.
TEST_F(ListFrameTest, KeysThatDifferBeyondFourPlacesKeepTheirRow)
{
    frame->SetLookField(u"n_exact"_s);
    load(fourRows());
    moveTo(u"C"_s);
    load(rowsOf(fourRows(), u"DCBA"_s));
    EXPECT_EQ(current(), u"C");
    EXPECT_EQ(dataSet.RecNo(), 2);
}

// The error reaches the caller, but the control updates switched off for the refresh and the
// hourglass cursor must both be undone on the way out.
TEST_F(ListFrameTest, AnUnknownKeyFieldEndsTheRefreshWithTheDatasetsError)
{
    frame->SetLookField(u"vc_missing"_s);
    EXPECT_THROW(load(fourRows()), EDatabaseError);
    EXPECT_FALSE(dataSet.ControlsDisabled());
    EXPECT_EQ(Screen().Cursor(), crDefault);
}

TEST_F(ListFrameTest, AThrowingRefreshRestoresCursorAndControlUpdates)
{
    frame->SetLookField(u"vc_code"_s);
    // Puts a dataset on show, so that the handlers below receive a pointer they can dereference.
    load(fourRows());
    TADODataSet other;
    struct Case {
        const char* name;
        bool handsBackOther;
        bool throws;
    };
    for (const Case& c :
         {Case{"throws", false, true}, Case{"hands back another dataset and throws", true, true},
          Case{"hands back another dataset", true, false}}) {
        // Both variables start with the value that would fail the checks, so a handler that did
        // not run would be noticed.
        TCursor cursorInside = crDefault;
        bool disabledInside = false;
        frame->SetOnRefresh([&](TDataSet*& shown) {
            cursorInside = Screen().Cursor();
            disabledInside = shown->ControlsDisabled();
            // The swap comes before the throw, so the frame must enable updates on the dataset it
            // disabled and not on the one the reference now names.
            if (c.handsBackOther) {
                other.SetRecordset(keyTable(fourRows()));
                shown = &other;
            }
            if (c.throws)
                throw Exception(u"重新加载失败"_s);
        });
        if (c.throws)
            EXPECT_THROW(frame->RefreshData(), Exception) << c.name;
        else
            frame->RefreshData();
        EXPECT_EQ(cursorInside, crHourGlass) << c.name;
        EXPECT_TRUE(disabledInside) << c.name;
        EXPECT_EQ(Screen().Cursor(), crDefault) << c.name;
        EXPECT_FALSE(dataSet.ControlsDisabled()) << c.name;
        EXPECT_FALSE(other.ControlsDisabled()) << c.name;
    }
    // The last case hands back the other dataset without throwing, so that one is on show after
    // the loop.
    EXPECT_EQ(frame->dsData->DataSet(), &other);
}

TEST_F(ListFrameTest, WithoutOnRefreshNothingHappens)
{
    frame->SetOnRefresh(nullptr);
    // A cursor other than the default reveals a refresh that sets the hourglass and then resets to
    // crDefault. The screen object is shared between tests, hence the reset at the end.
    Screen().SetCursor(crHandPoint);
    frame->RefreshNode(u"A"_s);
    EXPECT_EQ(Screen().Cursor(), crHandPoint);
    EXPECT_EQ(frame->dsData->DataSet(), nullptr);
    Screen().SetCursor(crDefault);
}

TEST_F(ListFrameTest, TitleClicksSortAndAReloadKeepsTheSort)
{
    show();
    frame->SetLookField(u"vc_code"_s);
    frame->SetSortEnabled(true);
    load(fourRows());
    moveTo(u"B"_s);
    TDBGridEh* grid = frame->DBGridEh1;
    // Grid cells count the indicator column too, so its offset is added to the column's index. Row
    // 0 is the title row.
    const int nameColumn = grid->Columns().FindByFieldName(u"vc_name")->Index() + grid->IndicatorOffset();

    // Clicks alternate between ascending and descending; the third one returns to ascending and
    // not to an unsorted state.
    const std::vector<std::pair<QString, TSortMarkerEh>> clicks{
        {u"ABCD"_s, smUpEh}, {u"DCBA"_s, smDownEh}, {u"ABCD"_s, smUpEh}};
    for (const auto& [order, marker] : clicks) {
        clickCell(nameColumn, 0);
        EXPECT_EQ(shownCodes(), order);
        EXPECT_EQ(grid->Columns().FindByFieldName(u"vc_name")->Title().SortMarker(), marker);
        EXPECT_EQ(grid->Columns().FindByFieldName(u"vc_code")->Title().SortMarker(), smNoneEh);
        EXPECT_EQ(current(), u"B") << "the current node stays current";
    }

    // The rows arrive as BADC, so seeing ABCD proves the sort was applied again after the reload.
    load(rowsOf(fourRows(), u"BADC"_s));
    EXPECT_EQ(dataSet.Sort(), u"vc_name ASC");
    EXPECT_EQ(shownCodes(), u"ABCD");
    EXPECT_EQ(current(), u"B");

    frame->SetSortEnabled(false);
    load(rowsOf(fourRows(), u"BADC"_s));
    EXPECT_EQ(shownCodes(), u"BADC") << "without sorting a reload shows the rows as loaded";
}

TEST_F(ListFrameTest, CtrlCCopiesTheShownTextOfTheCurrentCell)
{
    show();
    frame->SetLookField(u"vc_code"_s);
    load(fourRows());
    TDBGridEh* grid = frame->DBGridEh1;
    TColumnEh* part = grid->Columns().FindByFieldName(u"l_part");
    // The two lists pair by position: value 2 is shown as the second text, and that text, not the
    // number, has to be copied.
    part->SetKeyList({u"1"_s, u"2"_s});
    part->SetPickList({u"一级"_s, u"二级"_s});

    const int partColumn = part->Index() + grid->IndicatorOffset();
    clickCell(partColumn, 2); // row B, part 2
    ASSERT_EQ(current(), u"B");
    ASSERT_EQ(grid->SelectedIndex(), part->Index());
    // A known text in the clipboard rules out a pass on content left over from earlier.
    Clipboard().SetAsText(u"before"_s);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard().AsText(), u"二级");

    clickCell(grid->Columns().FindByFieldName(u"vc_name")->Index() + grid->IndicatorOffset(), 3);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard().AsText(), u"乙");
    QTest::keyClick(grid, Qt::Key_C);
    EXPECT_EQ(Clipboard().AsText(), u"乙") << "C alone copies nothing";
}

TEST_F(ListFrameTest, ConstructionGivesEveryActionItsCaptionAsHint)
{
    const QList<TAction*> actions = frame->ActionList1->Actions();
    // The exact count makes an added or removed action show up here. The loop alone would also
    // pass on an empty list.
    ASSERT_EQ(actions.size(), 10);
    for (const TAction* action : actions)
        EXPECT_EQ(action->Hint(), action->Caption()) << action->objectName().toStdString();
    EXPECT_TRUE(frame->ShowHint());
    EXPECT_EQ(frame->NacUndo->Caption(), u"撤回") << "the item's own caption";
    EXPECT_EQ(frame->acUndo->Caption(), u"撤销");
    EXPECT_TRUE(frame->NacOpen->Default());
    EXPECT_EQ(findComponent(frame, u"DBGridEh1"), frame->DBGridEh1);
}

TEST_F(ListFrameTest, F5RefreshesThroughTheRefreshAction)
{
    show();
    frame->SetLookField(u"vc_code"_s);
    load(fourRows());
    moveTo(u"C"_s);
    next = rowsOf(fourRows(), u"DCBA"_s);
    // The key is sent to the grid, so this also shows that the shortcut works while the grid has
    // the focus.
    frame->DBGridEh1->setFocus();
    QTest::keyClick(frame->DBGridEh1, Qt::Key_F5);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(shownCodes(), u"DCBA");
    EXPECT_EQ(current(), u"C");
}

} // namespace
