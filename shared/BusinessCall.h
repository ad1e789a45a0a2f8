#pragma once

#include "Dllinterface.h"

#include <QString>

// Calls a business method of the host with a parameter text (queryRecordset). A negative result
// shows the host's error text, when there is one, in qeMsgBox with the caption and flags of the
// failed operation, and gives no recordset. Errors of the returned recordset text propagate. UI
// thread only.
BusinessAnswer callBusinessMethod(const QString& methodName, const QString& params,
                                  const QString& failureCaption, int failureFlags);

// Calls a business method whose result the caller does not read (a change): true on success.
// A failure is always shown in qeMsgBox, with the host's error text even when that is empty, so
// that a refused change never passes unnoticed. UI thread only.
bool runBusinessMethod(const QString& methodName, const QString& params, const QString& failureCaption,
                       int failureFlags);
