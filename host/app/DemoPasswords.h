#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A demo database's credentials table: a "#" comment line first, then one line per operator with
// name, rights and password separated by tabs (more "#" lines may follow).

// Whether the text is such a table rather than a password file (whose first line is the password).
bool isCredentialsTable(const QByteArray& content);

// The operator's password in the table; none when the table does not list the operator.
std::optional<QString> passwordInCredentialsTable(const QByteArray& content, const QString& operatorName);

// The password of one operator in a demo database's credentials file. Empty, with errorText
// saying why, when the file cannot be read or does not list the operator.
std::optional<QString> demoOperatorPassword(const QString& credentialsPath, const QString& operatorName,
                                            QString& errorText);
