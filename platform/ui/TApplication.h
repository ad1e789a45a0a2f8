#pragma once

#include "core/HandlerErrors.h" // runHandler routes a handler's exception to handleException

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <exception>

// The application object of the process: one per process, shared by every library loaded into
// it (it lives in qeplatform). It stands beside QApplication, which must exist for the operations
// that show or process anything. Creating it (the first instance() call, which the host makes at
// start) installs handleException as the display of errors escaping event handlers.
class TApplication {
public:
    static TApplication& instance();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The number that stands for the application window: the same for every library of the
    // process and different for every process running at the same time (the process id).
    std::int32_t Handle() const { return m_handle; }

    // The default error display: shows the message of the exception (handlerErrorMessage) in a
    // modal box with the stop icon, captioned with the application's display name.
    void handleException(std::exception_ptr error);

    // Runs the events waiting in the queue and returns; for long work on the UI thread.
    void ProcessMessages();

    // The application's main window, whose font windows built in code take; none until the host
    // names one, and none again once it is destroyed.
    QWidget* MainForm() const { return m_mainForm; }
    void SetMainForm(QWidget* form) { m_mainForm = form; }

private:
    TApplication();
    std::int32_t m_handle;
    QPointer<QWidget> m_mainForm;
};
