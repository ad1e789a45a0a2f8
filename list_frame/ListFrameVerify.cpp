/*
 * Adds verification to a list frame: a frozen state column, two user columns and the actions that
 * go with them. SetVerifyEnabled adds or removes the columns when the switch really changes, while
 * SetVerifyModes picks which undo actions show and turns verification off when no mode is left.
 * Both finish in showVerifyActions, so the actions follow m_VerifyEnabled and m_VerifyModes.
 */
#include "grid/TDBGridEh.h"
#include "list_frame/Base_ListFrame.h"
#include "shared/qePubUtils.h"

using namespace Qt::StringLiterals;

namespace {

const QString StateField = u"state"_s;
const QString ModifierField = u"VC_LLR"_s;
const QString VerifierField = u"VC_FHR"_s;

} // namespace

void TBaseListFrame::SetVerifyEnabled(bool Value)
{
    // Compared in effect, so that a write that cannot switch verification on (the modes are
    // empty) takes no frozen column away that verification never added.
    const bool enabled = Value && !m_VerifyModes.isEmpty();
    if (enabled == m_VerifyEnabled)
        return;
    m_VerifyEnabled = enabled;
    if (enabled)
        addVerifyColumns();
    else
        removeVerifyColumns();
    showVerifyActions();
}

void TBaseListFrame::SetVerifyModes(TVerifyModes Value)
{
    if (!m_VerifyEnabled || Value == m_VerifyModes)
        return;
    m_VerifyModes = Value;
    if (Value.isEmpty())
        SetVerifyEnabled(false);
    else
        showVerifyActions();
}

// The state column goes right after the selection column or, failing that, after the serial
// numbers: with _SerialNO at index 0 the result is 1. Selection wins when both are on; 0 puts the
// state first.
int TBaseListFrame::stateColumnIndex()
{
    QString before;
    if (m_MultiSelect)
        before = u"_Select"_s;
    else if (m_bShowSerialNO)
        before = u"_SerialNO"_s;
    else
        return 0;
    const TColumnEh* column = FindColumn(before, false);
    return column ? column->Index() + 1 : 0;
}

void TBaseListFrame::addVerifyColumns()
{
    const int stateIndex = stateColumnIndex();
    TColumnEh* state = FindColumn(StateField, true);
    ApplyColumnSpec(state, u"Width=30;Title=状态;align=center;Index=%1"_s.arg(stateIndex));
    // Keys and captions pair by position, so a stored 1 shows as 复核 and a 3 as 修改; the two lists
    // have to change together.
    state->SetKeyList(u"0,1,2,3,4,5"_s.split(u','));
    state->SetPickList(u"未复核,复核,新增,修改,删除,作废"_s.split(u','));

    QStringList userIds;
    QStringList userNames;
    FillDictionaryToItems(u"用户列表"_s, &userIds, &userNames);
    const std::pair<QString, QString> userColumns[] = {{ModifierField, u"Width=60;Title=修改人"_s},
                                                       {VerifierField, u"Width=60;Title=复核人"_s}};
    for (const auto& [field, settings] : userColumns) {
        TColumnEh* column = FindColumn(field, true);
        ApplyColumnSpec(column, settings);
        column->SetKeyList(userIds);
        column->SetPickList(userNames);
    }
    // Only the state column is frozen, so removeVerifyColumns lowers the count by one although it
    // deletes three columns.
    DBGridEh1->SetFrozenCols(DBGridEh1->FrozenCols() + 1);
}

void TBaseListFrame::removeVerifyColumns()
{
    // Each column is looked up just before its deletion, because deleting one shifts the indexes
    // of those after it.
    for (const QString& field : {StateField, ModifierField, VerifierField}) {
        if (const TColumnEh* column = FindColumn(field, false))
            DBGridEh1->Columns().Delete(column->Index());
    }
    if (DBGridEh1->FrozenCols() > 0)
        DBGridEh1->SetFrozenCols(DBGridEh1->FrozenCols() - 1);
}

void TBaseListFrame::showVerifyActions()
{
    acVerify->SetVisible(m_VerifyEnabled);
    acUndo->SetVisible(m_VerifyEnabled && m_VerifyModes.contains(vmUndo));
    acUnVerify->SetVisible(m_VerifyEnabled && m_VerifyModes.contains(vmUnVerify));
}
