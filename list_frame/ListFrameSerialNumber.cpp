/*
 * Shows or hides the row-number column of the list grid. Switching on finds or creates the column,
 * puts it first and frozen, and turns off the indicator and the title buttons; switching off
 * deletes the column and lowers the frozen count again. A call with the current value changes
 * nothing.
 */
#include "grid/TDBGridEh.h"
#include "list_frame/Base_ListFrame.h"
#include "list_frame/ListSelection.h"

using namespace Qt::StringLiterals;

namespace {
const QString SerialNumberField = u"_SerialNO"_s;
constexpr int SerialNumberWidth = 30;
} // namespace

void TBaseListFrame::SetbShowSerialNO(bool value)
{
    if (value == m_bShowSerialNO)
        return;
    m_bShowSerialNO = value;
    if (m_selection)
        m_selection->forgetAnchor();
    if (value) {
        TColumnEh* column = FindColumn(SerialNumberField, true);
        ApplyColumnSpec(column, u"Width=30;Title=序号;Index=0"_s);
        // Equal limits hold the column at 30 pixels, so it cannot be resized.
        column->SetMinWidth(SerialNumberWidth);
        column->SetMaxWidth(SerialNumberWidth);
        column->SetAlignment(Qt::AlignHCenter);
        DBGridEh1->SetFrozenCols(DBGridEh1->FrozenCols() + 1);
        DBGridEh1->SetOptions(DBGridEh1->Options() & ~TDBGridOptions(dgIndicator));
        DBGridEh1->SetTitleButtons(false);
        DBGridEh1->OnTitleBtnClick = nullptr;
        return;
    }
    if (const TColumnEh* column = FindColumn(SerialNumberField, false))
        DBGridEh1->Columns().Delete(column->Index());
    if (DBGridEh1->FrozenCols() > 0)
        DBGridEh1->SetFrozenCols(DBGridEh1->FrozenCols() - 1);
}
