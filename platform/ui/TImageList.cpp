/*
 * Keeps a list of equally sized pixmaps that callers address by index. Images from each source go
 * through the pixmap overload of Add, which checks and cuts them, and changes to the list emit
 * Changed. followImageList ties a user of the list to that signal.
 */
#include "ui/TImageList.h"

#include "core/Exception.h"

#include <QImage>
#include <QPainter>

using namespace Qt::StringLiterals;

TImageList::TImageList(QObject* owner, const QString& name, int width, int height)
    : QObject(owner), m_size(width, height)
{
    setObjectName(name);
}

void TImageList::SetSize(int width, int height)
{
    if (QSize(width, height) == m_size)
        return;
    m_size = QSize(width, height);
    m_images.clear();
    Q_EMIT Changed();
}

int TImageList::Add(const QPixmap& image)
{
    // The width test comes before the remainder, which would otherwise divide by zero. In a 16x16
    // list a 48x16 strip passes, as 48 % 16 is 0, while 40x16 leaves 8 and raises.
    const bool fits = !image.isNull() && m_size.width() > 0 && image.height() == m_size.height() &&
                      image.width() % m_size.width() == 0;
    if (!fits) {
        throw Exception(u"image of %1x%2 does not fit the image list %3 of %4x%5"_s.arg(
            QString::number(image.width()), QString::number(image.height()), objectName(),
            QString::number(m_size.width()), QString::number(m_size.height())));
    }
    // Taken before the append: with 2 images present, a strip of three becomes 2, 3 and 4, and 2
    // is returned.
    const int first = Count();
    for (int left = 0; left < image.width(); left += m_size.width())
        m_images.append(image.copy(QRect(QPoint(left, 0), m_size)));
    Q_EMIT Changed();
    return first;
}

int TImageList::Add(const QImage& image)
{
    return Add(QPixmap::fromImage(image));
}

int TImageList::AddDrawn(const std::function<void(QPainter&, const QRect&)>& paint)
{
    QPixmap image(m_size);
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is handed on.
        QPainter painter(&image);
        paint(painter, image.rect());
    }
    return Add(image);
}

void TImageList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Images behind the removed one move down by one index.
    m_images.removeAt(index);
    Q_EMIT Changed();
}

void TImageList::Clear()
{
    if (m_images.isEmpty())
        return;
    m_images.clear();
    Q_EMIT Changed();
}

QPixmap TImageList::Pixmap(int index) const
{
    return index >= 0 && index < Count() ? m_images.at(index) : QPixmap();
}

QIcon TImageList::Icon(int index) const
{
    const QPixmap image = Pixmap(index);
    return image.isNull() ? QIcon() : QIcon(image);
}

void TImageList::Draw(QPainter& painter, int x, int y, int index, bool enabled) const
{
    const QPixmap image = Pixmap(index);
    if (image.isNull())
        return;
    painter.drawPixmap(x, y, enabled ? image : QIcon(image).pixmap(m_size, 1.0, QIcon::Disabled));
}

void followImageList(QPointer<TImageList>& current, TImageList* images, QObject* context,
                     const std::function<void()>& changed)
{
    if (current == images)
        return;
    // Drops each connection from the old list's Changed to context, whichever function it runs.
    if (current)
        QObject::disconnect(current, &TImageList::Changed, context, nullptr);
    current = images;
    if (images)
        QObject::connect(images, &TImageList::Changed, context, changed);
    // Also runs when images is null, so the user can drop its old pictures.
    changed();
}
