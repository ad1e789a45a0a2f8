/*
 * Writes the error to the standard error first, so the text is out before the message box waits.
 */
#include "app/HostErrors.h"

#include "ui/ModalHook.h"

#include <QGuiApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

void reportHostError(const QString& text)
{
    QTextStream(stderr) << QGuiApplication::applicationName() << u": "_s << text << Qt::endl;
    showMessageBox(nullptr, text, QGuiApplication::applicationDisplayName(), MsgBoxFlags::IconStop);
}
