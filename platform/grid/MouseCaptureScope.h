#pragma once

#include <QPointer>
#include <QWidget>

// Holds the mouse on a widget for its lifetime (every mouse event goes to it), so that an
// exception cannot leave the capture in place. A widget that is not on screen is not captured.
class MouseCaptureScope {
public:
    explicit MouseCaptureScope(QWidget* widget);
    ~MouseCaptureScope();
    MouseCaptureScope(const MouseCaptureScope&) = delete;
    MouseCaptureScope& operator=(const MouseCaptureScope&) = delete;

private:
    QPointer<QWidget> m_widget;
};
