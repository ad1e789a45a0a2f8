#pragma once

#include "core/Variant.h"
#include "data/FieldDef.h"
#include "xml/RecordsetXml.h"

// Field definitions of the recordsets the methods return.
FieldDef textField(const char* name, int size, bool nullable = false);
FieldDef integerField(const char* name, bool nullable = false);
FieldDef timestampField(const char* name);

// The finished recordset text as the result value of a call.
Variant resultText(RecordsetXmlWriter& writer);
