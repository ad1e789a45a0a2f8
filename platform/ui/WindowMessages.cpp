/*
 * Wraps a message in an event of a type registered once with Qt and queues it, ignoring a null
 * target.
 */
#include "ui/WindowMessages.h"

#include <QCoreApplication>

QEvent::Type TMessageEvent::eventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostMessage(QObject* target, std::uint32_t Msg, std::intptr_t WParam, std::intptr_t LParam)
{
    if (target)
        QCoreApplication::postEvent(target, new TMessageEvent({Msg, WParam, LParam}));
}
