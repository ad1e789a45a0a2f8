#include "tests/support/ScreenshotChecks.h"

using namespace Qt::StringLiterals;

namespace {

// Pixels of the pure blue that marks the rows whose copies differ, above the window's bottom
// bars (whose legend holds a blue field of its own).
int blueTextPixels(const QImage& image, int bottomBarsHeight)
{
    return pixelsIn(image, QRect(0, 0, image.width(), image.height() - bottomBarsHeight),
                    [](const QColor& c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; });
}

} // namespace

QString demoScreenshotFault(const QImage& image)
{
    if (image.isNull())
        return u"no picture"_s;
    if (image.width() <= 800)
        return u"%1 pixels wide: the window is cut to Qt's default offscreen screen"_s.arg(image.width());
    const int blue = blueTextPixels(image, 60);
    if (blue <= 50)
        return u"%1 blue pixels: the pending edits are not shown in blue"_s.arg(blue);
    return {};
}
