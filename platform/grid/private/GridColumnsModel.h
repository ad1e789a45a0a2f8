#pragma once

#include <QAbstractTableModel>
#include <functional>

class GridDataModel;
class TDBGridColumnsEh;

// The model a grid's views show: the rows of the grid's GridDataModel, one column per grid column
// in Columns' order, hidden ones included. A column's cells are the column's: DisplayRole its
// shown text (pick lists applied), CheckStateRole its check box, TextAlignmentRole its alignment,
// the title caption as horizontal header; a column without a field of the dataset has empty cells.
// Row signals are the field model's, with every grid column changed for a changed record; column
// signals come from the grid (beginColumn... / end...). Reads both, owns neither.
class GridColumnsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridColumnsModel(const GridDataModel& rows, const TDBGridColumnsEh& columns, QObject* parent);

    // Runs inside every reset of the rows, between its begin and its end (the grid rebuilds
    // default columns there).
    std::function<void()> onReset;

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

private:
    bool isCell(const QModelIndex& index) const;
    void rowsChanged(int first, int last);

    const GridDataModel& m_rows;
    const TDBGridColumnsEh& m_columns;
};
