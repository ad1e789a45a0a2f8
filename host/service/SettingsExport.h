#pragma once

#include <QByteArray>

class Database;

// One copy of an account set's settings as CSV: a header line "code,name,parent,level,leaf,xz,xs"
// and one line per account in code order. Raises ServiceError for an unknown set.
QByteArray exportSettingsCsv(Database& db, int fundId, bool verifiedCopy);
