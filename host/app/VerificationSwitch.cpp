/*
 * Fetches one parameter's text through a query, or its default, and lets the contract's functions
 * turn that text into the yes or no answer.
 */
#include "app/VerificationSwitch.h"

#include "Dllinterface.h"
#include "Qewinutils.h"
#include "contract/VerificationParameter.h"
#include "ui/ModalHook.h"

using namespace Qt::StringLiterals;

namespace {

// The parameter's text, or its default when the host has none.
QString verificationParameter()
{
    const BusinessAnswer answer = queryRecordset(u"Get_Account_SysParam"_s, VerificationParameterText);
    if (!answer.succeeded() && !answer.errorText.isEmpty())
        qeMsgBox(answer.errorText, u"获取参数"_s, MsgBoxFlags::IconWarning);
    if (!answer.recordset || answer.recordset->isEmpty())
        return VerificationParameterDefault;
    // Only the first column of the first record counts; further records are ignored.
    answer.recordset->moveFirst();
    return answer.recordset->value(0).toString();
}

} // namespace

bool readVerificationInForce()
{
    return verificationInForce(verificationParameterValue(verificationParameter()));
}
