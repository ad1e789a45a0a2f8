#pragma once

#include <QTableView>

class TDBGridEhPrivate;

// The overlay that keeps a grid's frozen left columns in place: a second view on the grid's
// model and selection model, laid over the left of the grid's cells, showing only the frozen
// columns; the grid keeps its geometry, column widths and vertical scrolling in step.
class FrozenColumnsView : public QTableView {
    Q_OBJECT
public:
    explicit FrozenColumnsView(TDBGridEhPrivate& grid);
};
