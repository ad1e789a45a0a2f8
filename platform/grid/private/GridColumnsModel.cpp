/*
 * Joins the record rows of one model with the grid's column list into the table that the views
 * show. Neither side is copied: counts and cell values are read on demand, so each change of the
 * rows is passed on in its own begin and end phase. A cell is read by making its record active and
 * asking the column for its value.
 */
#include "grid/private/GridColumnsModel.h"

#include "data/DataSetScopes.h"
#include "data/TDataSet.h"
#include "grid/GridDataModel.h"
#include "grid/TDBGridColumnsEh.h"

GridColumnsModel::GridColumnsModel(const GridDataModel& rows, const TDBGridColumnsEh& columns,
                                   QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows), m_columns(columns)
{
    connect(&rows, &QAbstractItemModel::modelAboutToBeReset, this, &GridColumnsModel::beginResetModel);
    connect(&rows, &QAbstractItemModel::modelReset, this, [this] {
        // Columns may change here without signals of their own: the views read the counts again
        // after endResetModel.
        if (onReset)
            onReset();
        endResetModel();
    });
    // rowCount reads the source directly, so the begin has to go out before the source changes and
    // the end after it.
    connect(&rows, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
    connect(&rows, &QAbstractItemModel::rowsInserted, this, &GridColumnsModel::endInsertRows);
    connect(&rows, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
    connect(&rows, &QAbstractItemModel::rowsRemoved, this, &GridColumnsModel::endRemoveRows);
    // Only the rows are taken over; the source's columns are fields and do not match the grid's
    // columns.
    connect(&rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { rowsChanged(from.row(), to.row()); });
}

int GridColumnsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.rowCount();
}

int GridColumnsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns.Count();
}

bool GridColumnsModel::isCell(const QModelIndex& index) const
{
    // The range checks turn away an index kept from before rows or columns were removed.
    return index.isValid() && index.model() == this && index.row() < rowCount() &&
           index.column() < m_columns.Count();
}

QVariant GridColumnsModel::data(const QModelIndex& index, int role) const
{
    if (!isCell(index))
        return {};
    const TColumnEh* column = m_columns[index.column()];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column->Alignment() | Qt::AlignVCenter);
    // The check state is answered only for check box columns, so the others show no box.
    if (role != Qt::DisplayRole && !(role == Qt::CheckStateRole && column->Checkboxes()))
        return {};
    const int recNo = m_rows.recNoOfRow(index.row());
    if (recNo == 0)
        return {};
    // The column reads from the active record, so the scope has to outlive the reads below.
    const ActiveRecordScope scope(*m_rows.openDataSet(), recNo);
    if (role == Qt::DisplayRole)
        return column->DisplayText();
    switch (column->CheckState()) {
    case cbChecked:
        return Qt::Checked;
    case cbGrayed:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

QVariant GridColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.Count())
        return {};
    const TColumnEh* column = m_columns[section];
    if (role == Qt::DisplayRole)
        return column->Title().Caption();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column->Title().Alignment() | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags GridColumnsModel::flags(const QModelIndex& index) const
{
    // Without ItemIsEditable, Qt's views open no editor of their own.
    if (!isCell(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void GridColumnsModel::columnDataChanged(int column)
{
    // With no rows the last index would be row -1, which is invalid.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column));
}

void GridColumnsModel::rowsChanged(int first, int last)
{
    // For rows 3 to 5 and four columns the range runs from (3, 0) to (5, 3).
    if (m_columns.Count() > 0)
        Q_EMIT dataChanged(index(first, 0), index(last, m_columns.Count() - 1));
}
