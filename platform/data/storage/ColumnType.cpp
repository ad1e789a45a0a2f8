/*
 * Works out from a field's ADO type how a Column stores its cells: the storage kind, the bytes per
 * cell and, for integers and decimals, the limits or digits. One mapping from type to kind
 * underlies both public lookups and the test for known type numbers, so a type added there is
 * accepted by all three. ColumnType::of then refines the kind with the width and the rules of the
 * single type, and refuses definitions that cannot be stored.
 */
#include "data/storage/ColumnType.h"

#include "core/Decimal.h"
#include "data/DataErrors.h"

#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The limits are held as signed 64-bit numbers, so the upper one is capped: std::uint8_t gives
// width 1 and 0 to 255, while std::uint64_t gives width 8 and 0 to 9223372036854775807, not its
// own maximum.
template <typename T> ColumnType integerType()
{
    ColumnType t;
    t.kind = StorageKind::Integer;
    t.width = sizeof(T);
    t.minValue = std::numeric_limits<T>::min();
    t.maxValue = std::numeric_limits<T>::max() > std::uint64_t(std::numeric_limits<std::int64_t>::max())
                     ? std::numeric_limits<std::int64_t>::max()
                     : std::int64_t(std::numeric_limits<T>::max());
    return t;
}

ColumnType fixedType(StorageKind kind, std::uint8_t width)
{
    ColumnType t;
    t.kind = kind;
    t.width = width;
    return t;
}

// Empty for the types a field cannot hold and for numbers that are no ADO type.
std::optional<StorageKind> storableKind(AdoType type)
{
    // Without a default label, a number that matches no enumerator drops through to the empty
    // result, just as the three refused types do.
    switch (type) {
    case AdoType::Boolean:
        return StorageKind::Boolean;
    case AdoType::SmallInt:
    case AdoType::Integer:
    case AdoType::TinyInt:
    case AdoType::UnsignedTinyInt:
    case AdoType::UnsignedSmallInt:
    case AdoType::UnsignedInt:
    case AdoType::BigInt:
    case AdoType::UnsignedBigInt:
        return StorageKind::Integer;
    case AdoType::Single:
    case AdoType::Double:
        return StorageKind::Double;
    case AdoType::Currency:
    case AdoType::Decimal:
    case AdoType::Numeric:
    case AdoType::VarNumeric:
        return StorageKind::Decimal;
    case AdoType::Date:
    case AdoType::FileTime:
    case AdoType::DBDate:
    case AdoType::DBTime:
    case AdoType::DBTimeStamp:
        return StorageKind::DateTime;
    case AdoType::BSTR:
    case AdoType::GUID:
    case AdoType::Char:
    case AdoType::WChar:
    case AdoType::VarChar:
    case AdoType::LongVarChar:
    case AdoType::VarWChar:
    case AdoType::LongVarWChar:
        return StorageKind::Text;
    case AdoType::Binary:
    case AdoType::VarBinary:
    case AdoType::LongVarBinary:
        return StorageKind::Bytes;
    case AdoType::Empty:
    case AdoType::Variant:
    case AdoType::Chapter:
        break;
    }
    return std::nullopt;
}

bool isRefusedType(AdoType type)
{
    return type == AdoType::Empty || type == AdoType::Variant || type == AdoType::Chapter;
}

} // namespace

// True also for Empty, Variant and Chapter, which ColumnType::of refuses: a known type is not
// necessarily a storable one.
bool isKnownAdoType(int typeNumber)
{
    const auto type = static_cast<AdoType>(typeNumber);
    return isRefusedType(type) || storableKind(type).has_value();
}

StorageKind storageKindOf(AdoType type)
{
    if (const std::optional<StorageKind> kind = storableKind(type))
        return *kind;
    throw Exception(u"ADO type %1 cannot be stored in a recordset field"_s.arg(int(type)));
}

ColumnType ColumnType::of(const FieldDef& def)
{
    const std::optional<StorageKind> storable = storableKind(def.type);
    if (!storable)
        throw EDatabaseError(u"The field %1 has the ADO type %2, which a recordset cannot hold"_s.arg(
            def.name, QString::number(int(def.type))));
    const StorageKind kind = *storable;
    // Types whose layout differs from others of their kind return here; the rest are settled by
    // kind alone below.
    switch (def.type) {
    case AdoType::TinyInt:
        return integerType<std::int8_t>();
    case AdoType::UnsignedTinyInt:
        return integerType<std::uint8_t>();
    case AdoType::SmallInt:
        return integerType<std::int16_t>();
    case AdoType::UnsignedSmallInt:
        return integerType<std::uint16_t>();
    case AdoType::Integer:
        return integerType<std::int32_t>();
    case AdoType::UnsignedInt:
        return integerType<std::uint32_t>();
    case AdoType::BigInt:
        return integerType<std::int64_t>();
    case AdoType::UnsignedBigInt:
        return integerType<std::uint64_t>();
    case AdoType::Single:
        // Same kind as Double; the width of 4 is what makes Column::storeReal narrow the value to
        // float.
        return fixedType(kind, 4);
    // The digits are fixed here, whatever precision and scale the definition carries.
    case AdoType::Currency: {
        ColumnType t = fixedType(kind, 16);
        t.precision = 19;
        t.scale = 4;
        return t;
    }
    case AdoType::DBDate:
    case AdoType::DBTime: {
        ColumnType t = fixedType(kind, 8);
        t.dateOnly = def.type == AdoType::DBDate;
        t.timeOnly = def.type == AdoType::DBTime;
        return t;
    }
    default:
        break;
    }
    switch (kind) {
    case StorageKind::Boolean:
        return fixedType(kind, 1);
    case StorageKind::Double:
    case StorageKind::DateTime:
        return fixedType(kind, 8);
    case StorageKind::Decimal: {
        // Precision 0 means none is declared, so the scale is then not compared with it: precision
        // 5 with scale 6 is refused, precision 0 with scale 6 passes.
        if (def.precision < 0 || def.precision > Decimal::MaxPrecision || def.numericScale < 0 ||
            def.numericScale > Decimal::MaxScale || (def.precision > 0 && def.numericScale > def.precision))
            throw EDatabaseError(u"Field %1 has the impossible precision %2 and scale %3"_s.arg(
                def.name, QString::number(def.precision), QString::number(def.numericScale)));
        ColumnType t = fixedType(kind, 16);
        t.precision = def.precision;
        // With precision 0 Column keeps a scale per row, so the field's own is dropped.
        t.scale = def.precision > 0 ? def.numericScale : 0;
        return t;
    }
    default:
        // Only Text and Bytes get here, as each integer type returned above. Width 0 is how Column
        // recognises variable-length cells.
        return fixedType(kind, 0);
    }
}
