#pragma once

#include <QString>
#include <vector>

// One account set as the selector offers it.
struct AccountBook {
    QString id;    // L_FUNDID as text
    QString code;  // VC_CODE
    QString name;  // VC_NAME
    int grant = 0; // L_GRANT right bits

    QString caption() const { return code + u'_' + name; }
};

// The account sets of that book type the logged-in operator may see, in the host's order, asked
// through "qeHost_BookList". False, with errorText set and books left alone, when that fails.
bool fetchAccountBooks(const QString& bookType, int entryId, std::vector<AccountBook>& books,
                       QString& errorText);
