#pragma once

#include "data/FieldDef.h"

#include <optional>
#include <string_view>

// How a field type is spelled in a recordset schema: the datatype's dt:type and rs:dbtype, and
// whether rs:fixedlength and rs:long belong to the type itself (Char, LongVarChar, Binary ...).
struct XmlTypeForm {
    AdoType type;
    std::string_view dtType;
    std::string_view dbType; // empty: no rs:dbtype
    bool fixedLength = false;
    bool isLong = false;
};

// The form a type is written in; empty for types a schema cannot carry (Empty, Variant, Chapter).
std::optional<XmlTypeForm> xmlTypeFormOf(AdoType type);

// The type a schema names. dbType is empty when rs:dbtype is absent. The fixed and long flags
// choose among string and binary types; for other types they are attributes only. Empty when the
// combination names no known type.
std::optional<AdoType> adoTypeOfXmlForm(std::string_view dtType, std::string_view dbType, bool fixedLength,
                                        bool isLong);
