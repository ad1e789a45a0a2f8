#pragma once

#include <QString>
#include <optional>

// The password of one operator in a demo database's credentials file (lines of name, rights and
// password separated by tabs; "#" starts a comment line). Empty, with errorText saying why, when
// the file cannot be read or does not list the operator.
std::optional<QString> demoOperatorPassword(const QString& credentialsPath, const QString& operatorName,
                                            QString& errorText);
