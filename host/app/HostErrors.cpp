/*
 * Puts one text before the operator twice, first on standard error and then in a message box; the
 * two public functions differ only in the icon they pass.
 */
#include "app/HostErrors.h"

#include "ui/ModalHook.h"

#include <QGuiApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

void report(const QString& text, int icon)
{
    QTextStream(stderr) << QGuiApplication::applicationName() << u": "_s << text << Qt::endl;
    showMessageBox(nullptr, text, QGuiApplication::applicationDisplayName(), icon);
}

} // namespace

void reportHostError(const QString& text)
{
    report(text, MsgBoxFlags::IconStop);
}

void reportHostWarning(const QString& text)
{
    report(text, MsgBoxFlags::IconWarning);
}
