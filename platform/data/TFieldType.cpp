/*
 * Maps a column's ADO type to the field type reported to callers. Two cases need more than the
 * type: the auto-increment flag for Integer, and the precision for exact numerics.
 */
#include "data/TFieldType.h"

TFieldType fieldTypeOf(const FieldDef& def)
{
    switch (def.type) {
    case AdoType::SmallInt:
    case AdoType::TinyInt:
        return ftSmallint;
    case AdoType::UnsignedTinyInt:
    case AdoType::UnsignedSmallInt:
        return ftWord;
    case AdoType::Integer:
        return def.autoIncrement ? ftAutoInc : ftInteger;
    case AdoType::BigInt:
    // UnsignedInt belongs with the large integers because its values reach 4294967295, beyond a
    // signed 32-bit integer.
    case AdoType::UnsignedInt:
    case AdoType::UnsignedBigInt:
        return ftLargeint;
    case AdoType::Single:
    case AdoType::Double:
        return ftFloat;
    case AdoType::Currency:
        return ftCurrency;
    case AdoType::Decimal:
    case AdoType::Numeric:
    case AdoType::VarNumeric:
        // The precision decides, not the scale: precision 18 gives ftBCD, 19 gives ftFMTBcd.
        return def.precision <= MaxBcdPrecision ? ftBCD : ftFMTBcd;
    case AdoType::Boolean:
        return ftBoolean;
    case AdoType::DBDate:
        return ftDate;
    case AdoType::DBTime:
        return ftTime;
    case AdoType::Date:
    case AdoType::DBTimeStamp:
    case AdoType::FileTime:
        return ftDateTime;
    case AdoType::Char:
    case AdoType::VarChar:
        return ftString;
    case AdoType::BSTR:
    case AdoType::WChar:
    case AdoType::VarWChar:
        return ftWideString;
    case AdoType::LongVarChar:
        return ftMemo;
    case AdoType::LongVarWChar:
        return ftWideMemo;
    case AdoType::GUID:
        return ftGuid;
    case AdoType::Binary:
        return ftBytes;
    case AdoType::VarBinary:
        return ftVarBytes;
    case AdoType::LongVarBinary:
        return ftBlob;
    // Listed by name rather than under a default, so a compiler that checks enum switches can
    // report a new AdoType that has no case.
    case AdoType::Empty:
    case AdoType::Variant:
    case AdoType::Chapter:
        break;
    }
    return ftUnknown;
}
