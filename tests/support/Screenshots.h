#pragma once

#include <QImage>
#include <QMap>
#include <QRect>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <iostream>
#include <string>

// Pictures of windows that a test renders, and the checks that tell a drawn window from a blank
// or a cut one.
//
// The pictures go into the test's own temporary folder: tests running side by side never write
// over each other, and nothing is left behind. When the test fails, the folder is kept and named
// in the output, so that the picture of the failure can be looked at.
class Screenshots {
public:
    Screenshots() = default;
    ~Screenshots()
    {
        if (testing::Test::HasFailure()) {
            m_folder.setAutoRemove(false);
            std::cerr << "screenshots kept in " << m_folder.path().toStdString() << '\n';
        }
    }
    Screenshots(const Screenshots&) = delete;
    Screenshots& operator=(const Screenshots&) = delete;

    // Saves the picture as `name` in the folder; a save that fails fails the test.
    void save(const QImage& shot, const QString& name)
    {
        const QString path = m_folder.filePath(name);
        EXPECT_TRUE(shot.save(path)) << path.toStdString();
    }

private:
    QTemporaryDir m_folder;
};

// The pixels of an area of a picture that differ from the colour most of the area has: the ink
// of what is drawn there, 0 for an area of one colour.
inline int inkIn(const QImage& shot, const QRect& area)
{
    const QRect inside = area & shot.rect();
    QMap<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[shot.pixel(x, y)];
    }
    int most = 0;
    for (const int count : counts)
        most = std::max(most, count);
    return inside.width() * inside.height() - most;
}

// The picture of `window` is whole and drawn: it has the window's size, and each part is shown
// and lies inside it with some ink of its own (a blank picture has none, a cut one loses the
// parts beyond the cut).
inline void expectDrawn(const QImage& shot, const QWidget& window,
                        std::initializer_list<const QWidget*> parts, int minimumInk = 20)
{
    EXPECT_EQ(shot.size(), window.size()) << "a cut picture";
    for (const QWidget* part : parts) {
        const std::string name = part->objectName().toStdString();
        EXPECT_TRUE(part->isVisible()) << name << " not shown";
        // What the window shows of the part: its parents may clip it.
        const QRect shown = part->visibleRegion().boundingRect();
        const QRect area(part->mapTo(&window, shown.topLeft()), shown.size());
        EXPECT_TRUE(shot.rect().contains(area)) << name << " cut off";
        EXPECT_GE(inkIn(shot, area), minimumInk) << name << " not drawn";
    }
}
