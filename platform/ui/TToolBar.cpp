/*
 * Lays a bar's children out in one row, draws its etched edges and gives each tool button its
 * look. Setters that change geometry end in Realign; those that change only the buttons' look emit
 * AppearanceChanged, which each button has connected to its own apply. A button calls the bar's
 * Realign at the end of its construction and after a style change, since both alter the room it
 * takes.
 */
#include "ui/TToolBar.h"

#include "core/HandlerErrors.h"
#include "ui/ChildOrder.h"
#include "ui/TImageList.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <algorithm>

namespace {
// One dark and one light line, as paintEvent draws them. edgeMargins keeps the same width free, so
// the two must change together.
constexpr int kEdgeWidth = 2;
constexpr int kSeparatorWidth = 8;
} // namespace

TToolBar::TToolBar(QWidget* parent, const QString& name)
    : TControlOf<QFrame>(parent, name), m_order(new ChildOrder(this, [this] { Realign(); }))
{
    Realign();
}

void TToolBar::SetImages(TImageList* images)
{
    followImageList(m_images, images, this, [this] { Q_EMIT AppearanceChanged(); });
}

void TToolBar::SetShowCaptions(bool show)
{
    m_showCaptions = show;
    Q_EMIT AppearanceChanged();
}

void TToolBar::SetFlat(bool flat)
{
    m_flat = flat;
    Q_EMIT AppearanceChanged();
}

void TToolBar::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    Realign();
}

void TToolBar::SetButtonWidth(int width)
{
    m_buttonSize.setWidth(width);
    Realign();
}

void TToolBar::SetButtonHeight(int height)
{
    m_buttonSize.setHeight(height);
    Realign();
}

void TToolBar::SetEdgeBorders(int edges)
{
    m_edgeBorders = edges;
    Realign();
    // Realign only moves children and may change the height; the bar's own edge lines need this
    // repaint.
    update();
}

QList<TToolButton*> TToolBar::buttons() const
{
    QList<TToolButton*> found;
    for (QWidget* child : m_order->widgets()) {
        // Other controls are skipped, so an index into this list can be smaller than the child's
        // place in the order.
        if (auto* button = qobject_cast<TToolButton*>(child))
            found.append(button);
    }
    return found;
}

QMargins TToolBar::edgeMargins() const
{
    return QMargins((m_edgeBorders & ebLeft) ? kEdgeWidth : 0, (m_edgeBorders & ebTop) ? kEdgeWidth : 0,
                    (m_edgeBorders & ebRight) ? kEdgeWidth : 0, (m_edgeBorders & ebBottom) ? kEdgeWidth : 0);
}

void TToolBar::Realign()
{
    // A call that arrives while children are being placed returns at once instead of starting a
    // nested pass.
    if (m_arranging)
        return;
    const QScopedValueRollback guard(m_arranging, true);
    const QMargins edges = edgeMargins();
    int x = edges.left();
    int tallest = 0;
    for (QWidget* child : m_order->widgets()) {
        if (!isControlVisible(child))
            continue;
        QSize size = child->size();
        // With the default size of 23 by 22 and a top edge only, a button, a separator and a
        // button land at x = 0, 23 and 31, all at y = 2.
        if (auto* button = qobject_cast<TToolButton*>(child))
            size = button->IsSeparator() ? QSize(kSeparatorWidth, m_buttonSize.height()) : m_buttonSize;
        child->setGeometry(QRect(QPoint(x, edges.top()), size));
        x += size.width();
        tallest = std::max(tallest, size.height());
    }
    // The button height is the minimum, so an empty bar with the defaults is still 22 + 2 = 24
    // high.
    if (m_autoSize)
        SetHeight(std::max(tallest, m_buttonSize.height()) + edges.top() + edges.bottom());
}

void TToolBar::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_edgeBorders == 0)
        return;
    QPainter painter(this);
    const QRect area = rect();
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    auto etch = [&](QPoint from, QPoint to, QPoint offset) {
        painter.setPen(dark);
        painter.drawLine(from, to);
        painter.setPen(light);
        painter.drawLine(from + offset, to + offset);
    };
    if (m_edgeBorders & ebTop)
        etch(area.topLeft(), area.topRight(), QPoint(0, 1));
    // The dark line lies one pixel inside so that the light one falls on the last row: y = 22 and
    // 23 in a bar 24 high. The right edge works the same way.
    if (m_edgeBorders & ebBottom)
        etch(area.bottomLeft() - QPoint(0, 1), area.bottomRight() - QPoint(0, 1), QPoint(0, 1));
    if (m_edgeBorders & ebLeft)
        etch(area.topLeft(), area.bottomLeft(), QPoint(1, 0));
    if (m_edgeBorders & ebRight)
        etch(area.topRight() - QPoint(1, 0), area.bottomRight() - QPoint(1, 0), QPoint(1, 0));
}

TToolButton::TToolButton(TToolBar* toolBar, const QString& name)
    : TActionControlOf<QToolButton>(toolBar, name, [this] { apply(); })
{
    setFocusPolicy(Qt::NoFocus);
    connect(toolBar, &TToolBar::AppearanceChanged, this, &TToolButton::apply);
    connect(this, &QToolButton::clicked, this, [this] {
        apply(); // Qt toggles a checkable button on its own; the button's state is ours
        // Click lets handler errors through; runHandler stops them here, before they reach Qt's
        // signal code.
        runHandler([this] { Click(); });
    });
    apply();
    toolBar->Realign(); // the bar met this button before it was one
}

void TToolButton::SetStyle(TToolButtonStyle style)
{
    m_style = style;
    apply();
    // Turning a default button into a separator shrinks it from 23 to 8, so the children after it
    // move 15 to the left.
    if (TToolBar* bar = ToolBar())
        bar->Realign();
}

void TToolButton::Click()
{
    if (IsSeparator() || !Enabled())
        return;
    runClick(this);
}

void TToolButton::paintEvent(QPaintEvent* event)
{
    if (!IsSeparator())
        QToolButton::paintEvent(event);
}

// Overwrites the Qt button's state from the link's properties and the bar's settings, so it can be
// run again whenever either changes.
void TToolButton::apply()
{
    const ActionProperties& properties = link().properties();
    const TToolBar* bar = ToolBar();
    const TImageList* images = bar ? bar->Images() : nullptr;
    const bool showCaption = !bar || bar->ShowCaptions();
    setText(IsSeparator() ? QString() : properties.caption);
    setToolTip(properties.hint);
    setIcon(images && !IsSeparator() ? images->Icon(properties.imageIndex) : QIcon());
    if (images)
        setIconSize(QSize(images->Width(), images->Height()));
    setToolButtonStyle(showCaption ? (images ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextOnly)
                                   : Qt::ToolButtonIconOnly);
    setAutoRaise(!bar || bar->Flat());
    // This must precede setChecked, which Qt ignores on a button that is not checkable. A plain
    // button therefore becomes checkable while its properties say checked.
    setCheckable(m_style == tbsCheck || properties.checked);
    setChecked(properties.checked);
    setEnabled(properties.enabled && !IsSeparator());
    setVisible(properties.visible);
}
