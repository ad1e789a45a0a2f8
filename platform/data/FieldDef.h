#pragma once

#include <QString>
#include <cstdint>
#include <utility>

// ADO data type numbers, as stored in recordset files and reported by hosts.
enum class AdoType : int {
    Empty = 0,
    SmallInt = 2,
    Integer = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    BSTR = 8,
    Boolean = 11,
    Variant = 12,
    Decimal = 14,
    TinyInt = 16,
    UnsignedTinyInt = 17,
    UnsignedSmallInt = 18,
    UnsignedInt = 19,
    BigInt = 20,
    UnsignedBigInt = 21,
    FileTime = 64,
    GUID = 72,
    Binary = 128,
    Char = 129,
    WChar = 130,
    Numeric = 131,
    DBDate = 133,
    DBTime = 134,
    DBTimeStamp = 135,
    Chapter = 136,
    VarNumeric = 139,
    VarChar = 200,
    LongVarChar = 201,
    VarWChar = 202,
    LongVarWChar = 203,
    VarBinary = 204,
    LongVarBinary = 205,
};

// Field attribute bits (ADO FieldAttributeEnum).
namespace FieldAttr {
constexpr std::uint32_t MayDefer = 0x2;
constexpr std::uint32_t Updatable = 0x4;
constexpr std::uint32_t UnknownUpdatable = 0x8;
constexpr std::uint32_t Fixed = 0x10;
constexpr std::uint32_t IsNullable = 0x20;
constexpr std::uint32_t MayBeNull = 0x40;
constexpr std::uint32_t Long = 0x80;
constexpr std::uint32_t RowID = 0x100;
constexpr std::uint32_t RowVersion = 0x200;
constexpr std::uint32_t CacheDeferred = 0x1000;
constexpr std::uint32_t IsChapter = 0x2000;
constexpr std::uint32_t KeyColumn = 0x8000;
} // namespace FieldAttr

// How values of a type are held and compared.
enum class StorageKind : std::uint8_t { Boolean, Integer, Double, Decimal, Text, DateTime, Bytes };
StorageKind storageKindOf(AdoType type); // raises Exception for Empty, Variant and Chapter
bool isKnownAdoType(int typeNumber);

struct FieldDef {
    QString name;
    AdoType type = AdoType::VarWChar;
    int definedSize = 0;
    std::uint32_t attributes = 0;
    int precision = 0;          // numeric types
    int numericScale = 0;       // Numeric, Decimal (Currency is always 4)
    bool hidden = false;        // a hidden column: in the definitions, without a TField
    bool autoIncrement = false; // an auto-increment column (the TField reports it so)
};

// An updatable column that may hold NULL, as a host's result or a dataset's added field has it.
inline FieldDef nullableField(QString name, AdoType type, int definedSize = 0, int precision = 0,
                              int scale = 0)
{
    FieldDef def;
    def.name = std::move(name);
    def.type = type;
    def.definedSize = definedSize;
    def.attributes = FieldAttr::Updatable | FieldAttr::IsNullable;
    def.precision = precision;
    def.numericScale = scale;
    return def;
}
