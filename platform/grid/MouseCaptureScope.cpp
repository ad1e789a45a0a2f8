/*
 * Grabs the mouse on construction and releases it on destruction if the widget still exists.
 */
#include "grid/MouseCaptureScope.h"

MouseCaptureScope::MouseCaptureScope(QWidget* widget)
    : m_widget(widget && widget->isVisible() ? widget : nullptr)
{
    if (m_widget)
        m_widget->grabMouse();
}

MouseCaptureScope::~MouseCaptureScope()
{
    if (m_widget)
        m_widget->releaseMouse();
}
