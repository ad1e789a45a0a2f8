#pragma once

#include "grid/GridTypes.h"
#include "grid/TDBGridColumnsEh.h"
#include "grid/TDBGridEh.h"

#include <QPointer>
#include <exception>
#include <vector>

class FrozenColumnsView;
class GridColumnsModel;
class GridDataModel;
class QAbstractItemView;
class QMouseEvent;
class QPainter;

// What a TDBGridEh keeps and does behind its public face. Its helpers (columns, delegate,
// headers) talk to it, not to the grid. Owned by the grid; the models, the delegates and the
// frozen columns' overlay are the grid's children.
class Q_DECL_HIDDEN TDBGridEhPrivate {
public:
    explicit TDBGridEhPrivate(TDBGridEh& grid);
    // Makes the models, headers, delegate and overlay; once, from the grid's constructor.
    void setUp();

    TDataSet* openDataSet() const;
    int indicatorOffset() const { return options.testFlag(dgIndicator) ? 1 : 0; }
    int titleOffset() const { return options.testFlag(dgTitles) ? 1 : 0; }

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
    bool fixedCellsRaised() const { return optionsEh.testFlag(dghFixed3D) && !flat; }
    void updateCells();

    // --- Cursor (TDBGridEh.cpp)
    void syncCurrentToDataSet();
    void moveToCell(const TGridCoord& cell);
    void sectionResized(int logicalIndex, int newSize);

    // --- Painting (TDBGridPaint.cpp); the delegate paints each cell through these.
    // The cell of a record in the dataset's state, with the focus, highlight and row options.
    TGridDrawState drawStateOf(int recNo, int dataCol) const;
    // The column and row lines on the right and bottom edge of a cell's section, one device pixel.
    void drawGridLines(QPainter& painter, const QRect& section) const;
    // Runs a handler of a paint event; false when it threw or an earlier one of this paint did.
    template <class Handler> bool raisePaintEvent(Handler&& handler);
    void paintFailed(std::exception_ptr error);

    // --- Input (TDBGridInput.cpp)
    bool filterInput(QObject* watched, QEvent* event); // true when the event is consumed
    void mousePressed(QWidget& source, QMouseEvent& event, bool doubleClick);
    void mouseReleased(QWidget& source, QMouseEvent& event);
    void toggleCheckBox(TColumnEh& column);
    // Whether a Tab or Shift+Tab, with dgTabs, finds no visible column further along the row.
    bool tabLeavesGrid(int key, Qt::KeyboardModifiers modifiers) const;
    void watchInput(QWidget* widget);

    // The cell being painted, for Canvas, PaintingRecNo and DefaultDrawColumnCell.
    struct PaintingCell {
        QPainter* painter = nullptr;
        int recNo = 0;
        TColumnEh* column = nullptr;
        TColCellParamsEh params;
    };

    TDBGridEh& q;
    TDBGridColumnsEh columns;
    GridDataModel* rows = nullptr;     // one column per field
    GridColumnsModel* model = nullptr; // one column per grid column: the views' model
    FrozenColumnsView* frozen = nullptr;
    TDBGridOptions options = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines |
                             dgTabs | dgConfirmDelete | dgCancelOnExit;
    TDBGridEhOptions optionsEh = dghFixed3D | dghHighlightFocus | dghClearSelection;
    bool readOnly = false;
    bool flat = false;
    bool ctl3D = true;
    int frozenCols = 0;
    bool autoFitColWidths = false;
    bool titleButtons = false;
    bool defaultDrawing = true;
    int rowHeight = 0;
    QPointer<QObject> popupMenu;
    int selectedIndex = 0;
    QPoint lastMousePos;

    bool syncingCurrent = false;
    bool syncingSections = false;
    TGridCoord pressCell;
    int pressedTitle = -1;
    bool titleResized = false;

    PaintingCell paint;
    std::exception_ptr paintError;
    QString lastPaintError;
};

template <class Handler> bool TDBGridEhPrivate::raisePaintEvent(Handler&& handler)
{
    if (paintError)
        return false;
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        paintFailed(std::current_exception());
        return false;
    }
}
