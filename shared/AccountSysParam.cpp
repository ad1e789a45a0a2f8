#include "Dllinterface.h"
#include "Qewinutils.h"
#include "core/TextUtils.h"
#include "shared/ParamText.h"
#include "shared/qePubUtils.h"
#include "ui/ModalHook.h"

using namespace Qt::StringLiterals;

int GetAccountSysParam(std::int32_t fundId, const QString& paramName, const QString& defaultValue,
                       QString& value)
{
    value = defaultValue;
    const QString param = u"<Param FundID=\"%1\" Param=\"%2\" Default=\"%3\" Desc=\"\"/>"_s.arg(
        QString::number(fundId), xmlAttributeValue(upperAscii(paramName)), xmlAttributeValue(defaultValue));
    Variant result;
    QString errorText;
    const int status = BussinessMethod(u"Get_Account_SysParam"_s, param, result, errorText);
    if (status < 0) {
        if (!errorText.isEmpty())
            qeMsgBox(errorText, u"获取参数"_s, MsgBoxFlags::IconWarning);
        return status;
    }
    RecordsetPtr recordset;
    XmlToRecordSet(result.toString(), recordset);
    if (!recordset || recordset->isEmpty())
        return status;
    recordset->moveFirst();
    value = recordset->value(0).toString();
    return status;
}
