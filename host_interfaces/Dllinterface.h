#pragma once

#include "core/Variant.h"
#include "data/Recordset.h"

#include <QString>
#include <QStringView>

// The host framework's data access and library services (qefaLib). UI thread only.

// Runs a business method of the host: a method name and a parameter text (one XML element).
// Returns 0 or more on success, the result then holding the recordset text (a Variant text) for
// methods that return data; below 0 on failure, errorText then saying why (it may be empty).
// Never throws: a host without a business service, or a service that fails in any way, gives a
// negative result and an error text.
int BussinessMethod(const QString& methodName, const QString& paramXml, Variant& result, QString& errorText);

// Turns a recordset text into an open recordset. An empty text gives a null recordset; a text
// that is not a recordset raises EXmlError (xml/RecordsetXml.h) saying where.
void XmlToRecordSet(QStringView xml, RecordsetPtr& recordset);

// What a business call that returns a recordset gave.
struct BusinessAnswer {
    // The method's result: below 0 a failure.
    int status = 0;
    // On failure, the host's error text as the host gave it; it may be empty.
    QString errorText;
    // On success, the recordset returned; null when the method returned no text.
    RecordsetPtr recordset;

    bool succeeded() const { return status >= 0; }
};

// Runs a business method and reads the recordset it returns: the one business call beneath every
// caller's own handling of a failure, which this leaves to the caller (it shows nothing). A
// returned text that is no recordset raises EXmlError, as XmlToRecordSet does.
BusinessAnswer queryRecordset(const QString& methodName, const QString& paramXml);

// The id of the operator logged in to the host; 0 before anyone has logged in.
int CurrentUserID();

// An entry point of a host library reached by its logical name ("qeCommon.dll", "qeSkin.dll"):
// the name maps to the shared object beside the host framework library ("qeCommon.dll" to
// libqeCommon.so), loaded on first use and kept loaded. Null when the library or the entry is
// missing, or when the name is not a plain file name; never an error.
void* GetLibProcAddress(const QString& libraryName, const char* entryName);
