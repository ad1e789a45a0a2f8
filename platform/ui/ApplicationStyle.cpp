#include "ui/ApplicationStyle.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>

namespace {

// The colour a share of the way from one colour to another.
QColor mixed(const QColor& from, const QColor& to, double share)
{
    const auto channel = [share](int a, int b) { return a + static_cast<int>((b - a) * share); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

// Draws the scrollbar as the base style does, but for the thumb: a solid block moved from the
// button colour towards the text colour, so it stands out on light and dark palettes alike, and
// further under the mouse and while dragged.
class ScrollBarThumbStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarSlider)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionSlider withoutThumb = *bar;
        withoutThumb.subControls &= ~SC_ScrollBarSlider;
        QProxyStyle::drawComplexControl(control, &withoutThumb, painter, widget);
        drawThumb(*bar, *painter, widget);
    }

private:
    void drawThumb(const QStyleOptionSlider& bar, QPainter& painter, const QWidget* widget) const
    {
        const QRect thumb = subControlRect(CC_ScrollBar, &bar, SC_ScrollBarSlider, widget);
        if (thumb.isEmpty())
            return;
        const bool onThumb = bar.activeSubControls & SC_ScrollBarSlider;
        double share = 0.3;
        if (!(bar.state & State_Enabled))
            share = 0.15;
        else if (onThumb && (bar.state & State_Sunken))
            share = 0.5;
        else if (onThumb && (bar.state & State_MouseOver))
            share = 0.4;
        const QColor button = bar.palette.color(QPalette::Button);
        const QColor text = bar.palette.color(QPalette::WindowText);
        painter.fillRect(thumb, mixed(button, text, share + 0.15));
        painter.fillRect(thumb.adjusted(1, 1, -1, -1), mixed(button, text, share));
    }
};

} // namespace

void installApplicationStyle()
{
    // The base is made anew by the name of the style Qt chose, so -style and QT_STYLE_OVERRIDE still
    // choose it.
    QApplication::setStyle(new ScrollBarThumbStyle(QApplication::style()->name()));
}
