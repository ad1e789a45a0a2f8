#include "HostErrors.h"

#include "ui/ModalHook.h"

#include <QGuiApplication>
#include <QTextStream>

void reportHostError(const QString& text)
{
    QTextStream(stderr) << QGuiApplication::applicationName() << u": " << text << Qt::endl;
    showMessageBox(nullptr, text, QGuiApplication::applicationDisplayName(), MsgBoxFlags::IconStop);
}
