// The filter-condition dialog, shown for real through the modal hook and driven by keys and clicks,
// with its remembered conditions in a real settings file in a temporary folder.
#include "ModuleTestSupport.h"
#include "Qecalendar.h"
#include "Qectrls.h"
#include "Qeiniutils.h"
#include "core/Exception.h"
#include "dialogs/BaseListFrame_Select.h"
#include "tests/support/ScriptedBusinessService.h"
#include "ui/TButton.h"
#include "ui/TCurrencyEdit.h"
#include "ui/TEdit.h"
#include "ui/TPanel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The three strings go to AddField in this order. The name is what a row's field box gives as its
// value and what the settings file keeps. The type decides which conditions and which editor a row
// gets.
struct Field {
    QString title;
    QString name;
    QString type;
};

// The order matters: tests pick fields by position, so item 1 is en_amount, 2 is d_date, 3 is
// vc_name and 4 is b_show. Item 0, vc_code, is the field an unset row shows. One test also relies
// on vc_code and en_amount being neighbours.
const std::vector<Field> listFields = {
    {u"代码"_s, u"vc_code"_s, u"string"_s}, {u"金额"_s, u"en_amount"_s, u"number"_s},
    {u"日期"_s, u"d_date"_s, u"date"_s},    {u"名称"_s, u"vc_name"_s, u"string"_s},
    {u"显示"_s, u"b_show"_s, u"boolean"_s},
};

// The account date with no "AccountDateStep" beside the test program: the database's day.
const TDateTime accountDate = TDateTime::fromParts(2024, 3, 5);

// The operator's settings file in a folder of the test's own, and the host's database date.
class SelectForm : public testing::Test {
protected:
    SelectForm()
    {
        // Members are built before the constructor body runs, so the folder already exists here.
        // The variable has to be set before a test asks for the settings path, or that path would
        // lie outside the folder.
        qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
        // The answer carries a time, 09:30, while the date editors are expected to show the bare
        // day, 2024-03-05.
        service.answer(u"qeHost_DatabaseDate"_s, recordsetText({{u"D_NOW"_s, AdoType::DBTimeStamp}},
                                                               {{TDateTime::fromParts(2024, 3, 5, 9, 30)}}));
    }
    // The destructor body runs before the members are destroyed, so the variable is gone before
    // the folder it names.
    ~SelectForm() override { qunsetenv("XDG_CONFIG_HOME"); }

    static QString iniPath() { return IniFilename(); }
    // Writes the bytes untranslated, so a test controls encoding and line ends exactly. The path's
    // parent folders are made first because the temporary folder starts empty. A failed ASSERT
    // leaves only this helper; the calling test would go on.
    void writeIni(const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(iniPath()).path());
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A missing file and an empty one both give an empty array, so a test that must tell them
    // apart checks for existence itself.
    static QByteArray readIni()
    {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The default "-" marks a key that is absent, which keeps it apart from a key stored with an
    // empty value, as FieldTJ3 is in the GBK test.
    static QString saved(const QString& key)
    {
        return TqeIniFile(iniPath()).ReadString(u"LastSelect"_s, key, u"-"_s);
    }

    // The dialog as the list's find action fills it.
    std::unique_ptr<TSelectForm> filledDialog(const std::vector<Field>& fields = listFields)
    {
        auto dialog = std::make_unique<TSelectForm>(nullptr);
        for (const Field& field : fields)
            dialog->AddField(field.title, field.name, field.type);
        // Called by hand with no sender, and only after the last field has been added.
        dialog->zd1Change(nullptr);
        return dialog;
    }

    // Shows the dialog modally; `act` plays the person, and the dialog's own modal result counts.
    int show(TSelectForm& dialog, const std::function<void(TSelectForm&)>& act)
    {
        // While the hook lives, ShowModal hands control to this function instead of waiting for a
        // person. Checks on visibility belong inside `act`, since a child of a hidden window never
        // counts as visible.
        const ScopedModalHook hook([&](QDialog&) {
            act(dialog);
            // Lets events still queued by the clicks and keys take effect before the modal result
            // is read.
            QApplication::processEvents();
            return dialog.ModalResult();
        });
        return dialog.ShowModal();
    }
    static void clickOk(TSelectForm& dialog) { QTest::mouseClick(dialog.BBtnOK, Qt::LeftButton); }

    // Picks an item of a box with the keyboard, as a person does.
    static void pick(TqeComboBoxValue* box, int item)
    {
        box->setFocus();
        // Home first makes the count of Down keys equal the item's index whatever was selected
        // before: item 3 is Home and three Downs.
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < item; ++i)
            QTest::keyClick(box, Qt::Key_Down);
    }

    static QStringList visibleRows(const TSelectForm& dialog)
    {
        // Each visible row becomes "field name|condition code|editor", for example
        // "en_amount|6|#1,234.50". The three values are filled in by one arg call, so a percent
        // sign in typed text such as "10%" is not taken for a placeholder.
        QStringList rows;
        for (int n = 1; n <= TSelectForm::MaxRows; ++n) {
            const TSelectForm::ConditionRow& row = dialog.Row(n);
            if (row.zd->isVisible())
                rows << u"%1|%2|%3"_s.arg(row.zd->Value(), row.tj->Value(), editorText(row));
        }
        return rows;
    }
    static QString editorText(const TSelectForm::ConditionRow& row)
    {
        // The prefix tells which editor the row shows: none for text, # for a number, @ for a date
        // followed by its tick box. The date is the last case and is assumed, not checked.
        if (row.Edit->isVisible())
            return row.Edit->Text();
        if (row.cEdit->isVisible())
            return u"#"_s + row.cEdit->Text();
        return u"@"_s + row.dEdit->Text() + (row.dEdit->Checked() ? u"[x]"_s : u"[ ]"_s);
    }

    QTemporaryDir folder;
    ScriptedBusinessService service;
};

TEST_F(SelectForm, AtFirstUseOneRowIsShownAndTheWindowIs150High)
{
    // The file exists but has no LastSelect section, so there is nothing to restore and the window
    // keeps its smallest size.
    writeIni("[Other]\nKey=1\n");
    auto dialog = filledDialog();
    EXPECT_EQ(dialog->objectName(), u"SelectForm");
    EXPECT_EQ(dialog->Caption(), u"筛选条件设置");
    show(*dialog, [](TSelectForm& d) {
        EXPECT_EQ(d.RowCount, 1);
        EXPECT_EQ(d.Height(), 150);
        EXPECT_EQ(d.frameGeometry().height(), 150) << "the outer height, frame included";
        EXPECT_EQ(d.ClientWidth(), 397);
        EXPECT_FALSE(d.PanelHead->isVisible());
        EXPECT_EQ(d.PanelMiddle->y(), 0) << "the middle panel starts at the top";
        EXPECT_TRUE(d.ToolButton1->isEnabled());
        EXPECT_EQ(visibleRows(d), QStringList{u"vc_code|0|"_s});
        // Row 1 stands at y 40 and each further row 30 lower, so row 2 is at 70 although it is not
        // shown yet.
        EXPECT_EQ(d.Row(1).zd->geometry(), QRect(22, 40, 114, 20));
        EXPECT_EQ(d.Row(2).tj->geometry(), QRect(150, 70, 73, 20));
        EXPECT_EQ(d.Row(5).Edit->width(), 128);
        EXPECT_EQ(d.BBtnOK->x(), 186);
        EXPECT_EQ(d.BBtnCancel->x(), 290);
        // One pixel of tolerance covers the rounding of a centre when a width is even.
        EXPECT_NEAR(d.frameGeometry().center().x(), d.screen()->availableGeometry().center().x(), 1)
            << "centred on the screen";
    });
}

TEST_F(SelectForm, EachFieldTypeGivesItsConditionsAndEditor)
{
    struct Case {
        int item;
        QStringList captions;
        QStringList codes;
        QString editor; // what visibleRows shows of the row
    };
    // Captions and codes run in parallel by index. The blank caption has code 99, so "equals",
    // code 0, is item 1. Codes 2 to 5 belong to text only, 6 and 7 to the other types.
    const QStringList textCaptions{u""_s,       u"等于"_s, u"不等于"_s, u"开头是"_s,
                                   u"结尾是"_s, u"包含"_s, u"不包含"_s};
    const QStringList textCodes{u"99"_s, u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s};
    const QStringList numberCaptions{u""_s, u"等于"_s, u"不等于"_s, u"大于"_s, u"小于"_s};
    const QStringList numberCodes{u"99"_s, u"0"_s, u"1"_s, u"6"_s, u"7"_s};
    // Row 1 starts on item 0, so beginning with item 1 makes every pick a real change. Item 0
    // comes last to show the text editor returning after a date editor.
    const Case cases[] = {
        {1, numberCaptions, numberCodes, u"en_amount|0|#0.00"_s},
        {2, numberCaptions, numberCodes, u"d_date|0|@2024-03-05[x]"_s},
        {3, textCaptions, textCodes, u"vc_name|0|typed"_s},
        {4, numberCaptions, numberCodes, u"b_show|0|@2024-03-05[x]"_s},
        {0, textCaptions, textCodes, u"vc_code|0|typed"_s},
    };
    auto dialog = filledDialog();
    show(*dialog, [&](TSelectForm& d) {
        d.Row(1).Edit->setFocus();
        // Typed once, before the loop; both later text cases expect this same text, which proves
        // that switching type does not clear it.
        QTest::keyClicks(d.Row(1).Edit, u"typed"_s);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.item);
            pick(d.Row(1).zd, c.item);
            EXPECT_EQ(d.Row(1).tj->Items(), c.captions);
            EXPECT_EQ(d.Row(1).tj->Values(), c.codes);
            // Index 1 is "equals": a newly picked field starts there and not on the blank
            // condition.
            EXPECT_EQ(d.Row(1).tj->ItemIndex(), 1);
            EXPECT_EQ(visibleRows(d), QStringList{c.editor});
        }
        EXPECT_EQ(d.Row(1).Edit->Text(), u"typed") << "the hidden text editor kept its text";
    });
}

TEST_F(SelectForm, RowsAreAddedUpToTenAndTheWindowGrowsHalfUpwards)
{
    auto dialog = filledDialog();
    dialog->Row(4).zd->SetItemIndex(2); // a date field, as a caller may have selected
    show(*dialog, [](TSelectForm& d) {
        const QRect first = d.geometry();
        for (int added = 1; added <= 9; ++added) {
            QTest::mouseClick(d.ToolButton1, Qt::LeftButton);
            EXPECT_EQ(d.RowCount, 1 + added);
            // Each row adds 30, half above and half below. After one click the top is 15 higher
            // and the bottom 15 lower; after nine the height is 150 + 270 = 420.
            EXPECT_EQ(d.geometry(), first.adjusted(0, -15 * added, 0, 15 * added));
            EXPECT_EQ(d.frameGeometry().height(), 150 + 30 * added);
            // Nine clicks on top of the first row make ten, the limit, so the button goes off with
            // the ninth.
            EXPECT_EQ(d.ToolButton1->isEnabled(), added < 9);
        }
        const QStringList rows = visibleRows(d);
        ASSERT_EQ(rows.size(), 10);
        EXPECT_EQ(rows[3], u"d_date|0|@2024-03-05[x]");
        EXPECT_EQ(rows[9], u"vc_code|0|");
        EXPECT_EQ(d.Row(10).zd->y(), 40 + 30 * 9);
    });
}

TEST_F(SelectForm, RememberedConditionsComeBackForTheFieldsStillOffered)
{
    // UTF-8 with our marker: a field the list no longer offers between two it does.
    writeIni("; encoding=UTF-8\n[LastSelect]\niCount=3\n"
             "FieldName1=vc_name\nFieldTJ1=4\nFieldValue1=银行\n"
             "FieldName2=vc_gone\nFieldTJ2=0\nFieldValue2=x\n"
             "FieldName3=en_amount\nFieldTJ3=6\nFieldValue3=1234.5\n"
             "FieldName4=vc_code\nFieldTJ4=0\nFieldValue4=left from an earlier save\n");
    auto dialog = filledDialog();
    const int result = show(*dialog, [](TSelectForm& d) {
        EXPECT_EQ(d.RowCount, 2);
        // The count of 3 stops before entry 4. Entry 2 is dropped and entry 3 moves up into row 2,
        // so rows and entry numbers need not agree after a restore.
        EXPECT_EQ(visibleRows(d), (QStringList{u"vc_name|4|银行"_s, u"en_amount|6|#1,234.50"_s}));
        // The height is 150 + 60 = 210 for two restored rows, while adding one row by the button
        // gives two rows at 180.
        EXPECT_EQ(d.Height(), 150 + 2 * 30) << "each restored row adds its height, row 1 too";
        EXPECT_TRUE(d.ToolButton1->isEnabled());
        clickOk(d);
    });
    EXPECT_EQ(result, mrOk);
    // The save numbers the rows afresh from 1, so the count falls from 3 to 2 and entry 2 now
    // holds what was entry 3.
    EXPECT_EQ(saved(u"iCount"_s), u"2");
    EXPECT_EQ(saved(u"FieldName1"_s), u"vc_name");
    EXPECT_EQ(saved(u"FieldValue1"_s), u"银行");
    EXPECT_EQ(saved(u"FieldName2"_s), u"en_amount");
    EXPECT_EQ(saved(u"FieldTJ2"_s), u"6");
    // Saved as a plain number, without the grouping and the second decimal that the editor shows
    // as 1,234.50.
    EXPECT_EQ(saved(u"FieldValue2"_s), u"1234.5");
    EXPECT_EQ(saved(u"FieldName3"_s), u"en_amount") << "later entries stay, unread";
}

TEST_F(SelectForm, AtMostTenRowsAreRestored)
{
    QByteArray ini = "[LastSelect]\niCount=12\n";
    for (int i = 1; i <= 12; ++i)
        ini += "FieldName" + QByteArray::number(i) + "=vc_code\nFieldTJ" + QByteArray::number(i) +
               "=2\nFieldValue" + QByteArray::number(i) + "=v" + QByteArray::number(i) + "\n";
    writeIni(ini);
    auto dialog = filledDialog();
    show(*dialog, [](TSelectForm& d) {
        // The count of 12 is cut to ten, so v10 is the last value restored and no row is left to
        // add.
        EXPECT_EQ(d.RowCount, 10);
        const QStringList rows = visibleRows(d);
        ASSERT_EQ(rows.size(), 10);
        EXPECT_EQ(rows[9], u"vc_code|2|v10");
        EXPECT_FALSE(d.ToolButton1->isEnabled());
    });
}

TEST_F(SelectForm, BadRememberedValuesFallBackInAGbkFile)
{
    // GBK bytes: 代码 is no field name of the list, the rest is ASCII.
    writeIni("; \xb1\xbe\xce\xc4\xbc\xfe\r\n[LastSelect]\r\niCount=5\r\n"
             "FieldName1=en_amount\r\nFieldTJ1=6\r\nFieldValue1=12abc\r\n"
             "FieldName2=d_date\r\nFieldTJ2=7\r\nFieldValue2=2024-02-30\r\n"
             "FieldName3=vc_code\r\nFieldTJ3=42\r\nFieldValue3=\xd2\xf8\xd0\xd0\r\n"
             "FieldName4=\xb4\xfa\xc2\xeb\r\nFieldValue4=x\r\n"
             "FieldName5=d_date\r\nFieldValue5=2023-12-31\r\n");
    auto dialog = filledDialog();
    show(*dialog, [](TSelectForm& d) {
        // Each fault costs only its own part. 12abc gives 0.00 but keeps condition 6; 30 February
        // gives the account date; code 42 leaves the condition empty. Entry 4 is dropped whole,
        // and entry 5, with no stored condition, gets 0.
        EXPECT_EQ(visibleRows(d), (QStringList{u"en_amount|6|#0.00"_s, u"d_date|7|@2024-03-05[x]"_s,
                                               u"vc_code||银行"_s, u"d_date|0|@2023-12-31[x]"_s}));
        EXPECT_EQ(d.Row(3).tj->ItemIndex(), -1) << "a code the row does not offer";
        clickOk(d);
    });
    EXPECT_EQ(saved(u"FieldValue3"_s), u"银行");
    // The key is written with an empty value; had it not been written, 42 would still stand here.
    EXPECT_EQ(saved(u"FieldTJ3"_s), u"");
    EXPECT_TRUE(readIni().contains("\xd2\xf8\xd0\xd0")) << "the file stays GBK";
}

TEST_F(SelectForm, OnlyNamesFoundBetweenCommasOfTheOfferedFieldsAreRestored)
{
    const std::vector<Field> fields = {
        {u"代码"_s, u"vc_code"_s, u"string"_s},
        {u"带空格"_s, u"vc name"_s, u"string"_s},
        {u"名称"_s, u"vc_name"_s, u"string"_s},
    };
    // A name with a blank stands in quotes in the offered text; names differing in case are others.
    writeIni("[LastSelect]\niCount=3\nFieldName1=vc "
             "name\nFieldName2=VC_CODE\nFieldName3=vc_name\nFieldValue3=x\n");
    auto dialog = filledDialog(fields);
    // Entries 1 and 2 are dropped, so entry 3 fills row 1, with condition 0 because none is stored
    // for it.
    show(*dialog, [](TSelectForm& d) { EXPECT_EQ(visibleRows(d), QStringList{u"vc_name|0|x"_s}); });
}

TEST_F(SelectForm, ANameSpanningSeveralOfferedFieldsIsNoneOfThem)
{
    // Found between commas of the offered text, yet no field: restored, it would leave a row
    // without a field.
    writeIni("[LastSelect]\niCount=2\nFieldName1=vc_code,en_amount\nFieldValue1=x\n"
             "FieldName2=vc_name\nFieldValue2=y\n");
    auto dialog = filledDialog();
    show(*dialog, [](TSelectForm& d) { EXPECT_EQ(visibleRows(d), QStringList{u"vc_name|0|y"_s}); });
}

TEST_F(SelectForm, AHugeCountReadsOnlyTheEntriesTheFileHolds)
{
    // Entry by entry up to the count, showing would take hours.
    writeIni("[LastSelect]\niCount=2147483647\nFieldName1=vc_code\nFieldValue1=a\n"
             "FieldName02=vc_name\nFieldName+3=vc_name\nFieldName-1=vc_name\n"
             "FIELDNAME2147483647=vc_name\nfieldtj2147483647=4\nFieldValue2147483647=b\n");
    auto dialog = filledDialog();
    // The count is the largest 32-bit signed integer, and the entry with that very number is still
    // included. Keys match in any case, but 02, +3 and -1 are not accepted as entry numbers.
    show(*dialog, [](TSelectForm& d) {
        EXPECT_EQ(visibleRows(d), (QStringList{u"vc_code|0|a"_s, u"vc_name|4|b"_s}));
    });
}

TEST_F(SelectForm, ARememberedTextTheFileCannotHoldAgainSavesNothing)
{
    // A carriage return inside a value of an LF file reads as part of it, but no value may be
    // written with one; entry by entry, OK left entry 1 with the new field and the old value.
    const QByteArray before = "[LastSelect]\niCount=2\nFieldName1=vc_code\nFieldValue1=a\rb\n"
                              "FieldName2=vc_name\nFieldValue2=c\n";
    writeIni(before);
    auto dialog = filledDialog();
    // FormShow and BBtnOKClick are called directly, so the exception reaches EXPECT_THROW without
    // passing through Qt's event handling, which does not support that.
    dialog->FormShow(dialog.get());
    ASSERT_EQ(dialog->RowCount, 2);
    // Swapping the two fields makes even a partial save visible, since both stored names would
    // change.
    dialog->Row(1).zd->SetValue(u"vc_name"_s);
    dialog->Row(2).zd->SetValue(u"vc_code"_s);
    EXPECT_THROW(dialog->BBtnOKClick(nullptr), Exception);
    EXPECT_EQ(readIni(), before);
}

TEST_F(SelectForm, OkSavesWhatTheRowsShowAndCancelSavesNothing)
{
    // The file must exist for OK to write anything; a count of 0 means that nothing is restored.
    writeIni("[LastSelect]\niCount=0\n");
    auto dialog = filledDialog();
    show(*dialog, [](TSelectForm& d) {
        d.Row(1).Edit->setFocus();
        QTest::keyClicks(d.Row(1).Edit, u"10%"_s);
        // Item 3 is "begins with", whose code is 2, because the blank condition takes item 0.
        pick(d.Row(1).tj, 3);
        QTest::mouseClick(d.ToolButton1, Qt::LeftButton);
        pick(d.Row(2).zd, 1);
        d.Row(2).cEdit->setFocus();
        // Selects the 0.00 already there so that the typed number replaces it.
        d.Row(2).cEdit->selectAll();
        QTest::keyClicks(d.Row(2).cEdit, u"-1234.5"_s);
        QTest::mouseClick(d.ToolButton1, Qt::LeftButton);
        pick(d.Row(3).zd, 2);
        // The tick changes what the condition reads as, not what is saved: Conditions gives an
        // empty text, while the file still gets 2024-03-05.
        d.Row(3).dEdit->SetChecked(false);
        clickOk(d);
    });
    const std::pair<QString, QString> expected[] = {
        {u"iCount"_s, u"3"_s},
        {u"FieldName1"_s, u"vc_code"_s},
        {u"FieldTJ1"_s, u"2"_s},
        {u"FieldValue1"_s, u"10%"_s},
        {u"FieldName2"_s, u"en_amount"_s},
        {u"FieldTJ2"_s, u"0"_s},
        {u"FieldValue2"_s, u"-1234.5"_s},
        {u"FieldName3"_s, u"d_date"_s},
        {u"FieldValue3"_s, u"2024-03-05"_s},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(saved(key), value) << key.toStdString();
    const std::vector<TSelectForm::RowCondition> read = dialog->Conditions();
    ASSERT_EQ(read.size(), 3u);
    // The field is given as its position in the order of AddField, here 0 for vc_code and 2 for
    // d_date.
    EXPECT_EQ(read[0].field, 0);
    EXPECT_EQ(read[0].code, u"2");
    EXPECT_EQ(read[0].shown, u"10%");
    EXPECT_EQ(read[1].type, u"number");
    EXPECT_EQ(read[1].shown, u"-1,234.50");
    EXPECT_EQ(read[1].number, *Decimal::parse(u"-1234.5"));
    EXPECT_EQ(read[2].type, u"date");
    EXPECT_EQ(read[2].shown, u"") << "the date's box is not ticked";
    EXPECT_EQ(read[2].field, 2);

    // Taken after the first save, so the second dialog restores three rows from it and Cancel must
    // leave it the same byte for byte.
    const QByteArray before = readIni();
    auto again = filledDialog();
    const int result = show(*again, [](TSelectForm& d) {
        EXPECT_EQ(d.RowCount, 3);
        d.Row(1).Edit->setFocus();
        QTest::keyClicks(d.Row(1).Edit, u"changed"_s);
        QTest::mouseClick(d.BBtnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(readIni(), before);
}

TEST_F(SelectForm, WithoutTheFileNothingIsRememberedOrWritten)
{
    // No settings file is written first. OK must still close the dialog with mrOk, yet not create
    // the file.
    auto dialog = filledDialog();
    const int result = show(*dialog, [](TSelectForm& d) {
        QTest::keyClicks(d.Row(1).Edit, u"x"_s);
        clickOk(d);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_FALSE(QFileInfo::exists(iniPath()));
}

} // namespace
