// The application style of the platform (installed by the test main as by the host): scrollbar
// thumbs that can be told from their groove at a glance.
#include <QImage>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Lets the test ask the style in force where it puts the parts of this bar. A subclass is needed
// because initStyleOption is protected, and it fills in the bar's own range, value and size.
class InspectedScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

    QRect part(QStyle::SubControl control) const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, control, this);
    }
};

int grey(const QImage& image, const QPoint& at)
{
    return qGray(image.pixel(at));
}

TEST(ApplicationStyle, TheScrollBarThumbStandsOutFromItsGroove)
{
    struct Case {
        const char* name;
        QColor button; // invalid: the application's palette
        QColor text;
        bool dragged;
    };
    const Case cases[] = {
        {"application palette", {}, {}, false},
        {"grey buttons", QColor(0xD4, 0xD0, 0xC8), Qt::black, false},
        {"dark palette", QColor(0x35, 0x35, 0x35), QColor(0xDD, 0xDD, 0xDD), false},
        {"thumb dragged", {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InspectedScrollBar bar(Qt::Vertical);
        // A page of 100 in a total of 1000 asks for a thumb a tenth of the groove long, leaving
        // ample groove below it to sample.
        bar.setRange(0, 900);
        bar.setPageStep(100);
        bar.resize(17, 300);
        if (c.button.isValid()) {
            QPalette palette = bar.palette();
            palette.setColor(QPalette::Button, c.button);
            palette.setColor(QPalette::Window, c.button);
            palette.setColor(QPalette::WindowText, c.text);
            bar.setPalette(palette);
        }
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        const QRect thumb = bar.part(QStyle::SC_ScrollBarSlider);
        const QRect groove = bar.part(QStyle::SC_ScrollBarAddPage); // below the thumb at value 0
        // In a collapsed rectangle the centre would fall on a border pixel, so the test stops here
        // instead of comparing colours.
        ASSERT_GT(thumb.height(), 4);
        ASSERT_GT(groove.height(), 4);
        // The button stays down while the picture is grabbed, so the pressed look is what gets
        // measured.
        if (c.dragged)
            QTest::mousePress(&bar, Qt::LeftButton, {}, thumb.center());
        const QImage image = bar.grab().toImage();
        // Greys run from 0 to 255: against a groove of 208 the thumb must be 168 or darker, or 248
        // or lighter. A change of hue alone does not count.
        EXPECT_GE(std::abs(grey(image, thumb.center()) - grey(image, groove.center())), 40)
            << "thumb " << std::hex << image.pixel(thumb.center()) << ", groove "
            << image.pixel(groove.center());
        if (c.dragged)
            QTest::mouseRelease(&bar, Qt::LeftButton, {}, thumb.center());
    }
}

} // namespace
