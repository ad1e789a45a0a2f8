#pragma once

#include "grid/GridTypes.h"
#include "grid/TDBGridColumnsEh.h"

#include <QPointer>
#include <QTableView>
#include <exception>
#include <vector>

class FrozenColumnsView;
class GridDataModel;
class QPainter;
class TDataSet;
class TDataSource;
class TField;

// The data grid: the visible records of a data source's dataset, one row each, in the columns of
// Columns. A QTableView over a GridDataModel; objectName is the component name.
//
// Coordinates. MouseCoord, CellRect, the mouse events and the drawing events use the grid
// widget's own coordinates, in which the title row and the indicator column are cells too: grid
// row 0 is the title row while dgTitles is on, grid column 0 the indicator while dgIndicator is
// on; data column i of Columns is grid column i + IndicatorOffset(), hidden columns included.
//
// Cursor. The current row is the dataset's current record. A click on a data cell or on the
// indicator makes its record current (RecNo) and its column SelectedIndex before OnMouseDown and
// OnCellClick are raised; arrow, page and Tab keys move the record and the column after OnKeyDown.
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

    TDBGridColumnsEh& Columns() { return m_columns; }
    const TDBGridColumnsEh& Columns() const { return m_columns; }

    TDBGridOptions Options() const { return m_options; }
    void SetOptions(TDBGridOptions options);
    TDBGridEhOptions OptionsEh() const { return m_optionsEh; }
    void SetOptionsEh(TDBGridEhOptions options);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool Flat() const { return m_flat; } // flat check boxes and fixed cells, 1-pixel text margins
    void SetFlat(bool flat);
    // A sunken border (the default), or a single dark line around the grid.
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool ctl3D);
    // The number of left columns (counted in Columns, hidden ones included) that do not scroll.
    int FrozenCols() const { return m_frozenCols; }
    void SetFrozenCols(int count);
    // The visible columns whose AutoFitColWidth is on share the width the others leave, in
    // proportion to their Width and within their MinWidth and MaxWidth; Width keeps its value.
    bool AutoFitColWidths() const { return m_autoFitColWidths; }
    void SetAutoFitColWidths(bool autoFit);
    // Titles are buttons (pressed look, OnTitleBtnClick) for every column.
    bool TitleButtons() const { return m_titleButtons; }
    void SetTitleButtons(bool buttons);
    bool DefaultDrawing() const { return m_defaultDrawing; }
    void SetDefaultDrawing(bool defaultDrawing);
    // Height of a data row without its grid line; 0 (the default) follows the font (17 pixels for
    // fonts up to 13 pixels). The title row is as high.
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);

    // The menu a right click opens. A QMenu is popped up by the grid; any other menu object is
    // only stored, for its owner to attach (the platform's popup menus attach themselves).
    QObject* PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(QObject* menu) { m_popupMenu = menu; }

    // The current column's index in Columns (-1 without columns) and its field.
    int SelectedIndex() const;
    void SetSelectedIndex(int index);
    TField* SelectedField() const;

    int IndicatorOffset() const { return m_options.testFlag(dgIndicator) ? 1 : 0; }
    int TitleOffset() const { return m_options.testFlag(dgTitles) ? 1 : 0; }

    // The cell under a point in grid coordinates; (-1, -1) outside the cells.
    TGridCoord MouseCoord(int X, int Y) const;
    // A cell's rectangle in grid coordinates, without its grid lines; empty for a cell that does
    // not exist or is out of view.
    QRect CellRect(int ACol, int ARow) const;
    // Where the mouse was, in grid coordinates, at the last mouse event the grid received (the
    // one being handled, inside the mouse and click events).
    QPoint lastMousePos() const { return m_lastMousePos; }

    // While a data cell is painted (inside OnGetCellParams, the column's OnGetCellParams and
    // OnDrawColumnCell): the painter in grid coordinates, clipped to the cell; nullptr otherwise.
    // In OnDrawColumnCell its brush is the cell's background, its pen the font colour and its
    // font the cell's font, as the parameter events left them.
    QPainter* Canvas() const { return m_paint.painter; }
    // The record number being painted, 0 outside painting.
    int PaintingRecNo() const { return m_paint.recNo; }
    // Draws the cell the grid's way with the Canvas's current brush, pen and font: fills Rect,
    // then draws the column's text (pick-list texts included) or its check box. Only while a
    // cell is being painted; otherwise nothing happens.
    void DefaultDrawColumnCell(const QRect& Rect, int DataCol, TColumnEh* Column, TGridDrawState State);

    TGetCellEhParamsEvent OnGetCellParams;
    TDrawColumnEhCellEvent OnDrawColumnCell;
    TDBGridEhClickEvent OnCellClick;    // left button released on a data cell
    TGridNotifyEvent OnDblClick;        // after the OnMouseDown of the second click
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
    friend class TDBGridColumnsEh;
    friend class GridCellDelegate;
    friend class GridTitleHeader;
    friend class GridIndicatorHeader;

    // --- Columns (TDBGridEh.cpp)
    void beginColumnInsert(int index);
    void endColumnInsert();
    void beginColumnRemove(int index);
    void endColumnRemove();
    void beginColumnsReset();
    void endColumnsReset();
    void columnChanged(TColumnEh& column, TColumnEh::Change change);
    QStringList fieldNames() const;

    // --- Layout (TDBGridLayout.cpp)
    void applyOptions();
    void applyRowHeights();
    void applyColumnLayout();
    std::vector<int> displayWidths() const;
    int effectiveFrozenCols() const;
    bool frozenShown() const;
    QRect frozenViewportRect() const; // in grid coordinates
    void updateFrozenGeometry();
    int dataColumnAt(int x) const;
    QRect cellArea(const QRect& section) const;
    bool fixedCellsRaised() const { return m_optionsEh.testFlag(dghFixed3D) && !m_flat; }
    void updateCells();

    // --- Cursor
    void syncCurrentToDataSet();
    void moveToCell(const TGridCoord& cell);
    void sectionResized(int logicalIndex, int newSize);

    // --- Painting (TDBGridPaint.cpp)
    void paintCell(QPainter& painter, const QRect& section, int row, int column, QAbstractItemView& view);
    void paintDataCell(QPainter& painter, const QRect& cell, int recNo, int dataCol, TColumnEh& column);
    TGridDrawState drawStateOf(int recNo, int dataCol) const;
    void drawGridLines(QPainter& painter, const QRect& section) const;
    template <class Handler> bool raisePaintEvent(Handler&& handler);
    void paintFailed(std::exception_ptr error);

    // --- Input (TDBGridInput.cpp)
    void mousePressed(QWidget& source, QMouseEvent& event, bool doubleClick);
    void mouseReleased(QWidget& source, QMouseEvent& event);
    void toggleCheckBox(TColumnEh& column);
    void watchInput(QWidget* widget);

    struct PaintingCell {
        QPainter* painter = nullptr;
        int recNo = 0;
        TColumnEh* column = nullptr;
        TColCellParamsEh params;
    };

    TDBGridColumnsEh m_columns;
    GridDataModel* m_model;
    FrozenColumnsView* m_frozen = nullptr; // made after the views are set up
    TDBGridOptions m_options = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines |
                               dgTabs | dgConfirmDelete | dgCancelOnExit;
    TDBGridEhOptions m_optionsEh = dghFixed3D | dghHighlightFocus | dghClearSelection;
    bool m_readOnly = false;
    bool m_flat = false;
    bool m_ctl3D = true;
    int m_frozenCols = 0;
    bool m_autoFitColWidths = false;
    bool m_titleButtons = false;
    bool m_defaultDrawing = true;
    int m_rowHeight = 0;
    QPointer<QObject> m_popupMenu;
    int m_selectedIndex = 0;
    QPoint m_lastMousePos;

    bool m_syncingCurrent = false;
    bool m_syncingSections = false;
    TGridCoord m_pressCell;
    int m_pressedTitle = -1;
    bool m_titleResized = false;

    PaintingCell m_paint;
    std::exception_ptr m_paintError;
    QString m_lastPaintError;
};
