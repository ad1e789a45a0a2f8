#pragma once

#include "data/Recordset.h"

#include <QString>
#include <initializer_list>
#include <utility>

// Helpers of the host libraries for their own business calls.

// A parameter text: one <Param/> element with the attributes given, escaped by the DOM.
QString paramXml(std::initializer_list<std::pair<QString, QString>> attributes);

// Runs a business method whose answer must be a recordset (queryRecordset, Dllinterface.h). Returns
// the method's result; below 0 on any failure (the method's own negative result, or -1 for an empty
// or malformed result text), recordset then null and errorText saying why, also where the host
// gave no text.
int requireRecordset(const QString& method, const QString& paramText, RecordsetPtr& recordset,
                     QString& errorText);
