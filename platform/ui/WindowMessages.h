#pragma once

#include <QEvent>
#include <cstdint>
#include <functional>

class QObject;

// Window messages: a number and two parameters, posted to a form and handled there by the
// handler the form registered for that number (TForm::SetMessageHandler). Outside callers and a
// form itself use them to have something done once the events already queued have run.

struct TMessage {
    std::uint32_t Msg = 0;
    std::intptr_t WParam = 0;
    std::intptr_t LParam = 0;
};

using TMessageHandler = std::function<void(const TMessage& Message)>;

// Queues the message for the target and returns at once. It is dispatched after the events
// already queued; nothing happens when the target is gone by then, is no form, or has no
// handler for the number. UI thread only.
void PostMessage(QObject* target, std::uint32_t Msg, std::intptr_t WParam, std::intptr_t LParam);

// The event that carries a posted message to its form.
class TMessageEvent : public QEvent {
public:
    explicit TMessageEvent(const TMessage& message) : QEvent(eventType()), m_message(message) {}

    static QEvent::Type eventType();
    const TMessage& message() const { return m_message; }

private:
    TMessage m_message;
};
