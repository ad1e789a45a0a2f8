/*
 * Builds the grid from its parts and keeps three things in step: the columns, the view's current
 * index and the dataset's current record. A setter that changes what is shown stores the value in
 * the private object, then refreshes as much as the change needs: a repaint, a column layout or a
 * pass over the options. Changes to the column list come as begin and end pairs, which go to the
 * views' model before the layout and the cursor are applied again. The cursor runs both ways
 * between view and dataset, so a flag marks the moves that come from the dataset and keeps them
 * from being written back.
 */
#include "grid/TDBGridEh.h"

#include "core/HandlerErrors.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "grid/GridDataModel.h"
#include "grid/private/FrozenColumnsView.h"
#include "grid/private/GridCellDelegate.h"
#include "grid/private/GridColumnsModel.h"
#include "grid/private/GridHeaders.h"
#include "grid/private/TDBGridEhPrivate.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>

TDBGridEh::TDBGridEh(QWidget* parent, const QString& name)
    : QTableView(parent), d(std::make_unique<TDBGridEhPrivate>(*this))
{
    setObjectName(name);
    d->setUp();
    // Visible from construction on, as every control of a layout, also when built into a
    // parent already on screen.
    if (parent)
        setVisible(true);
}

// Left to Qt, the model would be deleted as a child of the grid in the base class destructor,
// after d and its columns are gone. Deleting it here also takes it off the list of children, so it
// is not deleted twice.
TDBGridEh::~TDBGridEh()
{
    // The views' model reads the columns and the rows: it goes while both are still here.
    delete d->model;
}

TDBGridEhPrivate::TDBGridEhPrivate(TDBGridEh& grid) : q(grid), columns(*this) {}

// The order matters. Setting headers and a model can already call the grid's overrides while
// frozen does not exist yet, which is why the layout methods return early on a null frozen. The
// overlay comes after the model, the input filter once the viewports it watches exist, and
// applyOptions last because it reaches into both views.
void TDBGridEhPrivate::setUp()
{
    rows = new GridDataModel(&q);
    model = new GridColumnsModel(*rows, columns, &q);
    q.setHorizontalHeader(new GridTitleHeader(*this, &q));
    q.setVerticalHeader(new GridIndicatorHeader(*this, &q));
    q.setModel(model);
    q.setItemDelegate(new GridCellDelegate(*this, q));
    q.setSelectionMode(QAbstractItemView::NoSelection);
    q.setEditTriggers(QAbstractItemView::NoEditTriggers);
    q.setShowGrid(false); // the grid draws its own lines, as the options say
    q.setCornerButtonEnabled(false);
    q.setWordWrap(false);
    q.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    q.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel); // columns slide under the frozen ones
    q.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    frozen = new FrozenColumnsView(*this);
    q.viewport()->stackUnder(frozen);

    // After the views' own handling of a reset, which forgets section sizes and the current index.
    model->onReset = [this] {
        // With the last error forgotten, the same painting error can be shown again after this
        // reset.
        lastPaintError.clear();
        // In the default state the column list follows the dataset's fields; in another state the
        // columns stay as they are.
        if (columns.State() == csDefault)
            columns.rebuildDefault(fieldNames());
    };
    // Qt calls slots in the order they were connected. setModel has connected the view first, so
    // this one finds the view's own reset done and can put sizes and cursor back.
    QObject::connect(model, &QAbstractItemModel::modelReset, &q, [this] {
        applyColumnLayout();
        syncCurrentToDataSet();
    });
    // The two vertical scroll bars drive each other. This does not loop, because a scroll bar
    // emits valueChanged only when its value really changes.
    QObject::connect(q.verticalScrollBar(), &QScrollBar::valueChanged, frozen->verticalScrollBar(),
                     &QScrollBar::setValue);
    QObject::connect(frozen->verticalScrollBar(), &QScrollBar::valueChanged, q.verticalScrollBar(),
                     &QScrollBar::setValue);
    // A frozen column is resized in the overlay's header and another one in the grid's own, so
    // both report to the same handler.
    for (QHeaderView* header : {q.horizontalHeader(), frozen->horizontalHeader()}) {
        QObject::connect(
            header, &QHeaderView::sectionResized, &q,
            [this](int logicalIndex, int, int newSize) { sectionResized(logicalIndex, newSize); });
    }
    // Mouse events of cells and headers arrive at the viewports, not at the views, so the filter
    // has to sit on these.
    for (QWidget* widget : {q.viewport(), frozen->viewport(), q.horizontalHeader()->viewport(),
                            frozen->horizontalHeader()->viewport(), q.verticalHeader()->viewport()})
        watchInput(widget);
    applyOptions();
}

TDataSource* TDBGridEh::DataSource() const
{
    return d->rows->dataSource();
}

// The old source's connections are dropped before new ones are made, so setting the same source
// twice does not double them. With a null source nothing is connected, and the rows are still
// told.
void TDBGridEh::SetDataSource(TDataSource* source)
{
    if (TDataSource* previous = DataSource())
        disconnect(previous, nullptr, this, nullptr);
    if (source) {
        connect(source, &TDataSource::scrolled, this, [this] { d->syncCurrentToDataSet(); });
        connect(source, &TDataSource::stateChanged, this, [this] { d->updateCells(); });
    }
    d->rows->setDataSource(source);
}

TDataSet* TDBGridEh::openDataSet() const
{
    return d->openDataSet();
}

TDataSet* TDBGridEhPrivate::openDataSet() const
{
    return rows->openDataSet();
}

TDBGridColumnsEh& TDBGridEh::Columns()
{
    return d->columns;
}

const TDBGridColumnsEh& TDBGridEh::Columns() const
{
    return d->columns;
}

TDBGridOptions TDBGridEh::Options() const
{
    return d->options;
}

void TDBGridEh::SetOptions(TDBGridOptions options)
{
    if (options == d->options)
        return;
    d->options = options;
    d->applyOptions();
}

TDBGridEhOptions TDBGridEh::OptionsEh() const
{
    return d->optionsEh;
}

void TDBGridEh::SetOptionsEh(TDBGridEhOptions options)
{
    if (options == d->optionsEh)
        return;
    d->optionsEh = options;
    d->applyOptions();
}

bool TDBGridEh::ReadOnly() const
{
    return d->readOnly;
}

void TDBGridEh::SetReadOnly(bool readOnly)
{
    d->readOnly = readOnly;
}

bool TDBGridEh::Flat() const
{
    return d->flat;
}

void TDBGridEh::SetFlat(bool flat)
{
    if (flat == d->flat)
        return;
    d->flat = flat;
    d->updateCells();
}

bool TDBGridEh::Ctl3D() const
{
    return d->ctl3D;
}

void TDBGridEh::SetCtl3D(bool ctl3D)
{
    if (ctl3D == d->ctl3D)
        return;
    d->ctl3D = ctl3D;
    setFrameStyle(ctl3D ? QFrame::StyledPanel | QFrame::Sunken : QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

int TDBGridEh::FrozenCols() const
{
    return d->frozenCols;
}

void TDBGridEh::Invalidate()
{
    d->updateCells();
}

// A negative count becomes 0. A count beyond the columns is stored as given and cut down on use,
// so with 3 stored and 2 columns, 2 are frozen, and a column added later is frozen too.
void TDBGridEh::SetFrozenCols(int count)
{
    count = std::max(count, 0);
    if (count == d->frozenCols)
        return;
    d->frozenCols = count;
    d->applyColumnLayout();
}

bool TDBGridEh::AutoFitColWidths() const
{
    return d->autoFitColWidths;
}

void TDBGridEh::SetAutoFitColWidths(bool autoFit)
{
    if (autoFit == d->autoFitColWidths)
        return;
    d->autoFitColWidths = autoFit;
    setHorizontalScrollBarPolicy(autoFit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    d->applyColumnLayout();
}

bool TDBGridEh::TitleButtons() const
{
    return d->titleButtons;
}

void TDBGridEh::SetTitleButtons(bool buttons)
{
    d->titleButtons = buttons;
    d->updateCells();
}

bool TDBGridEh::DefaultDrawing() const
{
    return d->defaultDrawing;
}

void TDBGridEh::SetDefaultDrawing(bool defaultDrawing)
{
    d->defaultDrawing = defaultDrawing;
    d->updateCells();
}

int TDBGridEh::DefaultRowHeight() const
{
    if (d->rowHeight > 0)
        return d->rowHeight;
    // A 13-pixel font gives max(17, 17) = 17, a 16-pixel font 20.
    return std::max(17, QFontInfo(font()).pixelSize() + 4);
}

// Zero or a negative height goes back to following the font.
void TDBGridEh::SetDefaultRowHeight(int height)
{
    d->rowHeight = std::max(height, 0);
    d->applyRowHeights();
}

QObject* TDBGridEh::PopupMenu() const
{
    return d->popupMenu;
}

void TDBGridEh::SetPopupMenu(QObject* menu)
{
    d->popupMenu = menu;
}

// The stored index can lie beyond the columns after a removal. It is clamped on each read and not
// corrected: with 3 columns and a stored 5 the result is 2. The empty list is handled first
// because clamp needs a valid range.
int TDBGridEh::SelectedIndex() const
{
    const int count = d->columns.Count();
    return count == 0 ? -1 : std::clamp(d->selectedIndex, 0, count - 1);
}

void TDBGridEh::SetSelectedIndex(int index)
{
    if (index < 0 || index >= d->columns.Count() || index == d->selectedIndex)
        return;
    d->selectedIndex = index;
    d->syncCurrentToDataSet();
}

TField* TDBGridEh::SelectedField() const
{
    const TColumnEh* column = d->columns[SelectedIndex()];
    return column ? column->Field() : nullptr;
}

int TDBGridEh::IndicatorOffset() const
{
    return d->indicatorOffset();
}

int TDBGridEh::TitleOffset() const
{
    return d->titleOffset();
}

QPoint TDBGridEh::lastMousePos() const
{
    return d->lastMousePos;
}

// --- Columns

void TDBGridEhPrivate::beginColumnInsert(int index)
{
    model->beginColumnInsert(index);
}

// The views have a section for the new column only once the model has ended the insertion, so the
// layout must follow that call.
void TDBGridEhPrivate::endColumnInsert()
{
    model->endColumnInsert();
    applyColumnLayout();
    syncCurrentToDataSet();
}

void TDBGridEhPrivate::beginColumnRemove(int index)
{
    model->beginColumnRemove(index);
}

void TDBGridEhPrivate::endColumnRemove()
{
    model->endColumnRemove();
    applyColumnLayout();
    syncCurrentToDataSet();
}

void TDBGridEhPrivate::beginColumnsReset()
{
    model->beginColumnsReset();
}

void TDBGridEhPrivate::endColumnsReset()
{
    model->endColumnsReset(); // the modelReset handler lays the columns out again
}

// Index is negative for a column that is not in the list, and the model must not be told of it.
// Layout changes bypass the model because sizes and visibility are kept by the views.
void TDBGridEhPrivate::columnChanged(TColumnEh& column, TColumnEh::Change change)
{
    const int index = column.Index();
    if (index < 0)
        return; // a column being made
    switch (change) {
    case TColumnEh::Change::Layout:
        applyColumnLayout();
        break;
    case TColumnEh::Change::Title:
        model->columnTitleChanged(index);
        break;
    case TColumnEh::Change::Cells:
        model->columnDataChanged(index);
        break;
    }
}

QStringList TDBGridEhPrivate::fieldNames() const
{
    QStringList names;
    if (const TDataSet* dataSet = openDataSet()) {
        for (int i = 0; i < dataSet->FieldCount(); ++i)
            names << dataSet->Fields(i)->FieldName();
    }
    return names;
}

// --- Cursor

void TDBGridEhPrivate::syncCurrentToDataSet()
{
    // setCurrentIndex calls currentChanged straight away. The flag keeps it from taking this move
    // for the user's and setting RecNo again. The rollback restores the former value on every way
    // out, so nested calls work too.
    const QScopedValueRollback syncing(syncingCurrent, true);
    const TDataSet* dataSet = openDataSet();
    // RecNo counts from 1 and rows from 0: record 5 is row 4. Without an open dataset, or at RecNo
    // 0, the row is -1 and the current index is cleared.
    const int row = dataSet ? dataSet->RecNo() - 1 : -1;
    const int column = q.SelectedIndex();
    if (row >= 0 && row < model->rowCount() && column >= 0)
        q.selectionModel()->setCurrentIndex(model->index(row, column), QItemSelectionModel::NoUpdate);
    else
        q.selectionModel()->clearCurrentIndex();
    updateCells();
}

void TDBGridEh::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base class also has to see moves that come from the dataset, as it scrolls the current
    // cell into view here.
    QTableView::currentChanged(current, previous);
    if (d->syncingCurrent || !current.isValid())
        return;
    d->selectedIndex = current.column();
    const int recNo = d->rows->recNoOfRow(current.row());
    TDataSet* dataSet = openDataSet();
    // Moving sideways within a row leaves RecNo alone, so the dataset is not scrolled for it.
    if (dataSet && recNo > 0 && recNo != dataSet->RecNo())
        runHandler([&] { dataSet->SetRecNo(recNo); });
    d->syncCurrentToDataSet(); // also when the move failed: the grid shows where the dataset is
}

// Takes grid coordinates: with titles and indicator on, cell (3, 5) means column 2 and row 4. A
// click on the indicator has an X below the offset and keeps the selected column. An error from
// SetRecNo passes to the caller, so call this inside runHandler.
void TDBGridEhPrivate::moveToCell(const TGridCoord& cell)
{
    if (cell.X >= indicatorOffset())
        selectedIndex = cell.X - indicatorOffset();
    TDataSet* dataSet = openDataSet();
    const int recNo = rows->recNoOfRow(cell.Y - titleOffset());
    if (dataSet && recNo > 0 && recNo != dataSet->RecNo())
        dataSet->SetRecNo(recNo);
    syncCurrentToDataSet();
}

void TDBGridEhPrivate::sectionResized(int logicalIndex, int newSize)
{
    // applyColumnLayout sets widths itself, which raises the same signal. Without this check those
    // widths would be written back into the columns, auto-fitted ones included.
    if (syncingSections)
        return;
    // Tells mouseReleased that the press on the title became a resize, so that no title click is
    // raised.
    titleResized = true;
    // A section includes the column's grid line and Width does not: a 101-pixel section with
    // dgColLines on gives a Width of 100.
    if (TColumnEh* column = columns[logicalIndex])
        column->SetWidth(newSize - (options.testFlag(dgColLines) ? 1 : 0));
    applyColumnLayout(); // the width may have been held within its limits
}

// Only schedules painting, so several calls while one event is handled merge into one repaint. It
// uses frozen unchecked and must not run before setUp has made it.
void TDBGridEhPrivate::updateCells()
{
    q.viewport()->update();
    frozen->viewport()->update();
    q.verticalHeader()->viewport()->update();
    q.horizontalHeader()->viewport()->update();
    frozen->horizontalHeader()->viewport()->update();
}
