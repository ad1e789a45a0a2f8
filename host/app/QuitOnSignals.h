#pragma once

#include "core/FileDescriptor.h"

#include <QObject>
#include <memory>

class QSocketNotifier;

// While it lives, SIGINT, SIGTERM and SIGHUP make the application leave its event loops as a
// closed window does, so that the host still takes down what it set up (the shared settings
// block above all) when it is stopped from a terminal or by the session. Needs the application
// object; one at a time.
class QuitOnSignals : public QObject {
    Q_OBJECT
public:
    QuitOnSignals();
    ~QuitOnSignals() override;

private:
    FileDescriptor m_handlerEnd; // closed after the handler and the notifier are gone
    FileDescriptor m_loopEnd;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
