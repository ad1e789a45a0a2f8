/*
 * Shows a message box over the active window, and picks one of two already evaluated values.
 */
#include "Qewinutils.h"

#include "ui/ModalHook.h"

#include <QApplication>

int qeMsgBox(const QString& text, const QString& caption, int flags)
{
    return showMessageBox(QApplication::activeWindow(), text, caption, flags);
}

Variant IIF(bool condition, const Variant& whenTrue, const Variant& whenFalse)
{
    return condition ? whenTrue : whenFalse;
}
