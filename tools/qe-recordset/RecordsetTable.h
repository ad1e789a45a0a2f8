#pragma once

#include "data/Recordset.h"

#include <QString>

// Recordsets as text for people and scripts.

// A value as the tool shows it: Booleans "true"/"false", decimals with every stored digit,
// date-times "YYYY-MM-DDTHH:MM:SS" (".zzz" added when the milliseconds are not zero), doubles in
// the shortest text that reads back the same, binary values in hexadecimal. Null gives "".
QString valueText(const Variant& value);

// The rows of the view, tab-separated: a line of field names, then one line per row. NULL shows
// as "NULL"; a tab, line feed or carriage return inside a text as \t, \n or \r, a backslash as \\.
QString formatRecordsetTable(const Recordset& recordset);

// One line per field after a heading line: name, ADO type number, defined size, attributes (hex),
// precision, scale.
QString formatRecordsetSchema(const Recordset& recordset);
