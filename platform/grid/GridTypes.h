#pragma once

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QRect>
#include <QString>
#include <Qt>
#include <functional>

class QObject;
class TColumnEh;

// Grid options, as the platform's data grids name them.
enum TDBGridOption {
    dgEditing = 0x1,               // stored only: the grid has no in-place editor
    dgAlwaysShowEditor = 0x2,      // stored only
    dgTitles = 0x4,                // the title row (grid row 0)
    dgIndicator = 0x8,             // the row indicator (grid column 0)
    dgColumnResize = 0x10,         // titles can be dragged to resize columns
    dgColLines = 0x20,             // a 1-pixel line right of every cell
    dgRowLines = 0x40,             // a 1-pixel line below every cell
    dgTabs = 0x80,                 // Tab and Shift+Tab move between columns, and on out of the
                                   // grid from the last or the first one
    dgRowSelect = 0x100,           // every cell of the current row is drawn selected
    dgAlwaysShowSelection = 0x200, // the current cell is drawn selected also without the focus
    dgConfirmDelete = 0x400,       // stored only: the grid deletes no records
    dgCancelOnExit = 0x800,        // stored only: the grid appends no records
    dgMultiSelect = 0x1000,        // stored only: multi-selection is the owner's
};
Q_DECLARE_FLAGS(TDBGridOptions, TDBGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDBGridOptions)

enum TDBGridEhOption {
    dghFixed3D = 0x1,        // title and indicator cells are drawn raised (unless the grid is flat)
    dghHighlightFocus = 0x2, // the current cell is drawn selected also without the focus
    dghClearSelection = 0x4, // stored only
    dghRowHighlight = 0x8,   // every cell of the current row is drawn selected
};
Q_DECLARE_FLAGS(TDBGridEhOptions, TDBGridEhOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDBGridEhOptions)

// How a cell is being drawn.
enum TGridDrawStateItem {
    gdSelected = 0x1,    // drawn highlighted: the current cell (while the grid has the focus,
                         // or always with dghHighlightFocus or dgAlwaysShowSelection), or any
                         // cell of the current row with dgRowSelect or dghRowHighlight
    gdFocused = 0x2,     // the current cell while the grid has the keyboard focus
    gdFixed = 0x4,       // a title or indicator cell
    gdRowSelected = 0x8, // any cell of the current row
};
Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateItem)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridDrawState)

enum TSortMarkerEh { smNoneEh, smUpEh, smDownEh }; // up: ascending, down: descending

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// A cell in grid coordinates: X is the grid column (the indicator is column 0 when shown, then
// one per entry of Columns, hidden ones included), Y the grid row (the title row is row 0 when
// shown, then one per record in the dataset's order: record n is row n - 1 + TitleOffset(),
// wherever the grid is scrolled). -1 and -1 for a position outside the cells.
struct TGridCoord {
    int X = -1;
    int Y = -1;
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// What a column shows in one cell, for the record being drawn.
struct TColCellParamsEh {
    QString Text;                            // the shown text (pick-list text for key columns)
    TCheckBoxState CheckState = cbUnchecked; // check-box columns
    Qt::Alignment Alignment = Qt::AlignLeft; // horizontal
    QColor Background;
    QFont Font;
    QColor FontColor;
};

// Events. The sender is the grid; handlers may throw: the grid's event entry points hand the
// error to the platform's handler error display.
using TGridNotifyEvent = std::function<void(QObject* Sender)>;
// Before a data cell is drawn, with the record made the dataset's active record; the handler
// may change the font, its colour and the background.
using TGetCellEhParamsEvent =
    std::function<void(QObject* Sender, TColumnEh* Column, QFont& AFont, QColor& AFontColor,
                       QColor& Background, TGridDrawState State)>;
// After a data cell was drawn; Rect is in the grid's coordinates (as CellRect), DataCol the
// column's index in Columns. The grid's Canvas() paints, clipped to the cell.
using TDrawColumnEhCellEvent = std::function<void(QObject* Sender, const QRect& Rect, int DataCol,
                                                  TColumnEh* Column, TGridDrawState State)>;
using TDBGridEhClickEvent = std::function<void(TColumnEh* Column)>;
using TTitleEhClickEvent = std::function<void(QObject* Sender, int ACol, TColumnEh* Column)>;
// X and Y in the grid's coordinates.
using TGridMouseEvent =
    std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
// Key is a Qt::Key; setting it to 0 stops the grid's own handling of the key.
using TGridKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
// A column's own adjustment of what a cell shows.
using TColCellParamsEhEvent = std::function<void(TColumnEh* Sender, bool EditMode, TColCellParamsEh& Params)>;
