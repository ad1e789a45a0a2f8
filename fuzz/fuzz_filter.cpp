// Criteria texts: parsed alone, then bound and evaluated over a small recordset of every kind of
// column, NULLs included. Any error but EFilterError escapes and is a finding.
#include "FuzzCheck.h"
#include "core/Decimal.h"
#include "core/TDateTime.h"
#include "data/DataErrors.h"
#include "data/Recordset.h"
#include "data/filter/FilterParser.h"

#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

// Text columns get a size of 40 and the other types 0. Every field is nullable, which the row of
// empty values needs.
FieldDef field(const QString& name, AdoType type, int precision = 0, int scale = 0)
{
    return nullableField(name, type, type == AdoType::VarWChar ? 40 : 0, precision, scale);
}

RecordsetPtr smallRecordset()
{
    RecordsetPtr rs = Recordset::create();
    rs->appendField(field(u"vc_code"_s, AdoType::VarWChar));
    rs->appendField(field(u"l_level"_s, AdoType::Integer));
    rs->appendField(field(u"en_ye"_s, AdoType::Numeric, 18, 2));
    rs->appendField(field(u"b_used"_s, AdoType::Boolean));
    rs->appendField(field(u"d_date"_s, AdoType::Date));
    rs->appendField(field(u"f_rate"_s, AdoType::Double));
    rs->appendField(field(u"bin"_s, AdoType::Binary));
    rs->open();
    // The values stand in the order of the appendField calls above, because they are stored by
    // column index. A new column needs a new value in each row and a higher count here and in the
    // loop.
    const Variant rows[][7] = {
        {u"1002"_s, 1, *Decimal::parse(u"12.50"), true, TDateTime::fromParts(2024, 1, 31), 0.5,
         QByteArray("ab")},
        {u"100201"_s, 2, *Decimal::parse(u"-0.01"), false, TDateTime::fromParts(1999, 12, 31), -1e300,
         QByteArray()},
        {u"银行 O'Brien"_s, 3, *Decimal::parse(u"0"), true, TDateTime::fromParts(2100, 2, 28), 0.0,
         QByteArray()},
        {Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant()},
    };
    for (const auto& row : rows) {
        rs->addNew();
        for (int column = 0; column < 7; ++column)
            rs->setValue(column, row[column]);
    }
    return rs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString criteria = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        // A text refused here ends the run before the recordset is built or touched.
        parseFilter(criteria);
    } catch (const EFilterError&) {
        return 0;
    }
    // Built at the first criteria that parse, then shared by all later inputs.
    static const RecordsetPtr rs = smallRecordset();
    try {
        rs->setFilter(criteria);
        // A filter can only hide some of the four rows, so any count outside 0 to 4 is a breach.
        QE_FUZZ_CHECK(rs->recordCount() >= 0 && rs->recordCount() <= 4);
    } catch (const EFilterError&) {
    }
    // Reached after a refused filter too: the recordset outlives this call, and a filter left on
    // it would carry over into the next input.
    rs->setFilter(QString());
    return 0;
}
