#pragma once

#include "data/TDataSource.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <functional>

class TDataSet;
class TDBGridColumnsEh;

// The item model of a grid: one row per visible record of the data source's dataset, one column
// per grid column. A thin adapter: it holds no values, it reads the dataset through the columns
// (DisplayRole is the column's shown text, CheckStateRole its check box, TextAlignmentRole its
// alignment) and turns the data source's notices into model signals: a changed record into
// dataChanged, a posted append into a row insertion, a delete into a row removal; anything else
// that can change the rows (a new recordset, filter or sort, opening or closing, the end of
// EnableControls) resets the model. The dataset notifies after it changed, so between the begin
// and the end of an insertion or removal the rows read as they were before it.
//
// Rows are read by making them the dataset's active record for the call; the dataset's cursor
// does not move. Columns change through the grid (beginColumns... / end...).
class GridDataModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridDataModel(const TDBGridColumnsEh& columns, QObject* parent);

    TDataSource* dataSource() const { return m_source; }
    void setDataSource(TDataSource* source); // resets

    // Runs inside every reset, between its begin and its end (the grid rebuilds default
    // columns there).
    std::function<void()> onReset;

    TDataSet* openDataSet() const; // the data source's dataset when it is open, else nullptr
    // The dataset's record number of a model row, 0 for a row that is gone.
    int recNoOfRow(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void beginColumnInsert(int column) { beginInsertColumns({}, column, column); }
    void endColumnInsert() { endInsertColumns(); }
    void beginColumnRemove(int column) { beginRemoveColumns({}, column, column); }
    void endColumnRemove() { endRemoveColumns(); }
    // Any other change of the columns (a move, clearing, the default columns) resets them.
    void beginColumnsReset() { beginResetModel(); }
    void endColumnsReset() { endResetModel(); }
    void columnDataChanged(int column);
    void columnTitleChanged(int column) { Q_EMIT headerDataChanged(Qt::Horizontal, column, column); }
    void reset();

private:
    bool isCell(const QModelIndex& index) const;
    void recordChanged(int recNo);
    void recordInserted(int recNo);
    void recordDeleted(int recNo);

    // Set between the begin and the end of an insertion or removal: the dataset already holds
    // the new rows, the model still shows the old ones.
    struct PendingShift {
        int row = -1;  // the inserted or removed row
        int delta = 0; // +1 inserted, -1 removed
    };

    const TDBGridColumnsEh& m_columns;
    QPointer<TDataSource> m_source;
    int m_rowCount = 0;
    PendingShift m_shift;
};
