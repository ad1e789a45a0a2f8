#pragma once

#include "data/TDataSource.h"

#include <QAbstractTableModel>
#include <QPointer>

class TDataSet;

// The item model of a data source's dataset: one row per visible record, one column per field
// (DisplayRole the field's text, CheckStateRole the value of a Boolean field, the field name as
// horizontal header). A thin adapter: it holds no values and turns the data source's notices into
// model signals: a changed record into dataChanged, a posted append into a row insertion, a delete
// into a row removal; anything else that can change the rows or the fields (a new recordset,
// filter or sort, opening or closing, the end of EnableControls) resets the model. The dataset
// notifies after it changed, so between the begin and the end of an insertion or removal the rows
// read as they were before it.
//
// Rows are read by making them the dataset's active record for the call; the dataset's cursor
// does not move. Does not own the data source and forgets it when it is destroyed. Never edits.
class GridDataModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridDataModel(QObject* parent = nullptr);

    TDataSource* dataSource() const { return m_source; }
    void setDataSource(TDataSource* source); // resets

    TDataSet* openDataSet() const; // the data source's dataset when it is open, else nullptr
    // The dataset's record number of a model row, 0 for a row that is gone.
    int recNoOfRow(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool isCell(const QModelIndex& index) const;
    void reset();
    void recordChanged(int recNo);
    void recordInserted(int recNo);
    void recordDeleted(int recNo);

    // Set between the begin and the end of an insertion or removal: the dataset already holds
    // the new rows, the model still shows the old ones.
    struct PendingShift {
        int row = -1;  // the inserted or removed row
        int delta = 0; // +1 inserted, -1 removed
    };

    QPointer<TDataSource> m_source;
    int m_rowCount = 0;
    int m_columnCount = 0;
    PendingShift m_shift;
};
