#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TqeIniFile;

// The filter dialog's conditions of its last OK, in section "LastSelect" of the operator's
// settings file: "iCount" and, for i from 1, "FieldName"i, "FieldTJ"i and "FieldValue"i.

inline const QString LastSelectSection = QStringLiteral("LastSelect");

// "FieldName", "FieldTJ" or "FieldValue" with the entry's number.
QString lastSelectKey(const QString& name, int i);

struct RememberedCondition {
    QString fieldName;
    QString code;  // "0" when not stored
    QString value; // empty when not stored
};

// Entries 1 to "iCount", in order, that name an offered field (exactly, letter case included),
// at most `limit` of them. As the dialog has always looked a name up, it is also found between
// commas in the offered names written as comma-delimited text, so a name that this text quotes
// (one holding a blank, a comma or a double quote) is not restored; a name that spans several
// offered fields ("a,b") is none of them and is skipped. The file is read once, and the work is
// what it holds, whatever "iCount" says.
std::vector<RememberedCondition> readLastSelect(const TqeIniFile& ini, const QStringList& offeredFields,
                                                int limit);
