/*
 * Builds the column definitions of recordsets: a shared helper sets name, type, size and the
 * updatability and null flags, and the integer and timestamp variants then add the fixed-length
 * flag and a precision.
 */
#include "service/ResultText.h"

namespace {

FieldDef field(const char* name, AdoType type, int size, bool nullable)
{
    FieldDef def;
    def.name = QString::fromUtf8(name);
    def.type = type;
    def.definedSize = size;
    def.attributes =
        FieldAttr::UnknownUpdatable | (nullable ? FieldAttr::IsNullable | FieldAttr::MayBeNull : 0u);
    return def;
}

} // namespace

FieldDef textField(const char* name, int size, bool nullable)
{
    return field(name, AdoType::VarWChar, size, nullable);
}

FieldDef integerField(const char* name, bool nullable)
{
    FieldDef def = field(name, AdoType::Integer, 4, nullable);
    def.attributes |= FieldAttr::Fixed;
    // A 32-bit integer has at most ten digits, as in 2147483647.
    def.precision = 10;
    return def;
}

FieldDef timestampField(const char* name)
{
    FieldDef def = field(name, AdoType::DBTimeStamp, 16, false);
    def.attributes |= FieldAttr::Fixed;
    def.precision = 19;
    return def;
}

Variant resultText(RecordsetXmlWriter& writer)
{
    return Variant(writer.finishText());
}
