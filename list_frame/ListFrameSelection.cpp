// Multi-selection: the _Select column, the clicks that mark rows, ranges and all rows, and the
// pruning of the marks after a reload. The marks are node ids, so they survive reloads and sorts;
// they and the rules of the clicks are ListSelection's, the grid and the records the frame's.
#include "data/DataSetScopes.h"
#include "data/TADODataSet.h"
#include "data/TDataSource.h"
#include "grid/TDBGridEh.h"
#include "list_frame/Base_ListFrame.h"
#include "list_frame/ListSelection.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView SelectColumn = u"_Select";
constexpr QStringView SerialColumn = u"_SerialNO";

// The field name compared exactly: a column "_select" of the owner's is not ours.
bool isSelectColumn(const TColumnEh* column)
{
    return column && column->FieldName() == SelectColumn;
}

// The grid's handlers while multi-selection is on. Typed, so that switching off can tell its
// own handlers from ones an owner installed since.
struct SelectionMouseDown {
    TBaseListFrame* frame;
    void operator()(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers keys, int x, int y) const
    {
        frame->GridMouseDown(sender, button, keys, x, y);
    }
};

struct SelectionTitleClick {
    TBaseListFrame* frame;
    void operator()(TColumnEh* column) const { frame->GridTitleClick(column); }
};

template <class Handler, class Event> void removeOwnHandler(Event& event, const TBaseListFrame* frame)
{
    const Handler* handler = event.template target<Handler>();
    if (handler && handler->frame == frame)
        event = nullptr;
}

// Whether an id has the shape of the current key: one value, or one per key field.
bool fitsKeys(const Variant& nodeID, qsizetype keyCount)
{
    return keyCount == 1 ? !nodeID.isArray() : nodeID.isArray() && nodeID.size() == std::size_t(keyCount);
}

} // namespace

void TBaseListFrame::SetMultiSelect(bool value)
{
    if (value == m_MultiSelect)
        return;
    m_MultiSelect = value;
    if (value) {
        m_selection =
            std::make_unique<ListSelection>([this](const Variant& nodeID) { return ownerAllows(nodeID); });
        TColumnEh* column = FindColumn(SelectColumn.toString(), true);
        const TColumnEh* serial = FindColumn(SerialColumn.toString(), false);
        const int position = serial ? serial->Index() + 1 : 0;
        ApplyColumnSpec(column, u"Width=30;Title=选择;Checkbox=true;Index="_s + QString::number(position));
        column->OnGetCellParams = [this](TColumnEh* sender, bool editMode, TColCellParamsEh& params) {
            SelectColumnGetCellParams(sender, editMode, params);
        };
        DBGridEh1->OnTitleClick = SelectionTitleClick{this};
        DBGridEh1->OnMouseDown = SelectionMouseDown{this};
        DBGridEh1->SetFrozenCols(DBGridEh1->FrozenCols() + 1);
        m_selection->startWith(GetCurrentNodeID());
    } else {
        m_selection.reset();
        removeOwnHandler<SelectionTitleClick>(DBGridEh1->OnTitleClick, this);
        removeOwnHandler<SelectionMouseDown>(DBGridEh1->OnMouseDown, this);
        if (const TColumnEh* column = FindColumn(SelectColumn.toString(), false))
            DBGridEh1->Columns().Delete(column->Index());
        if (DBGridEh1->FrozenCols() > 0)
            DBGridEh1->SetFrozenCols(DBGridEh1->FrozenCols() - 1);
    }
    DBGridEh1->Invalidate();
}

const TVariantList* TBaseListFrame::SelectedNodes() const
{
    return m_selection ? &m_selection->nodes() : nullptr;
}

void TBaseListFrame::SelectColumnGetCellParams(TColumnEh*, bool, TColCellParamsEh& Params)
{
    if (m_MultiSelect)
        Params.CheckState = m_selection->contains(ActiveNodeID()) ? cbChecked : cbUnchecked;
}

void TBaseListFrame::GridMouseDown(QObject*, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                                   int Y)
{
    TDataSet* dataSet = openDataSet();
    if (!m_MultiSelect || dataSet == nullptr || dataSet->IsEmpty())
        return;
    const TGridCoord cell = DBGridEh1->MouseCoord(X, Y);
    const int indicator = DBGridEh1->IndicatorOffset();
    if (cell.X < indicator || cell.Y < DBGridEh1->TitleOffset())
        return;
    const ListSelection::Click click{.recNo = dataSet->RecNo(),
                                     .onSelectColumn =
                                         isSelectColumn(DBGridEh1->Columns().Items(cell.X - indicator)),
                                     .button = Button,
                                     .keys = Shift};
    // Scheduled first: a veto that throws still leaves the boxes showing the selection.
    DBGridEh1->Invalidate();
    if (const auto range = m_selection->click(click, m_MultiSelectEx, [this] { return GetCurrentNodeID(); }))
        selectRecords(range->first, range->last, true);
}

void TBaseListFrame::GridTitleClick(TColumnEh* Column)
{
    if (!m_MultiSelect || !isSelectColumn(Column))
        return;
    DBGridEh1->Invalidate();
    if (m_selection->titleClick())
        selectRecords(1, 0, false);
}

void TBaseListFrame::PruneSelection()
{
    if (!m_MultiSelect)
        return;
    TDataSet* dataSet = openDataSet();
    if (dataSet == nullptr || m_LookField.isEmpty()) {
        m_selection->clear();
        return;
    }
    const QString keys = FKeyFields.join(u';');
    // An id of another key's shape (LookField changed) cannot be located: it goes too.
    m_selection->prune([this, dataSet, &keys](const Variant& nodeID) {
        return fitsKeys(nodeID, FKeyFields.size()) && dataSet->Locate(keys, nodeID, loCaseInsensitive);
    });
}

bool TBaseListFrame::ownerAllows(const Variant& nodeID) const
{
    bool allowed = true;
    if (m_OnCanSelect)
        m_OnCanSelect(nodeID, allowed);
    return allowed;
}

void TBaseListFrame::selectRecords(int firstRecNo, int lastRecNo, bool inSortOrder)
{
    TDataSet* dataSet = openDataSet();
    if (dataSet == nullptr || m_LookField.isEmpty())
        return;
    if (const auto* adoDataSet = qobject_cast<const TADODataSet*>(dataSet)) {
        if (adoDataSet->Recordset())
            selectRecordsOf(*adoDataSet->Recordset(), firstRecNo, lastRecNo, inSortOrder);
        return;
    }
    selectRecordsOf(*dataSet, firstRecNo, lastRecNo);
}

// On a clone, so that the dataset and its controls never move.
void TBaseListFrame::selectRecordsOf(const Recordset& recordset, int firstRecNo, int lastRecNo,
                                     bool inSortOrder)
{
    if (recordset.isEmpty())
        return;
    const RecordsetPtr clone = recordset.clone(true);
    if (!recordset.filter().isEmpty())
        clone->setFilter(recordset.filter());
    if (inSortOrder && !recordset.sort().isEmpty())
        clone->setSort(recordset.sort());
    const std::vector<int> keyColumns = keyColumnsOf(*clone);
    const int last = lastRecNo > 0 ? std::min(lastRecNo, clone->recordCount()) : clone->recordCount();
    for (int position = std::max(firstRecNo, 1); position <= last; ++position)
        m_selection->appendIfAllowed(ReadNodeID(*clone, keyColumns, position));
}

void TBaseListFrame::selectRecordsOf(TDataSet& dataSet, int firstRecNo, int lastRecNo)
{
    if (dataSet.IsEmpty())
        return;
    // Declared in this order, the position is back before the controls hear of anything.
    const DisableControlsScope suspended(&dataSet);
    const RecNoScope back(dataSet);
    dataSet.SetRecNo(std::clamp(firstRecNo, 1, dataSet.RecordCount()));
    while (!dataSet.Eof() && (lastRecNo <= 0 || dataSet.RecNo() <= lastRecNo)) {
        m_selection->appendIfAllowed(ReadNodeID(dataSet));
        dataSet.Next();
    }
}
