/*
 * Builds the filter form in code: the window's captions and button handlers first, then MaxRows
 * condition rows on one panel filling the client area, and last the button whose click goes to
 * ToolButton1Click. Each row puts a text, a number and a date editor on the same spot, so no two
 * of them should show at once. All rows exist from the start and only the first begins visible. A
 * change in a row's first box runs the handler that sets up that row.
 */
#include "Qecalendar.h"
#include "Qectrls.h"
#include "dialogs/BaseListFrame_Select.h"
#include "ui/TButton.h"
#include "ui/TCurrencyEdit.h"
#include "ui/TEdit.h"
#include "ui/TLabel.h"
#include "ui/TPanel.h"

using namespace Qt::StringLiterals;

namespace {

// Row n has its top at FirstRowTop + RowHeight * (n - 1): row 1 at 40, row 3 at 40 + 30 * 2 = 100.
constexpr int RowHeight = 30;
constexpr int FirstRowTop = 40;

QFont boxFont(const QWidget* control)
{
    return layoutFont(control->font(), u"宋体"_s, 12);
}

TqeComboBoxValue* comboBox(QWidget* parent, const QString& name, int left, int top, int width)
{
    auto* box = new TqeComboBoxValue(parent);
    box->setObjectName(name);
    box->setGeometry(left, top, width, 20);
    box->SetDropDownCount(16);
    box->setFont(boxFont(box));
    return box;
}

// The conditions the stored layout gives the boxes; SetupRow replaces them before a row is used.
void addDesignConditions(TqeComboBoxValue* box, bool withNumbers)
{
    // The position of a caption is its condition code, stored as the item's value: 包含 stands fifth
    // and gets "4". Reordering the list would change what the codes mean.
    const QString captions[] = {u"等于"_s, u"不等于"_s, u"开头是"_s, u"结尾是"_s,
                                u"包含"_s, u"不包含"_s, u"大于"_s,   u"小于"_s};
    // Without numbers the loop stops at code 5, which leaves out 大于 and 小于, the last two.
    for (int code = 0; code < (withNumbers ? 8 : 6); ++code)
        box->AddItemValue(captions[code], QString::number(code));
}

} // namespace

void TSelectForm::buildLayout()
{
    SetCaption(u"筛选条件设置"_s);
    SetLayoutFont(u"MS Sans Serif"_s, 11);
    SetClientSize(397, ClientHeight());
    BBtnOK->SetLeft(186);
    BBtnOK->SetModalResult(mrOk);
    BBtnOK->OnClick = [this](QObject* sender) { BBtnOKClick(sender); };
    BBtnCancel->SetLeft(290);
    LabelDesc->SetCaption(QString());

    PanelMiddle = new TPanel(this, u"PanelMiddle"_s);
    PanelMiddle->SetBevelOuter(bvNone);
    PanelMiddle->SetAlign(alClient);

    for (int n = 1; n <= MaxRows; ++n) {
        // n counts from 1, as in the object names (zd1, tj1), while m_rows counts from 0.
        ConditionRow& row = m_rows[std::size_t(n) - 1];
        const int top = FirstRowTop + RowHeight * (n - 1);
        const QString number = QString::number(n);
        row.zd = comboBox(PanelMiddle, u"zd"_s + number, 22, top, 114);
        // n is captured by value because the handler runs long after the loop has ended. Row 1
        // goes through zd1Change, the others straight to setupRow.
        row.zd->SetOnChange([this, n](QObject* sender) {
            if (n == 1)
                zd1Change(sender);
            else
                setupRow(n);
        });
        row.tj = comboBox(PanelMiddle, u"tj"_s + number, 150, top, 73);
        addDesignConditions(row.tj, n == 1);

        row.Edit = new TEdit(PanelMiddle, u"Edit"_s + number);
        row.Edit->SetBounds(237, top, n == 5 ? 128 : 129, 21);

        // Shares its place with the text editor, so it starts hidden, as does the date editor
        // below.
        row.cEdit = new TCurrencyEdit(PanelMiddle, u"cEdit"_s + number);
        row.cEdit->SetBounds(237, top, 129, 20);
        row.cEdit->SetDisplayFormat(u",0.00;-,0.00"_s);
        row.cEdit->SetFormatOnEditing(true);
        row.cEdit->SetMaxLength(21);
        row.cEdit->setFont(boxFont(row.cEdit));
        row.cEdit->Hide();

        row.dEdit = new TqefDateTimePicker(PanelMiddle);
        row.dEdit->setObjectName(u"dEdit"_s + number);
        row.dEdit->setGeometry(237, top, 129, 20);
        row.dEdit->SetKind(TDateTimeKind::dtkDate);
        row.dEdit->setFont(boxFont(row.dEdit));
        row.dEdit->hide();

        const bool designVisible = n == 1;
        row.zd->setVisible(designVisible);
        row.tj->setVisible(designVisible);
        row.Edit->SetVisible(designVisible);
    }

    ToolButton1 = new TButton(PanelMiddle, u"ToolButton1"_s);
    ToolButton1->SetBounds(302, 5, 75, 25);
    ToolButton1->SetCaption(u"新增筛选项"_s);
    ToolButton1->setFont(boxFont(ToolButton1));
    ToolButton1->OnClick = [this](QObject* sender) { ToolButton1Click(sender); };
}
