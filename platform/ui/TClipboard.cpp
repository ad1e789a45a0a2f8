/*
 * Reads and writes the application's clipboard text through QGuiApplication, using one shared
 * object made on first use.
 */
#include "ui/TClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

TClipboard& Clipboard()
{
    static TClipboard clipboard;
    return clipboard;
}

QString TClipboard::AsText() const
{
    return QGuiApplication::clipboard()->text();
}

void TClipboard::SetAsText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}
