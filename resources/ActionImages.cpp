#include "resources/ActionImages.h"

#include "ui/TImageList.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// The sizes the theme draws its pictures for; a picture may lack some.
constexpr std::array DesignSizes{16, 22, 32};

// The resource of the picture at index in the largest design not above side, else the smallest
// design there is; empty when the index has no picture.
QString pictureFile(int index, int side)
{
    QString chosen;
    for (const int size : DesignSizes) {
        const QString file = u":/action-images/%1/%2.svg"_s.arg(size).arg(index);
        if (!QFile::exists(file))
            continue;
        if (chosen.isEmpty() || size <= side)
            chosen = file;
    }
    return chosen;
}

QImage actionImage(int index, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const int side = std::min(size.width(), size.height());
    const QString file = pictureFile(index, side);
    if (file.isEmpty())
        return image;
    QSvgRenderer renderer(file);
    QPainter painter(&image);
    renderer.render(&painter, QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side));
    return image;
}

// Every window and frame shows the same pictures at the same few sizes, and rendering the SVG
// files again for each of them was a good part of opening the window.
QPixmap cachedActionImage(int index, QSize size)
{
    const QString key = u"action-image/%1x%2/%3"_s.arg(size.width()).arg(size.height()).arg(index);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap::fromImage(actionImage(index, size));
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

} // namespace

void addActionImages(TImageList& images)
{
    images.Clear();
    const QSize size(images.Width(), images.Height());
    for (int index = 0; index < ActionImageCount; ++index)
        images.Add(cachedActionImage(index, size));
}
