/*
 * Wraps host business calls so that a failure reaches the user in a message box and the caller
 * only checks what comes back.
 */
#include "shared/BusinessCall.h"

#include "Qewinutils.h"

BusinessAnswer callBusinessMethod(const QString& methodName, const QString& params,
                                  const QString& failureCaption, int failureFlags)
{
    BusinessAnswer answer = queryRecordset(methodName, params);
    if (!answer.succeeded() && !answer.errorText.isEmpty())
        qeMsgBox(answer.errorText, failureCaption, failureFlags);
    return answer;
}

bool runBusinessMethod(const QString& methodName, const QString& params, const QString& failureCaption,
                       int failureFlags)
{
    Variant result;
    QString errorText;
    // Zero counts as success like a positive result; the call fills result, which is dropped here.
    if (BussinessMethod(methodName, params, result, errorText) >= 0)
        return true;
    qeMsgBox(errorText, failureCaption, failureFlags);
    return false;
}
