#pragma once

#include "core/Decimal.h"
#include "dialogs/Base_DlgForm.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

class TButton;
class TCurrencyEdit;
class TEdit;
class TqeComboBoxValue;
class TqefDateTimePicker;

// The dialog "筛选条件设置": up to ten filter conditions, each a field, a condition and a value
// whose editor follows the field's type. It filters nothing itself.
//
// How a caller uses it, once per filtering:
// 1. Create it (no owner needed) and offer the fields: AddField for each, or by hand the same items
//    in all ten field boxes (AddItemValue, caption the field's title, value the field's name, item 0
//    selected in each box) and one FieldTypes entry per item: "string", "number" or "date" (any
//    other text counts as "date").
// 2. Run zd1Change, so that row 1's editor and conditions suit its field, and ShowModal.
// 3. After mrOk read Conditions(), or for each row n from 1 to RowCount the controls of Row(n)
//    (also found by the names "zd"n, "tj"n, "Edit"n, "cEdit"n and "dEdit"n). Destroy the dialog.
//
// Conditions: for "string" fields the blank choice (code "99", every record passes), "等于" "0",
// "不等于" "1", "开头是" "2", "结尾是" "3", "包含" "4", "不包含" "5"; for "number" and "date" fields
// the blank choice, "等于" "0", "不等于" "1", "大于" "6", "小于" "7". "等于" is selected after every
// change of a row's field.
//
// The conditions of the last OK are remembered in the operator's settings file (IniFilename),
// section "LastSelect" (dialogs/LastSelect.h): "iCount" and, for i from 1, "FieldName"i,
// "FieldTJ"i, "FieldValue"i (the text, the number in its general form, or the date as qeDateToStr
// writes it). Showing restores them, in order, for the fields the list still offers, into at most
// ten rows, each with its field selected; a number that is not one gives 0, a date that cannot be
// read keeps the account date, a condition the row does not offer leaves the condition box without
// a selection. OK saves them in one write of the file, or raises Exception and leaves the file as
// it was (a remembered text holding a line break). Without the file nothing is remembered.
//
// Layout: client width 397, height 150 with one row, centred; PanelHead hidden; PanelMiddle fills
// the rest above the foot and holds row n at top 40 + 30(n-1) and ToolButton1 "新增筛选项", which
// adds a row (the window grows by 30 pixels, 15 of them upwards) until ten are in use.
class TSelectForm : public TBaseDialogForm {
    Q_OBJECT
public:
    static constexpr int MaxRows = 10;

    explicit TSelectForm(QObject* AOwner);
    ~TSelectForm() override;

    // Rows in use: 1 to RowCount.
    std::int32_t RowCount = 1;
    // The type of each field item, by item index.
    QStringList FieldTypes;

    TPanel* PanelMiddle = nullptr;
    TButton* ToolButton1 = nullptr;
    // The controls of one condition row.
    struct ConditionRow {
        TqeComboBoxValue* zd = nullptr;      // the field: caption the title, value the field name
        TqeComboBoxValue* tj = nullptr;      // the condition: caption and code
        TEdit* Edit = nullptr;               // the text editor
        TCurrencyEdit* cEdit = nullptr;      // the number editor
        TqefDateTimePicker* dEdit = nullptr; // the date editor, with a check box
    };
    // Row n, from 1 to MaxRows.
    const ConditionRow& Row(int n) const;

    // Offers a field in every field box, the first one added selected, and appends its type.
    void AddField(const QString& caption, const QString& name, const QString& type);

    // What rows 1 to RowCount ask for.
    struct RowCondition {
        int field = -1; // the selected item of the field box, -1 for none
        QString code;   // the condition code
        QString type;   // the field's type: "string", "number" or "date"
        QString text;   // the text editor's text, whatever the type (pick-list columns read it)
        QString shown;  // the value as the type's editor shows it: the text; the number formatted
                        // (",0.00" groups it); the date when its box is ticked, else empty
        Decimal number; // the number editor's value, exactly
    };
    std::vector<RowCondition> Conditions() const;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    // Row 1's field box changed (the other boxes run SetupRow for their row directly).
    void zd1Change(QObject* Sender);
    void ToolButton1Click(QObject* Sender);
    void BBtnOKClick(QObject* Sender);
    // Rebuilds the condition list of row ARow ("1" to "10") for its field's type, selects "等于"
    // and shows the row's editor for that type. The editors keep their contents.
    void SetupRow(const QString& ARow);

private:
    void buildLayout();
    void setupRow(int n);
    // Shows row n's field box, condition box and text editor.
    void showRow(int n);
    // Taller by one row, half of it upwards.
    void growByRow();
    // The type of row n's selected field; "date" for anything but "string" and "number".
    QString fieldType(int n) const;
    // Puts a remembered value into row n's visible editor.
    void restoreValue(int n, const QString& value);
    // The value text of row n's first visible editor, as it is remembered.
    QString rememberedValue(int n) const;

    std::array<ConditionRow, MaxRows> m_rows;
};
