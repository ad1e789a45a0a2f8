#include "tests/support/ScreenshotChecks.h"

#include <QColor>

using namespace Qt::StringLiterals;

namespace {

// Pixels of the pure blue that marks the rows whose copies differ, above the window's bottom
// bars (whose legend holds a blue field of its own).
int blueTextPixels(const QImage& image, int bottomBarsHeight)
{
    int count = 0;
    for (int y = 0; y < image.height() - bottomBarsHeight; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            count += colour.blue() > 180 && colour.red() < 90 && colour.green() < 90 ? 1 : 0;
        }
    }
    return count;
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
