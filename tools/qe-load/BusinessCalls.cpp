/*
 * Builds the parameter texts of the business calls and reads single values back out of recordset
 * answers.
 */
#include "BusinessCalls.h"

#include "xml/RecordsetXml.h"

using namespace Qt::StringLiterals;

namespace loadcalls {

QString fundParams(const QString& fundId)
{
    return u"<Param FundID=\"%1\"/>"_s.arg(fundId);
}

QString listParams(const QString& fundId, bool verified)
{
    return u"<Param FundID=\"%1\" vc_fhbz=\"%2\"/>"_s.arg(fundId, verified ? u"1"_s : u"0"_s);
}

// Changes carry the flag 0, the one listParams gives the unverified copy.
QString changeParams(const QString& fundId, const QString& code, const QString& type)
{
    return u"<Param FundID=\"%1\" code=\"%2\" jllx=\"%3\" vc_fhbz = \"0\"/>"_s.arg(fundId, code, type);
}

QString verifyParams(const QString& fundId, bool verify)
{
    return u"<Param FundID=\"%1\" vc_fhbz = \"%2\"/>"_s.arg(fundId, verify ? u"1"_s : u"0"_s);
}

QString firstValue(const QString& recordsetText, const QString& field)
{
    const RecordsetPtr rows = readRecordsetXml(QStringView(recordsetText));
    if (rows->isEmpty())
        return {};
    // Rows count from 1. The field is required only once a row exists.
    return rows->valueAt(1, rows->requireField(field)).toString();
}

} // namespace loadcalls
