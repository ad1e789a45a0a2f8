/*
 * Reloads the list through OnRefresh and puts the cursor back on its row. RefreshNode first notes
 * the target key, record number and sort, which a reload may lose. Afterwards it restores the
 * sort, binds the dataset, decides anew how keys are read and prunes the selection. Returning to
 * the row comes last, because pruning moves the cursor as it locates the marked rows.
 */
#include "data/DataSetScopes.h"
#include "data/TADODataSet.h"
#include "data/TDataSource.h"
#include "list_frame/Base_ListFrame.h"
#include "ui/TScreen.h"

#include <algorithm>
#include <optional>

void TBaseListFrame::RefreshData()
{
    RefreshNode(Variant());
}

void TBaseListFrame::RefreshNode(const Variant& NodeID)
{
    if (!m_OnRefresh)
        return;
    TDataSet* dataSet = dsData->DataSet();
    // Resumed on the dataset it was taken on, also when OnRefresh hands back another one.
    std::optional<DisableControlsScope> suspended;
    if (dataSet && dataSet->Active())
        suspended.emplace(dataSet);
    const ScopedScreenCursor hourglass(crHourGlass);

    // A null id means the current row, and then there is no fallback number: if that row is gone,
    // returnTo leaves the cursor where it is.
    Variant target = NodeID;
    int fallbackRecNo = -1;
    if (NodeID.isNull())
        target = GetCurrentNodeID();
    else if (const TDataSet* open = openDataSet())
        fallbackRecNo = open->RecNo();

    QString sort;
    if (m_SortEnabled) {
        if (const auto* adoDataSet = qobject_cast<const TADODataSet*>(dataSet))
            sort = adoDataSet->Sort();
    }
    m_OnRefresh(dataSet);
    if (!sort.isEmpty()) {
        if (auto* reloaded = qobject_cast<TADODataSet*>(dataSet); reloaded && reloaded->Recordset())
            reloaded->SetSort(sort);
    }

    if (dsData->DataSet() != dataSet)
        dsData->SetDataSet(dataSet);
    if (dataSet && dataSet->Active())
        FReadKeysFromRecordset = CheckRecordsetKeys();
    PruneSelection();
    if (dataSet && dataSet->Active())
        returnTo(*dataSet, target, fallbackRecNo);
}

void TBaseListFrame::returnTo(TDataSet& dataSet, const Variant& target, int fallbackRecNo)
{
    // Without a key field no row can be located, so the first field becomes the key for later
    // refreshes.
    if (m_LookField.isEmpty()) {
        if (dataSet.FieldCount() > 0)
            SetLookField(dataSet.Fields(0)->FieldName());
        return;
    }
    if (target.isNull() || dataSet.IsEmpty())
        return;
    if (dataSet.Locate(FKeyFields.join(u';'), target, loCaseInsensitive))
        return;
    // The node is gone: its record number now holds the row that took its place.
    const int recNo = std::min(fallbackRecNo, dataSet.RecordCount());
    // If record 5 of 5 is gone, min(5, 4) picks 4, the new last row; a fallback of -1 moves
    // nothing.
    if (recNo > 0)
        dataSet.SetRecNo(recNo);
}
