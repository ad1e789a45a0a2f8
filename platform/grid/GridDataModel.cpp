/*
 * Feeds views from the dataset while storing only a row and a column count, which reset() takes
 * from the dataset and the insert and delete handlers adjust by one. A read goes from the model
 * row through recNoOfRow() to a record number, which data() makes active just long enough to read
 * the field. The handlers set m_shift before announcing a change, because views may read rows at
 * that moment, and clear it once the count matches the dataset again.
 */
#include "grid/GridDataModel.h"

#include "data/DataSetScopes.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"

GridDataModel::GridDataModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridDataModel::setDataSource(TDataSource* source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &TDataSource::dataSetChanged, this, &GridDataModel::reset);
        // Opening also says "dataset changed"; closing says nothing more.
        connect(source, &TDataSource::activeChanged, this, [this](bool active) {
            if (!active)
                reset();
        });
        connect(source, &TDataSource::recordChanged, this, &GridDataModel::recordChanged);
        connect(source, &TDataSource::recordInserted, this, &GridDataModel::recordInserted);
        connect(source, &TDataSource::recordDeleted, this, &GridDataModel::recordDeleted);
        // QPointer is cleared before destroyed() is emitted, so this reset finds no dataset and
        // empties the model.
        connect(source, &QObject::destroyed, this, &GridDataModel::reset);
    }
    reset();
}

TDataSet* GridDataModel::openDataSet() const
{
    TDataSet* dataSet = m_source ? m_source->DataSet() : nullptr;
    return dataSet && dataSet->Active() ? dataSet : nullptr;
}

// With record 3 just inserted (row 2), old row 1 still reads record 2 and old row 2 reads record
// 4. With record 3 just deleted, row 2 gives 0 and row 3 reads the record now numbered 3.
int GridDataModel::recNoOfRow(int row) const
{
    int recNo = row + 1;
    if (m_shift.delta > 0 && row >= m_shift.row)
        recNo = row + 2;
    else if (m_shift.delta < 0 && row >= m_shift.row)
        recNo = row == m_shift.row ? 0 : row;
    const TDataSet* dataSet = openDataSet();
    // m_rowCount can lag behind the dataset, so a row past the last record gives 0 too.
    return dataSet && row >= 0 && row < m_rowCount && recNo <= dataSet->RecordCount() ? recNo : 0;
}

int GridDataModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int GridDataModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

bool GridDataModel::isCell(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this && index.row() < m_rowCount &&
           index.column() < m_columnCount;
}

QVariant GridDataModel::data(const QModelIndex& index, int role) const
{
    if (!isCell(index) || (role != Qt::DisplayRole && role != Qt::CheckStateRole))
        return {};
    const int recNo = recNoOfRow(index.row());
    if (recNo == 0)
        return {};
    // Not null here: recNoOfRow() gives a nonzero number only while the dataset is open.
    TDataSet* dataSet = openDataSet();
    const TField* field = dataSet->Fields(index.column());
    if (role == Qt::CheckStateRole && field->DataType() != ftBoolean)
        return {};
    const ActiveRecordScope scope(*dataSet, recNo);
    if (role == Qt::DisplayRole)
        return field->AsString();
    if (field->IsNull())
        return Qt::PartiallyChecked;
    return field->AsBoolean() ? Qt::Checked : Qt::Unchecked;
}

QVariant GridDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const TDataSet* dataSet = openDataSet();
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columnCount ||
        !dataSet)
        return {};
    return dataSet->Fields(section)->FieldName();
}

Qt::ItemFlags GridDataModel::flags(const QModelIndex& index) const
{
    if (!isCell(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void GridDataModel::reset()
{
    beginResetModel();
    const TDataSet* dataSet = openDataSet();
    m_rowCount = dataSet ? dataSet->RecordCount() : 0;
    m_columnCount = dataSet ? dataSet->FieldCount() : 0;
    m_shift = {};
    endResetModel();
}

void GridDataModel::recordChanged(int recNo)
{
    const int row = recNo - 1;
    // Without columns there is no valid corner index to report.
    if (row >= 0 && row < m_rowCount && m_columnCount > 0)
        Q_EMIT dataChanged(index(row, 0), index(row, m_columnCount - 1));
}

void GridDataModel::recordInserted(int recNo)
{
    const int row = recNo - 1;
    // A row equal to m_rowCount is an append and is accepted; beyond that the counts no longer
    // agree, so both are read again.
    if (row < 0 || row > m_rowCount) {
        reset();
        return;
    }
    m_shift = {row, +1};
    beginInsertRows({}, row, row);
    ++m_rowCount;
    m_shift = {};
    endInsertRows();
}

void GridDataModel::recordDeleted(int recNo)
{
    const int row = recNo - 1;
    // Row m_rowCount is refused here, unlike in an insertion: only a row the model has can be
    // removed.
    if (row < 0 || row >= m_rowCount) {
        reset();
        return;
    }
    m_shift = {row, -1};
    beginRemoveRows({}, row, row);
    --m_rowCount;
    m_shift = {};
    endRemoveRows();
}
