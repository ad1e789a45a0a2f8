/*
 * Translates between field types and their spelling in a schema through one table, kForms. Writing
 * takes the row with the type. Reading first brings other spellings to the table's own by
 * canonical(), then looks for a row that agrees in names and flags, and falls back to the row of
 * the same names without flags. Nothing here keeps state, and an unknown type or spelling gives an
 * empty result.
 */
#include "xml/XmlTypeMap.h"

#include <array>

namespace {

// Each type stands once, and no two rows share both names and flags, so the order of rows decides
// nothing. The size must match the rows: a larger one would add blank rows.
constexpr std::array<XmlTypeForm, 31> kForms{{
    {AdoType::Boolean, "boolean", {}},
    {AdoType::TinyInt, "i1", {}},
    {AdoType::SmallInt, "i2", {}},
    {AdoType::Integer, "int", {}},
    {AdoType::BigInt, "i8", {}},
    {AdoType::UnsignedTinyInt, "ui1", {}},
    {AdoType::UnsignedSmallInt, "ui2", {}},
    {AdoType::UnsignedInt, "ui4", {}},
    {AdoType::UnsignedBigInt, "ui8", {}},
    {AdoType::Single, "r4", {}},
    {AdoType::Double, "float", {}},
    {AdoType::Currency, "number", "currency"},
    {AdoType::Decimal, "number", "decimal"},
    {AdoType::Numeric, "number", "numeric"},
    {AdoType::VarNumeric, "number", "varnumeric"},
    {AdoType::Date, "dateTime", "variantdate"},
    {AdoType::DBTimeStamp, "dateTime", "timestamp"},
    {AdoType::FileTime, "dateTime", "filetime"},
    {AdoType::DBDate, "date", {}},
    {AdoType::DBTime, "time", {}},
    {AdoType::BSTR, "string", "bstr"},
    {AdoType::Char, "string", "str", true},
    {AdoType::VarChar, "string", "str"},
    {AdoType::LongVarChar, "string", "str", false, true},
    {AdoType::WChar, "string", {}, true},
    {AdoType::VarWChar, "string", {}},
    {AdoType::LongVarWChar, "string", {}, false, true},
    {AdoType::GUID, "uuid", {}},
    {AdoType::Binary, "bin.hex", {}, true},
    {AdoType::VarBinary, "bin.hex", {}},
    {AdoType::LongVarBinary, "bin.hex", {}, false, true},
}};

struct Spelling {
    std::string_view dtType;
    std::string_view dbType;
};

// Other spellings of the same types that other writers use.
Spelling canonical(std::string_view dtType, std::string_view dbType)
{
    if (dtType == "i4")
        return {"int", dbType};
    if (dtType == "r8")
        return {"float", dbType};
    if (dtType == "fixed.14.4")
        return {"number", "currency"};
    if (dtType == "dateTime.tz")
        dtType = "dateTime";
    if (dtType == "time.tz")
        dtType = "time";
    // A missing rs:dbtype gets a default, because the lookup compares it for these types: number
    // alone is read as numeric, dateTime alone as timestamp.
    if (dtType == "number" && dbType.empty())
        return {dtType, "numeric"};
    if (dtType == "dateTime" && dbType.empty())
        return {dtType, "timestamp"};
    if (dtType == "string" && dbType == "wstr")
        return {dtType, {}};
    return {dtType, dbType};
}

// Only numbers, date-times and strings tell their types apart by rs:dbtype.
bool dbTypeMatters(std::string_view dtType)
{
    return dtType == "number" || dtType == "dateTime" || dtType == "string";
}

} // namespace

std::optional<XmlTypeForm> xmlTypeFormOf(AdoType type)
{
    for (const XmlTypeForm& form : kForms) {
        if (form.type == type)
            return form;
    }
    return std::nullopt;
}

std::optional<AdoType> adoTypeOfXmlForm(std::string_view dtType, std::string_view dbType, bool fixedLength,
                                        bool isLong)
{
    const Spelling spelling = canonical(dtType, dbType);
    const bool byDbType = dbTypeMatters(spelling.dtType);
    const XmlTypeForm* plain = nullptr;
    for (const XmlTypeForm& form : kForms) {
        if (form.dtType != spelling.dtType || (byDbType && form.dbType != spelling.dbType))
            continue;
        if (form.fixedLength == fixedLength && form.isLong == isLong)
            return form.type;
        // Kept in case no row has both flags as asked: int with the fixed flag set still gives
        // Integer, and bin.hex with both flags set gives VarBinary.
        if (!form.fixedLength && !form.isLong)
            plain = &form;
    }
    if (plain == nullptr)
        return std::nullopt;
    return plain->type;
}
