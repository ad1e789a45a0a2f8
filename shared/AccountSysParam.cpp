/*
 * Asks the host for one parameter of an account set and falls back to the caller's default,
 * returning the host's status beside the value.
 */
#include "core/TextUtils.h"
#include "shared/BusinessCall.h"
#include "shared/ParamText.h"
#include "shared/qePubUtils.h"
#include "ui/ModalHook.h"

using namespace Qt::StringLiterals;

int GetAccountSysParam(std::int32_t fundId, const QString& paramName, const QString& defaultValue,
                       QString& value)
{
    value = defaultValue;
    // All three values are filled in by one arg() call, so a "%1" inside a default is not taken
    // for a place marker.
    const QString param = u"<Param FundID=\"%1\" Param=\"%2\" Default=\"%3\" Desc=\"\"/>"_s.arg(
        QString::number(fundId), xmlAttributeValue(upperAscii(paramName)), xmlAttributeValue(defaultValue));
    const BusinessAnswer answer =
        callBusinessMethod(u"Get_Account_SysParam"_s, param, u"获取参数"_s, MsgBoxFlags::IconWarning);
    if (answer.recordset && !answer.recordset->isEmpty()) {
        answer.recordset->moveFirst();
        value = answer.recordset->value(0).toString();
    }
    return answer.status;
}
