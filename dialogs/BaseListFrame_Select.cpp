/*
 * Keeps ten rows of controls and reads the first RowCount of them as conditions. The index of a
 * row's selected field looks up its type in FieldTypes, and that type picks both the condition
 * list and the one editor left visible, so field items and FieldTypes must stay in the same order.
 * A row comes into use through showRow, setupRow and growByRow.
 */
#include "dialogs/BaseListFrame_Select.h"

#include "Qecalendar.h"
#include "Qectrls.h"
#include "shared/qePubUtils.h"
#include "ui/TButton.h"
#include "ui/TCurrencyEdit.h"
#include "ui/TEdit.h"
#include "ui/TPanel.h"

using namespace Qt::StringLiterals;

namespace {

struct Condition {
    QString caption;
    QString code;
};

const std::vector<Condition>& textConditions()
{
    static const std::vector<Condition> conditions = {
        {QString(), u"99"_s},  {u"等于"_s, u"0"_s}, {u"不等于"_s, u"1"_s}, {u"开头是"_s, u"2"_s},
        {u"结尾是"_s, u"3"_s}, {u"包含"_s, u"4"_s}, {u"不包含"_s, u"5"_s},
    };
    return conditions;
}

const std::vector<Condition>& numberConditions()
{
    static const std::vector<Condition> conditions = {
        {QString(), u"99"_s}, {u"等于"_s, u"0"_s}, {u"不等于"_s, u"1"_s},
        {u"大于"_s, u"6"_s},  {u"小于"_s, u"7"_s},
    };
    return conditions;
}

} // namespace

TSelectForm::TSelectForm(QObject* AOwner) : TBaseDialogForm(AOwner, u"SelectForm"_s, Descendant{})
{
    buildLayout();
    OnCreate = [this](QObject* sender) { FormCreate(sender); };
    OnShow = [this](QObject* sender) { FormShow(sender); };
    // Comes last because it runs OnCreate, here FormCreate, which already needs the panels and the
    // handler bound above.
    DoCreate();
}

TSelectForm::~TSelectForm() = default;

const TSelectForm::ConditionRow& TSelectForm::Row(int n) const
{
    Q_ASSERT(n >= 1 && n <= MaxRows);
    return m_rows[std::size_t(n) - 1];
}

void TSelectForm::AddField(const QString& caption, const QString& name, const QString& type)
{
    for (const ConditionRow& row : m_rows) {
        row.zd->AddItemValue(caption, name);
        // A box without a selection takes the first field; later calls leave the selection alone.
        if (row.zd->ItemIndex() < 0)
            row.zd->SetItemIndex(0);
    }
    FieldTypes.append(type);
}

std::vector<TSelectForm::RowCondition> TSelectForm::Conditions() const
{
    std::vector<RowCondition> conditions;
    for (int n = 1; n <= RowCount; ++n) {
        const ConditionRow& row = Row(n);
        // Text and number are copied whatever the type; only `shown` depends on it, and stays
        // empty for a date whose box is not ticked.
        RowCondition condition{row.zd->ItemIndex(), row.tj->Value(), fieldType(n), row.Edit->Text(), {},
                               row.cEdit->Value()};
        if (condition.type == u"string")
            condition.shown = condition.text;
        else if (condition.type == u"number")
            condition.shown = row.cEdit->Text();
        else if (row.dEdit->Checked())
            condition.shown = row.dEdit->Text();
        conditions.push_back(std::move(condition));
    }
    return conditions;
}

void TSelectForm::FormCreate(QObject* Sender)
{
    TBaseDialogForm::FormCreate(Sender);
    PanelHead->Hide();
    RowCount = 1;
    // The window's outer height; sized without being placed, so that it still opens centred.
    SetHeight(150);
}

void TSelectForm::zd1Change(QObject*)
{
    SetupRow(u"1"_s);
}

void TSelectForm::ToolButton1Click(QObject*)
{
    // Counted first, as the new row's number is the new count: from 1, row 2 is shown and set up.
    // Disabling the button at MaxRows keeps Row within its range.
    ++RowCount;
    showRow(RowCount);
    setupRow(RowCount);
    growByRow();
    if (RowCount == MaxRows)
        ToolButton1->SetEnabled(false);
}

void TSelectForm::SetupRow(const QString& ARow)
{
    setupRow(ARow.toInt());
}

void TSelectForm::setupRow(int n)
{
    const ConditionRow& row = Row(n);
    const QString type = fieldType(n);
    row.tj->Clear();
    // Dates share the number list, so they offer greater and less but no text matching.
    for (const Condition& condition : type == u"string" ? textConditions() : numberConditions())
        row.tj->AddItemValue(condition.caption, condition.code);
    // Index 1 is "等于" in both lists, because the blank choice takes index 0.
    row.tj->SetItemIndex(1);
    row.Edit->SetVisible(type == u"string");
    row.cEdit->SetVisible(type == u"number");
    row.dEdit->setVisible(type == u"date");
    if (type == u"date") {
        row.dEdit->SetDateTime(GetAccountDate());
        row.dEdit->SetShowCheckbox(true);
        row.dEdit->SetChecked(true);
    }
}

QString TSelectForm::fieldType(int n) const
{
    const int item = Row(n).zd->ItemIndex();
    // No selection, or an item without a type entry, gives an empty text, which the next line
    // turns into "date".
    const QString type = item >= 0 && item < FieldTypes.size() ? FieldTypes[item] : QString();
    return type == u"string" || type == u"number" ? type : u"date"_s;
}

void TSelectForm::showRow(int n)
{
    const ConditionRow& row = Row(n);
    row.zd->setVisible(true);
    row.tj->setVisible(true);
    // The text editor is shown for every type at first; the setupRow call that follows leaves only
    // the fitting one visible.
    row.Edit->Show();
}

void TSelectForm::growByRow()
{
    // Moving up by half the growth keeps the middle in place: top 200 and height 150 become 185
    // and 180, with the middle at 275 both times.
    SetBounds(Left(), Top() - 15, Width(), Height() + 30);
}
