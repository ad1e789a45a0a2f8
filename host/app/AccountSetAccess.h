#pragma once

#include <QString>

// Whether the logged-in operator may see any account set, asked as the desktop asks (the
// registered business service's "qeHost_BookList"). False with errorText naming the operator and
// the database when there is none, or when the question fails: the window would have nothing to show.
bool operatorSeesAnAccountSet(const QString& operatorName, const QString& databaseLabel, QString& errorText);
