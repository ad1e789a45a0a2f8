/*
 * Layout and appearance helpers that work on any QWidget by keeping their settings as dynamic
 * properties on the widget itself, so no subclass is needed. An unset property stands for the
 * default, and readers work out the effective value at each call. Setters store first and then
 * act: alignment and bounds changes make the TAlignLayout concerned realign, and a tab order
 * change renumbers the whole sibling group. Hint settings take effect through one event filter on
 * the application, which asks showHintOf again for each tooltip event.
 */
#include "ui/TControl.h"

#include "ui/AlignLayout.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {
constexpr char kAlignProperty[] = "qeAlign";
constexpr char kTabOrderProperty[] = "qeTabOrder";
constexpr char kGraphicControlProperty[] = "qeGraphicControl";
constexpr char kShowHintProperty[] = "qeShowHint";

// Swallows tooltips of controls whose ShowHint is off; installed once, with the first setting.
class HintFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sits on the application, so events of all its objects pass here; anything but
        // a widget's tooltip request must go through untouched.
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        if (showHintOf(static_cast<QWidget*>(watched)))
            return false;
        // A tip still on screen from another widget would otherwise linger, since the event stops
        // here.
        QToolTip::hideText();
        return true;
    }
};

void installHintFilter()
{
    // The application owns the filter. The QPointer turns null when it is destroyed, so a later
    // application gets a new filter.
    static QPointer<HintFilter> filter;
    if (filter || !qApp)
        return;
    filter = new HintFilter(qApp);
    qApp->installEventFilter(filter);
}

// The windowed siblings of a control in their present tab order: numbered ones by number,
// unnumbered ones after them in child order.
QList<QWidget*> windowedSiblings(const QWidget* control)
{
    QList<QWidget*> siblings;
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return siblings;
    for (QObject* child : parent->children()) {
        if (!child->isWidgetType())
            continue;
        auto* widget = static_cast<QWidget*>(child);
        if (!widget->isWindow() && isWindowedControl(widget))
            siblings.append(widget);
    }
    // Unnumbered widgets share the highest rank, and the stable sort keeps ties in child order.
    // Children A (unset), B (1), C (0) come out as C, B, A.
    auto rank = [](const QWidget* widget) {
        const QVariant order = widget->property(kTabOrderProperty);
        return order.isValid() ? order.toInt() : std::numeric_limits<int>::max();
    };
    std::stable_sort(siblings.begin(), siblings.end(),
                     [&](const QWidget* a, const QWidget* b) { return rank(a) < rank(b); });
    return siblings;
}
} // namespace

TAlign alignOf(const QWidget* control)
{
    return static_cast<TAlign>(control->property(kAlignProperty).toInt());
}

void setAlign(QWidget* control, TAlign align)
{
    control->setProperty(kAlignProperty, static_cast<int>(align));
    QWidget* parent = control->parentWidget();
    if (!parent || control->isWindow())
        return;
    TAlignLayout* layout = TAlignLayout::of(parent);
    if (!layout && !parent->layout())
        layout = new TAlignLayout(parent);
    if (layout)
        layout->realign();
}

void setBounds(QWidget* control, int left, int top, int width, int height)
{
    // The new geometry must be in place before the realign below, which works from the control's
    // extent. Negative sizes become 0.
    control->setGeometry(left, top, std::max(0, width), std::max(0, height));
    if (alignOf(control) != alNone && !control->isWindow()) {
        if (TAlignLayout* parentLayout = TAlignLayout::of(control->parentWidget()))
            parentLayout->realign();
    }
    if (TAlignLayout* ownLayout = TAlignLayout::of(control))
        ownLayout->realign();
}

bool isControlVisible(const QWidget* control)
{
    if (control->isWindow())
        return control->isVisible();
    // Qt also marks a child hidden before it is first shown, so the hidden flag alone is not
    // enough; the second flag tells that show or hide was explicitly requested.
    return !(control->testAttribute(Qt::WA_WState_Hidden) &&
             control->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

bool isWindowedControl(const QWidget* control)
{
    return !control->property(kGraphicControlProperty).toBool();
}

void markGraphicControl(QWidget* control)
{
    control->setProperty(kGraphicControlProperty, true);
    control->setFocusPolicy(Qt::NoFocus);
}

int tabOrderOf(const QWidget* control)
{
    // Gives -1 for a graphic control, a window or a control without a parent, as none of these is
    // in the list.
    return int(windowedSiblings(control).indexOf(control));
}

void setTabOrder(QWidget* control, int order)
{
    QList<QWidget*> siblings = windowedSiblings(control);
    if (!siblings.removeOne(control))
        return;
    // The control is already out of the list, so its size is the last valid position. With A, B,
    // C, moving A to 5 clamps to 2 and gives B, C, A.
    siblings.insert(std::clamp(order, 0, int(siblings.size())), control);
    for (int i = 0; i < siblings.size(); ++i) {
        // Numbering all siblings also fixes the place of those that had no number; linking
        // neighbours pairwise brings Qt's own focus chain in step.
        siblings[i]->setProperty(kTabOrderProperty, i);
        if (i > 0)
            QWidget::setTabOrder(siblings[i - 1], siblings[i]);
    }
}

bool showHintOf(const QWidget* control)
{
    // The search starts at the control itself, so the nearest explicit setting wins: a control set
    // to true shows its hint even inside a parent set to false.
    for (const QWidget* widget = control; widget; widget = widget->parentWidget()) {
        const QVariant show = widget->property(kShowHintProperty);
        if (show.isValid())
            return show.toBool();
    }
    return true;
}

void setShowHint(QWidget* control, bool show)
{
    control->setProperty(kShowHintProperty, show);
    installHintFilter();
}

QFont layoutFont(QFont base, const QString& name, int height)
{
    // A copy of the text, never the caller's literal: Qt keeps font families in process-wide caches
    // that outlive a module unloaded after it laid out its windows, and a family pointing into that
    // module's constant data would be read after it is unmapped.
    if (!name.isEmpty())
        base.setFamilies({QString(name.constData(), name.size())});
    // Height 0 keeps the size of the base font; -12 and 12 both give 12 pixels.
    if (height != 0)
        base.setPixelSize(std::abs(height));
    return base;
}

void setControlColor(QWidget* control, const QColor& color)
{
    if (!color.isValid()) {
        control->setAutoFillBackground(false);
        return;
    }
    QPalette palette = control->palette();
    palette.setColor(control->backgroundRole(), color);
    control->setPalette(palette);
    // A child widget does not fill its background by default, so the palette colour alone might
    // not show.
    control->setAutoFillBackground(true);
}

void setFontColor(QWidget* control, const QColor& color)
{
    QPalette palette = control->palette();
    // Widgets draw their text with different roles: labels use WindowText, buttons ButtonText and
    // editors Text.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, color);
    control->setPalette(palette);
}
