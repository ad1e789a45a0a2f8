/*
 * Draws the module's pictures from SVG resources on every call and keeps nothing between calls.
 * Both public functions go through rendered(), which stretches a picture over the size it is
 * given; the dialog glyphs are then joined with a greyed copy into one strip.
 */
#include "resources/ModuleBitmaps.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

namespace {

// The picture drawn over the whole image, on a transparent ground.
QImage rendered(const QString& picture, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(u":/module-bitmaps/%1.svg"_s.arg(picture));
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

QImage disabled(QImage image)
{
    // The loop below writes plain colour values, which a premultiplied image would misread once
    // alpha is halved without the colours.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Lifts grey into the upper half of the range: black gives 128, white 128 + 127 = 255.
            // An opaque pixel's alpha becomes 127, a transparent one stays at 0.
            const int grey = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
        }
    }
    return image;
}

} // namespace

QPixmap LoadModuleBitmap(const QString& name)
{
    if (name == u"MAP_TOOLS")
        return QPixmap::fromImage(rendered(u"tools"_s, QSize(48, 47)));
    return {};
}

QPixmap dialogGlyph(DialogGlyph glyph)
{
    constexpr int Side = 18;
    // The theme's design of 16 pixels, centred in the glyph's 18.
    QImage normal(Side, Side, QImage::Format_ARGB32_Premultiplied);
    normal.fill(Qt::transparent);
    {
        // The block ends this painter before the image is read below.
        QPainter painter(&normal);
        painter.drawImage(1, 1, rendered(glyph == DialogGlyph::Ok ? u"ok"_s : u"cancel"_s, QSize(16, 16)));
    }
    QImage strip(2 * Side, Side, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.drawImage(0, 0, normal);
    painter.drawImage(Side, 0, disabled(normal));
    painter.end();
    return QPixmap::fromImage(strip);
}
