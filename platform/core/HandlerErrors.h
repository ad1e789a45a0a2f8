#pragma once

#include <QString>
#include <exception>
#include <functional>

// Exceptions thrown by event handlers (action execute and update handlers, clicks, popup
// handlers) stop at the platform's event entry points and go to one error display, never into
// the Qt event loop. The application installs its message box here; until then a warning is
// logged.
using HandlerErrorDisplay = std::function<void(std::exception_ptr error)>;

// Installs the display and returns the previous one; an empty function restores the warning.
HandlerErrorDisplay setHandlerErrorDisplay(HandlerErrorDisplay display);

// Hands the error to the display. An exception thrown by the display itself is logged.
void showHandlerError(std::exception_ptr error) noexcept;

// The user-facing text of an error: the platform message, what() of other standard exceptions,
// a fixed text otherwise.
QString handlerErrorMessage(std::exception_ptr error);

// Runs a handler; what it throws goes to the display. Returns false when it threw.
template <class Handler> bool runHandler(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        showHandlerError(std::current_exception());
        return false;
    }
}

// RAII: installs a display for a scope and puts the previous one back.
class ScopedHandlerErrorDisplay {
public:
    explicit ScopedHandlerErrorDisplay(HandlerErrorDisplay display)
        : m_previous(setHandlerErrorDisplay(std::move(display)))
    {
    }
    ~ScopedHandlerErrorDisplay() { setHandlerErrorDisplay(std::move(m_previous)); }
    ScopedHandlerErrorDisplay(const ScopedHandlerErrorDisplay&) = delete;
    ScopedHandlerErrorDisplay& operator=(const ScopedHandlerErrorDisplay&) = delete;

private:
    HandlerErrorDisplay m_previous;
};
