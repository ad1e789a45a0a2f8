#pragma once

#include "core/Variant.h"
#include "data/DataSetScopes.h"
#include "data/Recordset.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

// A small chart of accounts in the shape the account frame loads: code, name, parent (NULL at
// the top), level, leaf flag, visibility and expansion.
namespace chart {

using namespace Qt::StringLiterals;

enum Column { Code, Name, Parent, Level, Leaf, Visible, Expand };

inline RecordsetPtr recordset(std::initializer_list<std::vector<Variant>> rows)
{
    RecordsetPtr rs = Recordset::create();
    rs->appendField({.name = u"VC_CODE"_s, .type = AdoType::VarWChar, .definedSize = 20});
    rs->appendField({.name = u"VC_NAME"_s, .type = AdoType::VarWChar, .definedSize = 60});
    rs->appendField({.name = u"vc_parent"_s, .type = AdoType::VarWChar, .definedSize = 20});
    rs->appendField({.name = u"L_Level"_s, .type = AdoType::Integer});
    rs->appendField({.name = u"L_Leaf"_s, .type = AdoType::Integer});
    rs->appendField(nullableField(u"B_Visible"_s, AdoType::Boolean, 1));
    rs->appendField(nullableField(u"B_Expand"_s, AdoType::Boolean, 1));
    rs->open();
    for (const std::vector<Variant>& row : rows) {
        rs->addNew();
        for (std::size_t i = 0; i < row.size(); ++i)
            rs->setValue(int(i), row[i]);
    }
    rs->moveFirst();
    return rs;
}

// Level 0 and 1 visible, level 2 hidden, as after a first load.
inline RecordsetPtr accounts()
{
    return recordset({
        {u"1001"_s, u"Cash on hand"_s, {}, 0, 1, true, true},
        {u"1002"_s, u"Bank deposits"_s, {}, 0, 0, true, true},
        {u"100201"_s, u"Bank of China"_s, u"1002"_s, 1, 0, true, false},
        {u"10020101"_s, u"Basic account"_s, u"100201"_s, 2, 1, false, false},
        {u"10020102"_s, u"General account"_s, u"100201"_s, 2, 1, false, false},
        {u"100202"_s, u"银行存款"_s, u"1002"_s, 1, 1, true, false},
        {u"1012"_s, u"Other funds"_s, {}, 0, 1, true, true},
    });
}

inline const QString allCodes = u"1001,1002,100201,10020101,10020102,100202,1012"_s;

// The codes of the visible rows in order, read through the painting scope (the cursor stays).
inline QString codes(TDataSet& dataSet)
{
    QStringList list;
    for (int recNo = 1; recNo <= dataSet.RecordCount(); ++recNo) {
        ActiveRecordScope scope(dataSet, recNo);
        list << dataSet.FieldByName(u"vc_code")->AsString();
    }
    return list.join(u',');
}

inline QString currentCode(TDataSet& dataSet)
{
    return dataSet.FieldByName(u"VC_CODE")->AsString();
}

} // namespace chart
