#include "app/VerificationSwitch.h"

#include "Dllinterface.h"
#include "Qewinutils.h"
#include "ui/ModalHook.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int VerificationOff = 3;

// The parameter's text, or the default when the host has none.
QString verificationParameter()
{
    const QString fallback = QString::number(VerificationOff);
    Variant result;
    QString errorText;
    if (BussinessMethod(u"Get_Account_SysParam"_s,
                        u"<Param FundID=\"0\" Param=\"JCSZ_YHTCBKMSZSFFH\" Default=\"3\" Desc=\"\"/>"_s,
                        result, errorText) < 0) {
        if (!errorText.isEmpty())
            qeMsgBox(errorText, u"获取参数"_s, MsgBoxFlags::IconWarning);
        return fallback;
    }
    RecordsetPtr recordset;
    XmlToRecordSet(result.toString(), recordset);
    if (!recordset || recordset->isEmpty())
        return fallback;
    recordset->moveFirst();
    return recordset->value(0).toString();
}

} // namespace

bool readVerificationInForce()
{
    bool isInteger = false;
    const int value = verificationParameter().toInt(&isInteger);
    return isInteger && value != VerificationOff;
}
