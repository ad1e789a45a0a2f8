/*
 * Asks the host who is editing an account set and words the first returned record as one line.
 */
#include "shared/PendingEditNote.h"

#include "Dllinterface.h"
#include "shared/ParamText.h"

using namespace Qt::StringLiterals;

QString pendingEditNote(const QString& fundId)
{
    const BusinessAnswer answer =
        queryRecordset(u"qeHost_PendingEdit"_s, u"<Param FundID=\"%1\"/>"_s.arg(xmlAttributeValue(fundId)));
    const RecordsetPtr& holder = answer.recordset;
    // A failed call leaves no recordset, so it ends here just as an empty answer does.
    if (!holder || holder->isEmpty())
        return {};
    holder->moveFirst();
    const QString editor = holder->value(holder->requireField(u"VC_OPERATOR")).toString();
    const QDateTime since = holder->value(holder->requireField(u"D_SINCE")).toDateTime().toDateTime();
    return u"修改人：%1，自 %2 起"_s.arg(editor, since.toString(u"yyyy-MM-dd HH:mm"_s));
}
