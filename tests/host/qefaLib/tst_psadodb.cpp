/*
 * Checks how TpsADOData::GetFieldValue reads a field from the current row of a recordset. The
 * accounts function builds two rows through the XML path, and the tests move the cursor before
 * reading, since the position decides which row answers.
 */
#include "Dllinterface.h"
#include "Psadodb.h"
#include "data/DataErrors.h"
#include "tests/support/ScriptedBusinessService.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The first row has a null rate and the second has 1250000 units at scale 6, which is 1.25.
RecordsetPtr accounts()
{
    RecordsetPtr recordset;
    XmlToRecordSet(
        recordsetText({{u"vc_code"_s, AdoType::VarWChar, 20},
                       {u"L_LEVEL"_s, AdoType::Integer},
                       {u"N_RATE"_s, AdoType::Numeric, 0, 0, 18, 6}},
                      {{u"1002"_s, 1, Variant()}, {u"100201"_s, 2, Decimal::fromUnits(1250000, 6)}}),
        recordset);
    return recordset;
}

TEST(TpsADOData, GetFieldValueGivesTheStoredValueOfTheCurrentRow)
{
    const RecordsetPtr recordset = accounts();
    ASSERT_NE(recordset, nullptr);
    recordset->setAbsolutePosition(2);
    struct Case {
        QString field;
        Variant value;
        Variant::Type type;
    };
    // Field names match in any case: vc_code is declared in small letters and found as VC_CODE,
    // and L_LEVEL is found as l_level. The type is compared as well, so the number must not come
    // back as text.
    const Case cases[] = {
        {u"vc_code"_s, u"100201"_s, Variant::Type::Text},
        {u"VC_CODE"_s, u"100201"_s, Variant::Type::Text},
        {u"l_level"_s, 2, Variant::Type::Integer},
        {u"N_RATE"_s, Decimal::fromUnits(1250000, 6), Variant::Type::Decimal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.field));
        const Variant value = TpsADOData::GetFieldValue(*recordset, c.field);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(value.type(), c.type);
    }
    recordset->moveFirst();
    EXPECT_TRUE(TpsADOData::GetFieldValue(*recordset, u"N_RATE").isNull());
}

TEST(TpsADOData, UnknownFieldOrNoCurrentRowIsAnError)
{
    const RecordsetPtr recordset = accounts();
    ASSERT_NE(recordset, nullptr);
    EXPECT_THROW(TpsADOData::GetFieldValue(*recordset, u"VC_NAME"), EDatabaseError);
    // One step beyond the last row leaves no current row, so even a known field must raise the
    // error.
    recordset->moveLast();
    recordset->moveNext();
    ASSERT_TRUE(recordset->eof());
    EXPECT_THROW(TpsADOData::GetFieldValue(*recordset, u"vc_code"), EDatabaseError);
}

} // namespace
