/*
 * Connects errors escaping handlers to a message box: constructing the single instance registers
 * handleException as the display, so nothing is shown this way until instance() has been called
 * once.
 */
#include "ui/TApplication.h"

#include "ui/ModalHook.h"

#include <QApplication>
#include <QGuiApplication>
#include <unistd.h>

TApplication::TApplication() : m_handle(static_cast<std::int32_t>(::getpid()))
{
    setHandlerErrorDisplay([this](std::exception_ptr error) { handleException(std::move(error)); });
}

TApplication& TApplication::instance()
{
    static TApplication application;
    return application;
}

void TApplication::handleException(std::exception_ptr error)
{
    // A null exception_ptr carries no error to show.
    if (!error)
        return;
    showMessageBox(QApplication::activeWindow(), handlerErrorMessage(error),
                   QGuiApplication::applicationDisplayName(), MsgBoxFlags::IconStop);
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents();
}
