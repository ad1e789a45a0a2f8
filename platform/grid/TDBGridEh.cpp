#include "grid/TDBGridEh.h"

#include "core/HandlerErrors.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "grid/FrozenColumnsView.h"
#include "grid/GridCellDelegate.h"
#include "grid/GridDataModel.h"
#include "grid/GridHeaders.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>

TDBGridEh::TDBGridEh(QWidget* parent, const QString& name)
    : QTableView(parent), m_columns(*this), m_model(new GridDataModel(m_columns, this))
{
    setObjectName(name);
    setHorizontalHeader(new GridTitleHeader(*this, this));
    setVerticalHeader(new GridIndicatorHeader(*this, this));
    setModel(m_model);
    setItemDelegate(new GridCellDelegate(*this, *this));
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setShowGrid(false); // the grid draws its own lines, as the options say
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel); // columns slide under the frozen ones
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    m_frozen = new FrozenColumnsView(*this);
    viewport()->stackUnder(m_frozen);

    // After the views' own handling of a reset, which forgets section sizes and the current index.
    m_model->onReset = [this] {
        m_lastPaintError.clear();
        if (m_columns.State() == csDefault)
            m_columns.rebuildDefault(fieldNames());
    };
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnLayout();
        syncCurrentToDataSet();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    for (QHeaderView* header : {horizontalHeader(), m_frozen->horizontalHeader()}) {
        connect(header, &QHeaderView::sectionResized, this,
                [this](int logicalIndex, int, int newSize) { sectionResized(logicalIndex, newSize); });
    }
    for (QWidget* widget : {viewport(), m_frozen->viewport(), horizontalHeader()->viewport(),
                            m_frozen->horizontalHeader()->viewport(), verticalHeader()->viewport()})
        watchInput(widget);
    applyOptions();
}

TDBGridEh::~TDBGridEh()
{
    m_model->onReset = nullptr;
}

TDataSource* TDBGridEh::DataSource() const
{
    return m_model->dataSource();
}

void TDBGridEh::SetDataSource(TDataSource* source)
{
    if (TDataSource* previous = DataSource())
        disconnect(previous, nullptr, this, nullptr);
    if (source) {
        connect(source, &TDataSource::scrolled, this, &TDBGridEh::syncCurrentToDataSet);
        connect(source, &TDataSource::stateChanged, this, &TDBGridEh::updateCells);
    }
    m_model->setDataSource(source);
}

TDataSet* TDBGridEh::openDataSet() const
{
    return m_model->openDataSet();
}

void TDBGridEh::SetOptions(TDBGridOptions options)
{
    if (options == m_options)
        return;
    m_options = options;
    applyOptions();
}

void TDBGridEh::SetOptionsEh(TDBGridEhOptions options)
{
    if (options == m_optionsEh)
        return;
    m_optionsEh = options;
    applyOptions();
}

void TDBGridEh::SetFlat(bool flat)
{
    if (flat == m_flat)
        return;
    m_flat = flat;
    updateCells();
}

void TDBGridEh::SetCtl3D(bool ctl3D)
{
    if (ctl3D == m_ctl3D)
        return;
    m_ctl3D = ctl3D;
    setFrameStyle(ctl3D ? QFrame::StyledPanel | QFrame::Sunken : QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void TDBGridEh::SetFrozenCols(int count)
{
    count = std::max(count, 0);
    if (count == m_frozenCols)
        return;
    m_frozenCols = count;
    applyColumnLayout();
}

void TDBGridEh::SetAutoFitColWidths(bool autoFit)
{
    if (autoFit == m_autoFitColWidths)
        return;
    m_autoFitColWidths = autoFit;
    setHorizontalScrollBarPolicy(autoFit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    applyColumnLayout();
}

void TDBGridEh::SetTitleButtons(bool buttons)
{
    m_titleButtons = buttons;
    updateCells();
}

void TDBGridEh::SetDefaultDrawing(bool defaultDrawing)
{
    m_defaultDrawing = defaultDrawing;
    updateCells();
}

int TDBGridEh::DefaultRowHeight() const
{
    if (m_rowHeight > 0)
        return m_rowHeight;
    return std::max(17, QFontInfo(font()).pixelSize() + 4);
}

void TDBGridEh::SetDefaultRowHeight(int height)
{
    m_rowHeight = std::max(height, 0);
    applyRowHeights();
}

int TDBGridEh::SelectedIndex() const
{
    return m_columns.Count() == 0 ? -1 : std::clamp(m_selectedIndex, 0, m_columns.Count() - 1);
}

void TDBGridEh::SetSelectedIndex(int index)
{
    if (index < 0 || index >= m_columns.Count() || index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    syncCurrentToDataSet();
}

TField* TDBGridEh::SelectedField() const
{
    const TColumnEh* column = m_columns[SelectedIndex()];
    return column ? column->Field() : nullptr;
}

// --- Columns

void TDBGridEh::beginColumnInsert(int index)
{
    m_model->beginColumnInsert(index);
}

void TDBGridEh::endColumnInsert()
{
    m_model->endColumnInsert();
    applyColumnLayout();
    syncCurrentToDataSet();
}

void TDBGridEh::beginColumnRemove(int index)
{
    m_model->beginColumnRemove(index);
}

void TDBGridEh::endColumnRemove()
{
    m_model->endColumnRemove();
    applyColumnLayout();
    syncCurrentToDataSet();
}

void TDBGridEh::beginColumnsReset()
{
    m_model->beginColumnsReset();
}

void TDBGridEh::endColumnsReset()
{
    m_model->endColumnsReset(); // the modelReset handler lays the columns out again
}

void TDBGridEh::columnChanged(TColumnEh& column, TColumnEh::Change change)
{
    const int index = column.Index();
    if (index < 0)
        return; // a column being made
    switch (change) {
    case TColumnEh::Change::Layout:
        applyColumnLayout();
        break;
    case TColumnEh::Change::Title:
        m_model->columnTitleChanged(index);
        break;
    case TColumnEh::Change::Cells:
        m_model->columnDataChanged(index);
        break;
    }
}

QStringList TDBGridEh::fieldNames() const
{
    QStringList names;
    if (const TDataSet* dataSet = openDataSet()) {
        for (int i = 0; i < dataSet->FieldCount(); ++i)
            names << dataSet->Fields(i)->FieldName();
    }
    return names;
}

// --- Cursor

void TDBGridEh::syncCurrentToDataSet()
{
    const QScopedValueRollback syncing(m_syncingCurrent, true);
    const TDataSet* dataSet = openDataSet();
    const int row = dataSet ? dataSet->RecNo() - 1 : -1;
    const int column = SelectedIndex();
    if (row >= 0 && row < m_model->rowCount() && column >= 0)
        selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::NoUpdate);
    else
        selectionModel()->clearCurrentIndex();
    updateCells();
}

void TDBGridEh::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncingCurrent || !current.isValid())
        return;
    m_selectedIndex = current.column();
    const int recNo = m_model->recNoOfRow(current.row());
    TDataSet* dataSet = openDataSet();
    if (dataSet && recNo > 0 && recNo != dataSet->RecNo())
        runHandler([&] { dataSet->SetRecNo(recNo); });
    syncCurrentToDataSet(); // also when the move failed: the grid shows where the dataset is
}

void TDBGridEh::moveToCell(const TGridCoord& cell)
{
    if (cell.X >= IndicatorOffset())
        m_selectedIndex = cell.X - IndicatorOffset();
    TDataSet* dataSet = openDataSet();
    const int recNo = m_model->recNoOfRow(cell.Y - TitleOffset());
    if (dataSet && recNo > 0 && recNo != dataSet->RecNo())
        dataSet->SetRecNo(recNo);
    syncCurrentToDataSet();
}

void TDBGridEh::sectionResized(int logicalIndex, int newSize)
{
    if (m_syncingSections)
        return;
    m_titleResized = true;
    if (TColumnEh* column = m_columns[logicalIndex])
        column->SetWidth(newSize - (m_options.testFlag(dgColLines) ? 1 : 0));
    applyColumnLayout(); // the width may have been held within its limits
}

void TDBGridEh::updateCells()
{
    viewport()->update();
    m_frozen->viewport()->update();
    verticalHeader()->viewport()->update();
    horizontalHeader()->viewport()->update();
    m_frozen->horizontalHeader()->viewport()->update();
}
