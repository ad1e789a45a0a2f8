#pragma once

#include "data/Recordset.h"
#include "data/TADODataSet.h"

#include <QStringList>

// The rows an account table's grid shows, as text: the code, then "+" for a collapsed and "-"
// for an expanded account with children ("1002-", "10020101+", "100201010101").
inline QStringList accountTreeText(const TADODataSet& table)
{
    using namespace Qt::StringLiterals;
    const RecordsetPtr& rs = table.Recordset();
    QStringList rows;
    if (!rs)
        return rows;
    const int code = rs->requireField(u"vc_code");
    const int leaf = rs->requireField(u"L_Leaf");
    const int expand = rs->requireField(u"B_Expand");
    for (int i = 1; i <= rs->recordCount(); ++i) {
        const QString mark = rs->valueAt(i, leaf).toInt() == 1 ? QString()
                             : rs->valueAt(i, expand).toBool() ? u"-"_s
                                                               : u"+"_s;
        rows << rs->valueAt(i, code).toString() + mark;
    }
    return rows;
}
