#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

// A double click as a person makes one: press, release, press, release, sent through the window,
// where the application takes the second press for the double click, so that widgets get press,
// release, double click, release. (QTest's double click on a widget sends the double click alone.)
// The target's window must be shown.
inline void doubleClickAsAPerson(QWidget& target, QPoint local, Qt::MouseButton button = Qt::LeftButton,
                                 Qt::KeyboardModifiers modifiers = {})
{
    QWidget* window = target.window();
    QTest::mouseDClick(window->windowHandle(), button, modifiers, target.mapTo(window, local));
}
