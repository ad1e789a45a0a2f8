#pragma once

#include "grid/GridTypes.h"
#include "grid/TDBGridColumnsEh.h"

#include <QTableView>
#include <memory>

class QPainter;
class TDataSet;
class TDataSource;
class TDBGridEhPrivate;
class TField;

// The data grid: the visible records of a data source's dataset, one row each, in the columns of
// Columns. A QTableView; its model has the dataset's rows and one column per grid column, laid
// over a GridDataModel of the dataset's fields. objectName is the component name.
//
// Coordinates. MouseCoord, CellRect, the mouse events and the drawing events use the grid
// widget's own coordinates, in which the title row and the indicator column are cells too: grid
// row 0 is the title row while dgTitles is on, grid column 0 the indicator while dgIndicator is
// on; data column i of Columns is grid column i + IndicatorOffset(), hidden columns included.
//
// Cursor. The current row is the dataset's current record. A click on a data cell or on the
// indicator makes its record current (RecNo) and its column SelectedIndex before OnMouseDown and
// OnCellClick are raised; arrow, page and Tab keys move the record and the column after OnKeyDown.
// A double click is one click and then OnDblClick: its second press and release raise nothing else.
//
// Painting, for each visible data cell only: the record is made the dataset's active record
// (the cursor does not move), OnGetCellParams decides font and background, the column fills its
// cell parameters (and its own OnGetCellParams adjusts them), the cell is drawn its default way
// (background, then the text or the check box) unless DefaultDrawing is off, then
// OnDrawColumnCell may paint over it through Canvas(). Frozen left columns (FrozenCols) stay in
// place while the other columns scroll under them.
//
// Read-only: a click on a check box changes nothing; owners react to OnCellClick. A grid that is
// not read-only toggles the field of a check-box column on a click. The grid has no in-place
// editor and never appends or deletes records.
//
// Handlers may throw: errors from input handlers go to the platform's handler error display;
// an error while painting stops the events for the rest of that paint and is shown once
// afterwards (the same error again only after the next dataset change).
class TDBGridEh : public QTableView {
    Q_OBJECT
public:
    explicit TDBGridEh(QWidget* parent = nullptr, const QString& name = {});
    ~TDBGridEh() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    TDataSet* openDataSet() const; // the data source's dataset when open, else nullptr

    TDBGridColumnsEh& Columns();
    const TDBGridColumnsEh& Columns() const;

    TDBGridOptions Options() const;
    void SetOptions(TDBGridOptions options);
    TDBGridEhOptions OptionsEh() const;
    void SetOptionsEh(TDBGridEhOptions options);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    bool Flat() const; // flat check boxes and fixed cells, 1-pixel text margins
    void SetFlat(bool flat);
    // A sunken border (the default), or a single dark line around the grid.
    bool Ctl3D() const;
    void SetCtl3D(bool ctl3D);
    // The number of left columns (counted in Columns, hidden ones included) that do not scroll.
    int FrozenCols() const;
    void SetFrozenCols(int count);
    // The visible columns whose AutoFitColWidth is on share the width the others leave, in
    // proportion to their Width and within their MinWidth and MaxWidth; Width keeps its value.
    bool AutoFitColWidths() const;
    void SetAutoFitColWidths(bool autoFit);
    // Titles are buttons (pressed look, OnTitleBtnClick) for every column.
    bool TitleButtons() const;
    void SetTitleButtons(bool buttons);
    bool DefaultDrawing() const;
    void SetDefaultDrawing(bool defaultDrawing);
    // Height of a data row without its grid line; 0 (the default) follows the font (17 pixels for
    // fonts up to 13 pixels). The title row is as high.
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);

    // Repaints every cell, titles and indicator included, at the next paint: for owners whose
    // painting handlers show state the dataset does not hold (a selection, say).
    void Invalidate();

    // The menu a right click opens. A QMenu is popped up by the grid; any other menu object is
    // only stored, for its owner to attach (the platform's popup menus attach themselves).
    QObject* PopupMenu() const;
    void SetPopupMenu(QObject* menu);

    // The current column's index in Columns (-1 without columns) and its field.
    int SelectedIndex() const;
    void SetSelectedIndex(int index);
    TField* SelectedField() const;

    int IndicatorOffset() const;
    int TitleOffset() const;

    // The cell under a point in grid coordinates; (-1, -1) outside the cells.
    TGridCoord MouseCoord(int X, int Y) const;
    // A cell's rectangle in grid coordinates, without its grid lines; empty for a cell that does
    // not exist or is out of view.
    QRect CellRect(int ACol, int ARow) const;
    // Scrolls so that the records from firstRecNo to lastRecNo are in view, as many as fit with
    // firstRecNo always among them (the children of an account just expanded below it).
    void scrollRecordsIntoView(int firstRecNo, int lastRecNo);
    // Where the mouse was, in grid coordinates, at the last mouse event the grid received (the
    // one being handled, inside the mouse and click events).
    QPoint lastMousePos() const;

    // While a data cell is painted (inside OnGetCellParams, the column's OnGetCellParams and
    // OnDrawColumnCell): the painter in grid coordinates, clipped to the cell; nullptr otherwise.
    // In OnDrawColumnCell its brush is the cell's background, its pen the font colour and its
    // font the cell's font, as the parameter events left them.
    QPainter* Canvas() const;
    // The record number being painted, 0 outside painting.
    int PaintingRecNo() const;
    // Draws the cell the grid's way with the Canvas's current brush, pen and font: fills Rect,
    // then draws the column's text (pick-list texts included) or its check box. Only while a
    // cell is being painted; otherwise nothing happens.
    void DefaultDrawColumnCell(const QRect& Rect, int DataCol, TColumnEh* Column, TGridDrawState State);

    TGetCellEhParamsEvent OnGetCellParams;
    TDrawColumnEhCellEvent OnDrawColumnCell;
    TDBGridEhClickEvent OnCellClick;    // left button released on a data cell
    TGridNotifyEvent OnDblClick;        // the second press of a double click, and nothing else
    TDBGridEhClickEvent OnTitleClick;   // left button released on the title it was pressed on
    TTitleEhClickEvent OnTitleBtnClick; // the same, while TitleButtons is on
    TGridMouseEvent OnMouseDown;        // any button, on the cells or beside them (MouseCoord -1)
    TGridKeyEvent OnKeyDown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

public:
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    std::unique_ptr<TDBGridEhPrivate> const d;
};
