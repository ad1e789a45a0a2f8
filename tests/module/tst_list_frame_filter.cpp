// Filtering the list through the find action: the real condition dialog, answered through the
// modal hook and driven by keys and clicks, over a list of texts, amounts, dates and a pick list.
#include "ListFrameFixture.h"
#include "ModuleTestSupport.h"
#include "Qectrls.h"
#include "core/Decimal.h"
#include "data/DataErrors.h"
#include "data/TADODataSet.h"
#include "dialogs/BaseListFrame_Select.h"
#include "grid/TDBGridEh.h"
#include "list_frame/Base_ListFrame.h"
#include "tests/support/ScriptedBusinessService.h"
#include "ui/TButton.h"
#include "ui/TCurrencyEdit.h"
#include "ui/TEdit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A dataset that refuses deletions once it has allowed a number of them.
class RefusingDataSet : public TADODataSet {
public:
    // Deletions still let through before the refusal; left empty, there is no limit.
    std::optional<int> deletionsAllowed;
    // Text of the wait window at the moment of the refusal, kept because that window is expected
    // to be gone once the caller has the error.
    QString waitTextAtRefusal;

protected:
    void deleteSourceRow() override
    {
        // The old value is compared and then lowered: starting from 1, the first call sees 1 and
        // deletes, the second sees 0 and throws. An empty optional ends the test before it is
        // dereferenced.
        if (deletionsAllowed && (*deletionsAllowed)-- <= 0) {
            // The text has to be read before the throw, since unwinding the stack may take the
            // wait window down.
            for (const QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() == u"qeWaitForm" && window->isVisible())
                    waitTextAtRefusal = window->findChild<QLabel*>()->text();
            }
            throw EDatabaseError(u"The row is locked"_s);
        }
        TADODataSet::deleteSourceRow();
    }
};

// Text fields get a length of 40 and other types 0; precision and scale matter for the numeric
// amount.
FieldDef field(const QString& name, AdoType type, int precision = 0, int scale = 0)
{
    return nullableField(name, type, type == AdoType::VarWChar ? 40 : 0, precision, scale);
}

Variant date(int year, int month, int day)
{
    return TDateTime::fromParts(year, month, day);
}

// Codes A to E: names, amounts of two decimals, dates around the account date 2024-03-05, and a
// kind shown through the pick list 二/十二 for the stored keys 2 and 12. Row D holds NULLs.
RecordsetPtr listRows()
{
    RecordsetPtr rs = Recordset::create();
    rs->appendField(field(u"vc_code"_s, AdoType::VarWChar));
    rs->appendField(field(u"vc_name"_s, AdoType::VarWChar));
    rs->appendField(field(u"en_amount"_s, AdoType::Numeric, 18, 2));
    rs->appendField(field(u"d_date"_s, AdoType::DBDate));
    rs->appendField(field(u"l_kind"_s, AdoType::Integer));
    rs->appendField(field(u"b_show"_s, AdoType::Boolean));
    rs->open();
    // Amounts are parsed from text so that 100.50 is held as an exact decimal. The parse result is
    // dereferenced at once, so the text must be a valid number.
    const auto amount = [](const char* text) { return Variant(*Decimal::parse(QString::fromUtf8(text))); };
    const std::vector<std::vector<Variant>> rows = {
        {u"A"_s, u"甲一"_s, amount("100.00"), date(2024, 3, 1), 2, true},
        {u"B"_s, u"甲二"_s, amount("100.50"), date(2024, 3, 5), 12, false},
        {u"C"_s, u"乙一"_s, amount("1234.50"), date(2024, 3, 9), 2, true},
        {u"D"_s, u"乙二"_s, Variant(), Variant(), Variant(), false},
        {u"E"_s, u"丙一"_s, amount("2000.00"), date(2024, 3, 5), 12, true},
    };
    for (const std::vector<Variant>& row : rows) {
        rs->addNew();
        // Values go in by field position, so the order inside a row above must match the order of
        // the appendField calls.
        std::vector<std::pair<int, Variant>> values;
        for (std::size_t i = 0; i < row.size(); ++i)
            values.emplace_back(int(i), row[i]);
        rs->setValues(values);
    }
    return rs;
}

// What a person enters in one condition row: the field item, the condition item and, for text
// and number rows, what they type into the editor (date rows keep the account date).
struct RowInput {
    int field;
    int condition;
    QString typed;
};

// Field items as the list offers them, and the condition items of text and of number/date rows.
enum FieldItem { Code, Name, Amount, Date, Kind };
// The values are item positions, because pick() presses Down that many times. Reordering an
// enumerator or an item in the dialog would make the cases choose another condition; Contains, for
// instance, is five steps below the blank choice.
enum TextCondition { TextBlank, TextEquals, TextDiffers, BeginsWith, EndsWith, Contains, Lacks };
// Blank, equals and differs share positions 0 to 2 with the text conditions, but from 3 on the
// lists part: Greater stands where a text row has BeginsWith.
enum NumberCondition { NumberBlank, NumberEquals, NumberDiffers, Greater, Less };

// Sets up a shown list of five rows whose filter dialog can be driven by real keys and clicks. The
// constructor prepares settings, scripted date and columns before the first refresh, so a test
// starts with rows A to E loaded and the refresh counter at 1.
class ListFrameFilter : public testing::Test {
protected:
    ListFrameFilter()
    {
        qputenv("XDG_CONFIG_HOME", settingsFolder.path().toUtf8()); // nothing remembered
        // The scripted account date carries a time, 9:30, while the rows hold plain dates. The
        // case that expects B and E for "equals the account date" therefore also checks that the
        // time does not count.
        service.answer(u"qeHost_DatabaseDate"_s, recordsetText({{u"D_NOW"_s, AdoType::DBTimeStamp}},
                                                               {{TDateTime::fromParts(2024, 3, 5, 9, 30)}}));
        window.resize(700, 300);
        frame = new TBaseListFrame(&window, u"ListFrame"_s);
        frame->SetAlign(alClient);
        frame->SetLookField(u"vc_code"_s);
        // The hidden column comes first and shares its field with the visible 名称 column, so an
        // offer of hidden columns would show up as an extra first item.
        addColumn(u"vc_name"_s, u"隐藏"_s)->SetVisible(false);
        addColumn(u"vc_code"_s, u"代码"_s);
        addColumn(u"b_show"_s, u"显示"_s)->SetCheckboxes(true);
        addColumn(u"vc_name"_s, u"名称"_s);
        addColumn(u"en_amount"_s, u"金额"_s);
        addColumn(u"vc_missing"_s, u"缺少"_s); // a field the dataset lacks
        addColumn(u"d_date"_s, u"日期"_s);
        TColumnEh* kind = addColumn(u"l_kind"_s, u"类别"_s);
        // Pick list and key list pair up by position: key 2 is shown as 二 and key 12 as 十二.
        kind->SetPickList({u"二"_s, u"十二"_s});
        kind->SetKeyList({u"2"_s, u"12"_s});
        // Filtering deletes rows from the recordset, so the handler builds a new one at each
        // refresh; that is how F5 can bring back what a filter removed.
        frame->SetOnRefresh([this](TDataSet*& shown) {
            ++refreshes;
            dataSet.SetRecordset(listRows());
            shown = &dataSet;
        });
        frame->RefreshData();
        window.show();
        // Focus and key events need a window that is really on screen, so the constructor waits
        // for it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The destructor body runs before the members are destroyed, so the variable is cleared while
    // the temporary folder still exists and later tests do not inherit a path to a deleted one.
    ~ListFrameFilter() override { qunsetenv("XDG_CONFIG_HOME"); }

    TColumnEh* addColumn(const QString& fieldName, const QString& title)
    {
        TColumnEh* column = frame->DBGridEh1->Columns().Add();
        column->SetFieldName(fieldName);
        column->Title().SetCaption(title);
        return column;
    }

    // Reads the recordset directly, without moving the dataset's cursor, and joins the codes in
    // row order. Rows count from 1 and fields from 0, so field 0 is vc_code.
    QString shownCodes() const
    {
        QString codes;
        const RecordsetPtr& rs = dataSet.Recordset();
        for (int i = 1; i <= rs->recordCount(); ++i)
            codes += rs->valueAt(i, 0).toString();
        return codes;
    }

    // Ctrl+F on the grid, with `act` playing the person in the dialog it opens.
    void find(const std::function<void(TSelectForm&)>& act)
    {
        // The hook takes the place of the dialog's own modal loop, and the number it returns is
        // the dialog's result. A window of another type fails the test and is rejected, so act()
        // is not handed a null dialog.
        const ScopedModalHook hook([&](QDialog& window) {
            auto* dialog = qobject_cast<TSelectForm*>(&window);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return int(QDialog::Rejected);
            act(*dialog);
            // Lets events queued by the clicks run before the result is read.
            QApplication::processEvents();
            return dialog->ModalResult();
        });
        frame->DBGridEh1->setFocus();
        QTest::keyClick(frame->DBGridEh1, Qt::Key_F, Qt::ControlModifier);
    }

    // Home goes to the first item whatever was chosen before, so the item number counts from 0:
    // item 2 is Home, Down, Down.
    static void pick(TqeComboBoxValue* box, int item)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < item; ++i)
            QTest::keyClick(box, Qt::Key_Down);
    }
    // Types digits as keys and Chinese text as an input method commits it.
    static void type(TEdit* editor, const QString& text)
    {
        editor->setFocus();
        // With the old text selected, what is entered replaces it instead of being added to it.
        editor->selectAll();
        if (qobject_cast<TCurrencyEdit*>(editor)) {
            QTest::keyClicks(editor, text);
            return;
        }
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(editor, &commit);
    }
    // Enters the rows, adding rows with the dialog's button as needed, and clicks OK.
    static void enter(TSelectForm& dialog, const std::vector<RowInput>& rows)
    {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The dialog counts its condition rows from 1, the vector from 0. A row is added just
            // when the next one does not exist yet, so a single condition uses the row the dialog
            // opens with.
            const int n = int(i) + 1;
            if (n > dialog.RowCount)
                QTest::mouseClick(dialog.ToolButton1, Qt::LeftButton);
            const TSelectForm::ConditionRow& row = dialog.Row(n);
            // The field is picked first because its type decides which conditions and which editor
            // the row offers. After that the visible editor takes the text; a date row shows
            // neither of the two, so its typed text goes unused.
            pick(row.zd, rows[i].field);
            pick(row.tj, rows[i].condition);
            if (row.Edit->isVisible())
                type(row.Edit, rows[i].typed);
            else if (row.cEdit->isVisible())
                type(row.cEdit, rows[i].typed);
        }
        QTest::mouseClick(dialog.BBtnOK, Qt::LeftButton);
    }

    // Looks for the window's existence and not its visibility, so a wait form that was merely
    // hidden and left behind counts as well.
    static bool waitFormShown()
    {
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == u"qeWaitForm")
                return true;
        }
        return false;
    }

    QTemporaryDir settingsFolder;
    ScriptedBusinessService service;
    QWidget window;
    TBaseListFrame* frame;
    RefusingDataSet dataSet;
    int refreshes = 0;
};

TEST_F(ListFrameFilter, TheDialogOffersTheVisibleDataColumnsAndCancelChangesNothing)
{
    find([](TSelectForm& d) {
        // Five of the eight columns remain: the hidden one, the check box column and the one whose
        // field the dataset lacks are left out.
        EXPECT_EQ(d.Row(1).zd->Items(), (QStringList{u"代码"_s, u"名称"_s, u"金额"_s, u"日期"_s, u"类别"_s}));
        // No row has been added by a click at this point, so this also shows that row 10 has its
        // field list from the start.
        EXPECT_EQ(d.Row(10).zd->Values(),
                  (QStringList{u"vc_code"_s, u"vc_name"_s, u"en_amount"_s, u"d_date"_s, u"l_kind"_s}));
        EXPECT_EQ(d.Row(10).zd->ItemIndex(), 0);
        EXPECT_EQ(d.FieldTypes, (QStringList{u"string"_s, u"string"_s, u"number"_s, u"date"_s, u"string"_s}))
            << "the pick list's integers count as texts";
        EXPECT_TRUE(d.Row(1).Edit->isVisible()) << "row 1 was set up for its field";
        pick(d.Row(1).tj, BeginsWith); // an empty text would remove every row
        QTest::mouseClick(d.BBtnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(shownCodes(), u"ABCDE");
    // The single refresh is the constructor's, so cancelling did not reload the list.
    EXPECT_EQ(refreshes, 1);
}

struct FilterCase {
    const char* name;
    std::vector<RowInput> rows;
    // Codes left after filtering, in row order. Its length is also the row count expected of the
    // grid, and its first letter the expected current row.
    QString kept;
};

void PrintTo(const FilterCase& c, std::ostream* out)
{
    *out << c.name;
}

class Filtering : public ListFrameFilter, public testing::WithParamInterface<FilterCase> {};

TEST_P(Filtering, KeepsTheRowsThatPassAndF5BringsEveryRowBack)
{
    const FilterCase& c = GetParam();
    dataSet.Last(); // wherever the cursor stands, every row is tested
    find([&](TSelectForm& d) { enter(d, c.rows); });

    EXPECT_EQ(shownCodes(), c.kept);
    EXPECT_FALSE(dataSet.ControlsDisabled());
    EXPECT_FALSE(waitFormShown());
    EXPECT_EQ(frame->DBGridEh1->model()->rowCount(), c.kept.size()) << "the grid heard of the change";
    if (!c.kept.isEmpty()) {
        EXPECT_EQ(frame->GetCurrentNodeID().toString(), c.kept.left(1)) << "on the first remaining row";
    }

    QTest::keyClick(frame->DBGridEh1, Qt::Key_F5);
    EXPECT_EQ(shownCodes(), u"ABCDE");
    EXPECT_EQ(frame->DBGridEh1->model()->rowCount(), 5);
}

// Amounts compare as numbers: above 100 keeps B with 100.50, so the half is not rounded away, and
// below 1234.5 drops C, whose 1234.50 is equal. Row D, with NULL amount, date and kind, fails the
// comparisons on those fields. Kinds compare by shown text: 二 equals key 2 alone (A, C), but 十二
// ends in 二 too, which adds B and E. The blank choice sets no condition, even where a text was
// typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Filtering,
    testing::Values(FilterCase{"TextContains", {{Name, Contains, u"甲"_s}}, u"AB"_s},
                    FilterCase{"TextEqualsIsExact", {{Code, TextEquals, u"c"_s}}, u""_s},
                    FilterCase{"EmptyBeginningRemovesEveryRow", {{Code, BeginsWith, u""_s}}, u""_s},
                    FilterCase{"EmptyLackingKeepsEveryRow", {{Code, Lacks, u""_s}}, u"ABCDE"_s},
                    FilterCase{"AmountAbove100KeepsTheHalf", {{Amount, Greater, u"100"_s}}, u"BCE"_s},
                    FilterCase{"AmountAboveAGroupedThousand", {{Amount, Greater, u"1000"_s}}, u"CE"_s},
                    FilterCase{"AmountBelow", {{Amount, Less, u"1234.5"_s}}, u"AB"_s},
                    FilterCase{"AmountEqualsWhateverTheFormat", {{Amount, NumberEquals, u"100"_s}}, u"A"_s},
                    FilterCase{"DateAfterTheAccountDate", {{Date, Greater, u""_s}}, u"C"_s},
                    FilterCase{"DateEqualsTheAccountDate", {{Date, NumberEquals, u""_s}}, u"BE"_s},
                    FilterCase{"PickListEqualsKeepsKey2Not12", {{Kind, TextEquals, u"二"_s}}, u"AC"_s},
                    FilterCase{"PickListEndingMatchesBothKeys", {{Kind, EndsWith, u"二"_s}}, u"ABCE"_s},
                    FilterCase{
                        "TwoConditions", {{Name, Contains, u"乙"_s}, {Amount, Greater, u"1000"_s}}, u"C"_s},
                    FilterCase{"EveryRowAtTheBlankChoice",
                               {{Code, TextBlank, u"X"_s},
                                {Name, TextBlank, u""_s},
                                {Amount, NumberBlank, u"5"_s},
                                {Date, NumberBlank, u""_s},
                                {Kind, TextBlank, u"二"_s}},
                               u"ABCDE"_s}),
    [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(ListFrameFilter, ARefusedDeletionEndsTheWalkAndReachesTheCaller)
{
    // The condition 甲 holds for A and B, so C, D and E are to go. The walk starts at the last row,
    // which leaves ABCD after one deletion.
    dataSet.deletionsAllowed = 1; // E goes, D is refused
    const ScopedModalHook hook([this](QDialog& window) {
        auto& dialog = static_cast<TSelectForm&>(window);
        enter(dialog, {{Name, Contains, u"甲"_s}});
        QApplication::processEvents();
        return dialog.ModalResult();
    });

    // The action's handler is called directly instead of through find(), because Qt does not
    // support exceptions passing through its event delivery, which a simulated Ctrl+F would
    // require.
    EXPECT_THROW(frame->acFindExecute(frame->acFind), EDatabaseError);

    EXPECT_EQ(dataSet.waitTextAtRefusal, u"正在努力为您筛选数据，请稍候...");
    EXPECT_EQ(shownCodes(), u"ABCD") << "what went before the error stays gone";
    // The error must not leave the dataset with its controls disabled: the grid has to follow the
    // one deletion that did happen, hence four rows.
    EXPECT_FALSE(dataSet.ControlsDisabled());
    EXPECT_EQ(frame->DBGridEh1->model()->rowCount(), 4);
    EXPECT_FALSE(waitFormShown());
}

} // namespace
