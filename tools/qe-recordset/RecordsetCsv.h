#pragma once

#include "data/Recordset.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <vector>

// Recordsets as CSV (RFC 4180, UTF-8, CRLF line ends, a header line of field names). NULL is an
// empty unquoted field and the empty text an empty quoted one (""), so both survive a round trip.
// Values are written as valueText() shows them.
QByteArray writeRecordsetCsv(const Recordset& recordset);

// A recordset from CSV: the header names the fields; each column is of the given ADO type, or
// VarWChar where `types` gives none. Decimal columns take the largest scale among their values.
// Raises Exception naming the line for malformed CSV (an unclosed quote, a quote inside an unquoted
// field, a record with the wrong number of fields), and the line and field for a value that does
// not convert to its column's type.
RecordsetPtr readRecordsetCsv(QByteArrayView utf8, const std::vector<AdoType>& types = {});

// ADO type numbers separated by commas ("202,3,131"); raises Exception for unknown numbers and
// for types a recordset cannot hold.
std::vector<AdoType> parseAdoTypeList(QStringView text);
