/*
 * Wraps the host's business call so that callers get a status and recordset, or just success, with
 * failures already shown to the user.
 */
#include "shared/BusinessCall.h"

#include "Dllinterface.h"
#include "Qewinutils.h"

BusinessAnswer callBusinessMethod(const QString& methodName, const QString& params,
                                  const QString& failureCaption, int failureFlags)
{
    Variant result;
    QString errorText;
    BusinessAnswer answer;
    answer.status = BussinessMethod(methodName, params, result, errorText);
    if (!answer.succeeded()) {
        // A failure without text shows nothing here, so the caller must check the status.
        if (!errorText.isEmpty())
            qeMsgBox(errorText, failureCaption, failureFlags);
        return answer;
    }
    // Reached only for a status of 0 or more; a failed call leaves the recordset null.
    XmlToRecordSet(result.toString(), answer.recordset);
    return answer;
}

bool runBusinessMethod(const QString& methodName, const QString& params, const QString& failureCaption,
                       int failureFlags)
{
    Variant result;
    QString errorText;
    if (BussinessMethod(methodName, params, result, errorText) >= 0)
        return true;
    qeMsgBox(errorText, failureCaption, failureFlags);
    return false;
}
