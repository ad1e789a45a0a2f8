/*
 * Asks the host who is editing an account set and turns the first row of the answer into one line
 * of text; a failed call or an answer without rows gives an empty string.
 */
#include "shared/PendingEditNote.h"

#include "Dllinterface.h"
#include "shared/ParamText.h"

using namespace Qt::StringLiterals;

QString pendingEditNote(const QString& fundId)
{
    Variant result;
    QString errorText;
    if (BussinessMethod(u"qeHost_PendingEdit"_s, u"<Param FundID=\"%1\"/>"_s.arg(xmlAttributeValue(fundId)),
                        result, errorText) < 0)
        return {};
    RecordsetPtr answer;
    XmlToRecordSet(result.toString(), answer);
    if (!answer || answer->isEmpty())
        return {};
    // Both fields are looked up by name, so their order in the answer does not matter.
    answer->moveFirst();
    const QString editor = answer->value(answer->requireField(u"VC_OPERATOR")).toString();
    const QDateTime since = answer->value(answer->requireField(u"D_SINCE")).toDateTime().toDateTime();
    return u"修改人：%1，自 %2 起"_s.arg(editor, since.toString(u"yyyy-MM-dd HH:mm"_s));
}
