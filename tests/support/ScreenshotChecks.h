#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

// Why a screenshot of the demo database's first screen is not what qe-host should draw; empty
// when it is: a picture wider than Qt's default 800-pixel offscreen screen, with the maker's
// pending edits of the demo in blue. Shared by the process tests and the check of the installed
// program (check_screenshot).
QString demoScreenshotFault(const QImage& image);

// The pixels of an area of the image whose colour the predicate takes.
template <class Predicate> int pixelsIn(const QImage& image, const QRect& area, Predicate takes)
{
    int count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += takes(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}
