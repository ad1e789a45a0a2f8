#pragma once

#include <QLayout>

class ChildOrder;

// Arranges a container's children by their TAlign, as stored layouts read: top controls take
// the top edge one below the other in child order, then bottom controls the bottom edge upwards,
// then left and right controls the side edges between them, and client controls fill what is
// left. Two client controls fill the same area; the one brought to the front is seen. Hidden
// controls take no room; alNone controls keep the bounds they were given.
//
// Children are placed directly rather than through layout items: an aligned control keeps its
// own height (top, bottom) or width (left, right), and nothing else is derived from size hints.
// The layout realigns when the container resizes, when an aligned child is shown, hidden or
// resized, and when an alignment or bounds are set through setAlign / setBounds.
class TAlignLayout : public QLayout {
    Q_OBJECT
public:
    explicit TAlignLayout(QWidget* container);

    // The container's TAlignLayout, or none.
    static TAlignLayout* of(const QWidget* container);

    // Arranges the children now, within the container's present contents rectangle.
    void realign();

    void addItem(QLayoutItem* item) override; // takes the widget of a widget item, drops the item
    QLayoutItem* itemAt(int) const override { return nullptr; }
    QLayoutItem* takeAt(int) override { return nullptr; }
    int count() const override { return 0; }
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    QWidget* container() const { return parentWidget(); }
    void arrange(QRect area);

    ChildOrder* m_order;
    bool m_arranging = false;
};
