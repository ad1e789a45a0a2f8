/*
 * Exports the database's current date as a number of days. A negative query result or an empty
 * recordset becomes an exception, which the exported function logs before it answers with the
 * local clock.
 */
#include "HostLibraries.h"
#include "core/Exception.h"
#include "core/HandlerErrors.h"
#include "core/TDateTime.h"
#include "qeCommon/HostLog.h"
#include "qefaLib/HostQuery.h"

#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

TDateTime askDatabaseDate()
{
    RecordsetPtr recordset;
    QString errorText;
    if (requireRecordset(u"qeHost_DatabaseDate"_s, paramXml({}), recordset, errorText) < 0)
        throw Exception(errorText);
    if (recordset->isEmpty())
        throw Exception(u"数据库日期查询没有返回记录"_s);
    recordset->moveFirst();
    return recordset->value(recordset->requireField(u"D_NOW")).toDateTime();
}

} // namespace

extern "C" Q_DECL_EXPORT double GetDatabaseDate()
{
    // Exceptions end here, as callers expect a plain C function; the returned number does not show
    // which clock it came from.
    try {
        return askDatabaseDate().days();
    } catch (...) {
        qCWarning(lcHostCommon, "database date, using the local clock: %s",
                  qUtf8Printable(handlerErrorMessage(std::current_exception())));
        return TDateTime::now().days();
    }
}
static_assert(std::is_same_v<decltype(&GetDatabaseDate), TGetDatabaseDate>);
