/*
 * Asks for one account parameter with an XML request, takes the first field of the first record in
 * the reply and lets the contract's functions turn that text into a yes or no.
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
    const QString params = u"<Param FundID=\"%1\" Param=\"%2\" Default=\"%3\" Desc=\"\"/>"_s.arg(
        QString::number(VerificationParameterFundId), VerificationParameterName,
        VerificationParameterDefault);
    Variant result;
    QString errorText;
    // Only a negative result counts as failure; an empty error text then falls back without a
    // message.
    if (BussinessMethod(u"Get_Account_SysParam"_s, params, result, errorText) < 0) {
        if (!errorText.isEmpty())
            qeMsgBox(errorText, u"获取参数"_s, MsgBoxFlags::IconWarning);
        return VerificationParameterDefault;
    }
    RecordsetPtr recordset;
    // The result is itself XML text, so a recordset still has to be built from it.
    XmlToRecordSet(result.toString(), recordset);
    if (!recordset || recordset->isEmpty())
        return VerificationParameterDefault;
    recordset->moveFirst();
    return recordset->value(0).toString();
}

} // namespace

bool readVerificationInForce()
{
    return verificationInForce(verificationParameterValue(verificationParameter()));
}
