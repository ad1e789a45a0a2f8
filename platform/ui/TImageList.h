#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <functional>

class QImage;
class QPainter;

// Images of one size, used by actions, tool bars, menus and owner-drawn cells by index.
// Owned by its owner; controls that show its images only refer to it.
class TImageList : public QObject {
    Q_OBJECT
public:
    TImageList(QObject* owner, const QString& name, int width = 16, int height = 16);

    int Width() const { return m_size.width(); }
    int Height() const { return m_size.height(); }
    // A new size removes every image, as the images no longer fit.
    void SetSize(int width, int height);
    int Count() const { return int(m_images.size()); }

    // Adds an image of the list's size, or a strip of several such images side by side (as
    // stored image lists keep them), cut left to right. Returns the index of the first image
    // added. An empty image or one of another size raises Exception.
    int Add(const QPixmap& image);
    int Add(const QImage& image);
    // Adds an image drawn by `paint` on a transparent pixmap of the list's size.
    int AddDrawn(const std::function<void(QPainter& painter, const QRect& bounds)>& paint);
    void Delete(int index);
    void Clear();

    // The image at index; a null pixmap or icon when the index is out of range.
    QPixmap Pixmap(int index) const;
    QIcon Icon(int index) const;
    // Draws the image with its top left corner at x, y; a disabled image is drawn greyed.
    // Nothing happens for an index out of range.
    void Draw(QPainter& painter, int x, int y, int index, bool enabled = true) const;

Q_SIGNALS:
    void Changed();

private:
    QSize m_size;
    QList<QPixmap> m_images;
};

// Points `current` at `images` (none allowed) and runs `changed` now and whenever those images
// change, while `context` lives; the previous list is no longer followed.
void followImageList(QPointer<TImageList>& current, TImageList* images, QObject* context,
                     const std::function<void()>& changed);
