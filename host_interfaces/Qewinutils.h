#pragma once

#include "core/Variant.h"

#include <QString>

// A modal message box over the active window: one OK button, the caption, the text shown as
// plain text, and the icon of the flags (16 stop, 32 question, 48 warning, 64 information;
// other bits are ignored). It runs through the modal-window hook, so tests answer it.
// Returns the box's result, 1 for OK.
int qeMsgBox(const QString& text, const QString& caption = QString(), int flags = 0);

// The first value when the condition holds, else the second.
Variant IIF(bool condition, const Variant& whenTrue, const Variant& whenFalse);
