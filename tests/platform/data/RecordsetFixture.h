#pragma once

#include "data/Recordset.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A small chart of accounts with every kind of value the filters and find() compare: texts with
// NULLs, integers, Booleans with a NULL, a Numeric(10,2) amount and a double rate.
namespace fixture {

using namespace Qt::StringLiterals;

enum Field { Code, Name, Parent, Level, Leaf, FundId, Visible, Expand, Amount, Rate };

inline FieldDef field(const QString& name, AdoType type, int precision = 0, int scale = 0)
{
    return nullableField(name, type, 0, precision, scale);
}

// An open, empty recordset with these fields.
inline RecordsetPtr table(const std::vector<FieldDef>& fields)
{
    RecordsetPtr rs = Recordset::create();
    for (const FieldDef& def : fields)
        rs->appendField(def);
    rs->open();
    return rs;
}

inline std::vector<FieldDef> fieldsOf(const Recordset& rs)
{
    std::vector<FieldDef> fields;
    for (int i = 0; i < rs.fieldCount(); ++i)
        fields.push_back(rs.fieldDef(i));
    return fields;
}

inline RecordsetPtr emptyChart()
{
    return table({field(u"VC_CODE"_s, AdoType::VarWChar), field(u"VC_Name"_s, AdoType::VarWChar),
                  field(u"vc_parent"_s, AdoType::VarWChar), field(u"L_Level"_s, AdoType::Integer),
                  field(u"L_Leaf"_s, AdoType::Integer), field(u"l_fundid"_s, AdoType::Integer),
                  field(u"B_Visible"_s, AdoType::Boolean), field(u"B_Expand"_s, AdoType::Boolean),
                  field(u"Amount"_s, AdoType::Numeric, 10, 2), field(u"Rate"_s, AdoType::Double)});
}

inline void addRow(Recordset& rs, const std::vector<Variant>& values)
{
    rs.addNew();
    for (std::size_t i = 0; i < values.size(); ++i)
        rs.setValue(int(i), values[i]);
}

inline RecordsetPtr chart()
{
    RecordsetPtr rs = emptyChart();
    const Variant null;
    addRow(*rs, {u"1001"_s, u"Cash on hand"_s, null, 0, 1, 3, true, true, u"100.50"_s, 0.5});
    addRow(*rs, {u"1002"_s, u"Bank Deposits"_s, null, 0, 0, 3, true, true, u"0.10"_s, 1.25});
    addRow(*rs, {u"100201"_s, u"Bank of China"_s, u"1002"_s, 1, 0, 3, true, true, null, null});
    addRow(*rs, {u"10020101"_s, u"Basic account"_s, u"100201"_s, 2, 1, 3, false, false, u"3"_s, 0.25});
    addRow(*rs, {u"10020102"_s, u"General account"_s, u"100201"_s, 2, 1, 3, false, null, u"-2.5"_s, 2.0});
    addRow(*rs, {u"100202"_s, u"ICBC"_s, u"1002"_s, 1, 0, 3, true, false, u"12.34"_s, 0.75});
    addRow(*rs, {u"10020201"_s, u"O'Brien account"_s, u"100202"_s, 2, 1, 3, true, false, u"7"_s, 0.0});
    addRow(*rs, {u"2001"_s, u"Payables"_s, null, 0, 1, 4, true, true, null, null});
    rs->moveFirst();
    return rs;
}

// The view's values of one field joined by ",", NULL as "-": "1001,1002,100201".
inline QString column(Recordset& rs, int field = Code)
{
    QStringList out;
    for (int position = 1; position <= rs.recordCount(); ++position)
        out << (rs.isNullAt(position, field) ? u"-"_s : rs.valueAt(position, field).toString());
    return out.join(u',');
}

// A text (criteria, sort) and what it gives; `expected` is a printed tree or the view's codes.
struct TextCase {
    QString text;
    QString expected;
};

// For every case: apply its text to the recordset, then compare the view's codes.
template <typename Apply> void expectViews(Recordset& rs, const std::vector<TextCase>& cases, Apply&& apply)
{
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        apply(c.text);
        EXPECT_EQ(column(rs), c.expected);
    }
}

} // namespace fixture
