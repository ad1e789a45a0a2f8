#pragma once

#include "core/HandlerErrors.h"

#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <ostream>

// Runs the event loop for a moment, long enough for it to wait for events at least once (the
// moment update handlers run).
inline void runUntilIdle(std::chrono::milliseconds time = std::chrono::milliseconds(30))
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

// Collects the messages of handler errors for a scope instead of showing them.
class CollectedHandlerErrors {
public:
    CollectedHandlerErrors()
        : m_display([this](std::exception_ptr error) { m_messages.append(handlerErrorMessage(error)); })
    {
    }
    const QStringList& messages() const { return m_messages; }

private:
    QStringList m_messages;
    ScopedHandlerErrorDisplay m_display;
};

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
