#include "data/TADODataSet.h"
#include "data/TDataSource.h"
#include "grid/TDBGridEh.h"
#include "list_frame/Base_ListFrame.h"

namespace {

// A decimal key of more places than a field shows, or a column the dataset has no field for,
// can only be read exactly from the recordset.
bool keyNeedsRecordset(const TFieldDef& def)
{
    if (def.DataType() == ftBCD)
        return def.Scale() > BcdFieldScale;
    return def.Hidden();
}

template <class ValueOf>
Variant keyValues(const QStringList& keyFields, const QString& lookField, ValueOf valueOf)
{
    if (keyFields.size() == 1)
        return valueOf(lookField);
    Variant::Array values;
    values.reserve(std::size_t(keyFields.size()));
    for (const QString& name : keyFields)
        values.push_back(valueOf(name));
    return Variant(std::move(values));
}

} // namespace

TDataSet* TBaseListFrame::openDataSet() const
{
    TDataSet* dataSet = dsData->DataSet();
    return dataSet && dataSet->Active() ? dataSet : nullptr;
}

Variant TBaseListFrame::ReadNodeID(const TDataSet& dataSet) const
{
    return keyValues(FKeyFields, m_LookField,
                     [&dataSet](const QString& name) { return dataSet.FieldByName(name)->Value(); });
}

Variant TBaseListFrame::ReadNodeID(const Recordset& recordset, int position) const
{
    return ReadNodeID(recordset, keyColumnsOf(recordset), position);
}

std::vector<int> TBaseListFrame::keyColumnsOf(const Recordset& recordset) const
{
    if (FKeyFields.size() == 1)
        return {recordset.requireField(m_LookField)};
    std::vector<int> columns;
    columns.reserve(std::size_t(FKeyFields.size()));
    for (const QString& name : FKeyFields)
        columns.push_back(recordset.requireField(name));
    return columns;
}

Variant TBaseListFrame::ReadNodeID(const Recordset& recordset, const std::vector<int>& keyColumns,
                                   int position) const
{
    if (keyColumns.size() == 1)
        return recordset.valueAt(position, keyColumns.front());
    Variant::Array values;
    values.reserve(keyColumns.size());
    for (const int column : keyColumns)
        values.push_back(recordset.valueAt(position, column));
    return Variant(std::move(values));
}

bool TBaseListFrame::CheckRecordsetKeys() const
{
    const auto* dataSet = qobject_cast<const TADODataSet*>(dsData->DataSet());
    if (dataSet == nullptr)
        return false;
    const TFieldDefs& defs = dataSet->FieldDefs();
    if (m_LookField.isEmpty()) {
        return dataSet->FieldCount() > 0 && dataSet->Fields(0)->DataType() == ftBCD &&
               keyNeedsRecordset(dataSet->Fields(0)->fieldDef());
    }
    for (const QString& name : FKeyFields) {
        if (keyNeedsRecordset(defs.Find(name)))
            return true;
    }
    return false;
}

Variant TBaseListFrame::GetCurrentNodeID() const
{
    const TDataSet* dataSet = openDataSet();
    if (dataSet == nullptr || dataSet->IsEmpty() || m_LookField.isEmpty())
        return {};
    const auto* adoDataSet = qobject_cast<const TADODataSet*>(dataSet);
    if (!FReadKeysFromRecordset || adoDataSet == nullptr)
        return ReadNodeID(*dataSet);
    // The dataset's cursor is its recordset's, so the row it shows is the recordset's row at RecNo
    // in the recordset's own filter and sort; a clone would need both to find the same row.
    if (adoDataSet->RecNo() == 0)
        return {};
    return ReadNodeID(*adoDataSet->Recordset(), adoDataSet->RecNo());
}

Variant TBaseListFrame::ActiveNodeID() const
{
    // While painting, the fields read the painted record but RecNo is still the cursor's.
    const int painted = DBGridEh1->PaintingRecNo();
    const auto* adoDataSet = qobject_cast<const TADODataSet*>(openDataSet());
    if (painted > 0 && FReadKeysFromRecordset && adoDataSet && !m_LookField.isEmpty())
        return ReadNodeID(*adoDataSet->Recordset(), painted);
    return GetCurrentNodeID();
}
