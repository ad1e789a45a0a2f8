/*
 * Sorts the list by the column whose title is clicked. SetSortEnabled connects the title buttons,
 * the click handler keeps the current row, and SortGridByField hands the order to the dataset and
 * redraws the titles' markers. The next direction is worked out from those markers alone.
 */
#include "data/TADODataSet.h"
#include "data/TDataSource.h"
#include "grid/TDBGridEh.h"
#include "list_frame/Base_ListFrame.h"

using namespace Qt::StringLiterals;

void TBaseListFrame::SetSortEnabled(bool value)
{
    if (value == m_SortEnabled)
        return;
    m_SortEnabled = value;
    DBGridEh1->SetTitleButtons(value);
    if (value) {
        DBGridEh1->OnTitleBtnClick = [this](QObject* sender, int column, TColumnEh* title) {
            GridTitleBtnClick(sender, column, title);
        };
    } else {
        DBGridEh1->OnTitleBtnClick = nullptr;
    }
}

void TBaseListFrame::GridTitleBtnClick(QObject*, int, TColumnEh* Column)
{
    if (Column == nullptr || Column->Field() == nullptr)
        return;
    // The key is taken before sorting, which may leave the dataset on another row; Locate then
    // goes back to it.
    const Variant current = GetCurrentNodeID();
    SortGridByField(DBGridEh1, Column->FieldName());
    if (!current.isNull())
        dsData->DataSet()->Locate(FKeyFields.join(u';'), current, loCaseInsensitive);
}

void TBaseListFrame::SortGridByField(TDBGridEh* grid, QString fieldName)
{
    if (fieldName.isEmpty() || grid->DataSource() == nullptr)
        return;
    auto* dataSet = qobject_cast<TADODataSet*>(grid->DataSource()->DataSet());
    if (dataSet == nullptr || !dataSet->Active())
        return;

    const auto isSortedField = [&fieldName](const TColumnEh* column) {
        return column->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0;
    };
    TDBGridColumnsEh& columns = grid->Columns();
    bool ascending = true;
    // A clicked column already marked up turns down, giving for example "Name DESC"; when the mark
    // is on another column, its direction carries over to the new one. With no mark at all the
    // order is ascending.
    for (int i = 0; i < columns.Count(); ++i) {
        TSortMarkerEh marker = columns[i]->Title().SortMarker();
        if (marker == smNoneEh)
            continue;
        if (isSortedField(columns[i]))
            marker = marker == smUpEh ? smDownEh : smUpEh;
        ascending = marker == smUpEh;
    }
    dataSet->SetSort(fieldName + (ascending ? u" ASC"_s : u" DESC"_s));
    for (int i = 0; i < columns.Count(); ++i)
        columns[i]->Title().SetSortMarker(isSortedField(columns[i]) ? (ascending ? smUpEh : smDownEh)
                                                                    : smNoneEh);
}
