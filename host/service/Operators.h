#pragma once

#include "service/Passwords.h"

#include <QString>
#include <QStringList>
#include <optional>

class Database;

// Operators and their rights, inside the caller's transaction. Failures raise ServiceError.
// On SQLite the operators' salted password hashes are ours to keep; on PostgreSQL each operator is
// a role of the server, which checks the password (OperatorRoles.h), and adding an operator or
// setting a password needs a connection as the tables' owner.

// Adds an operator with the next free id and returns it. Without a password the operator exists
// (and shows in the operator list) but cannot log in until one is set.
int addOperator(Database& db, const QString& name, const std::optional<QString>& password,
                int iterations = DefaultPasswordIterations);
void setOperatorPassword(Database& db, const QString& name, const QString& password,
                         int iterations = DefaultPasswordIterations);
// The operators who cannot log in until a password is set, in id order.
QStringList operatorsWithoutPassword(Database& db);
// Sets the operator's right bits on an account set (Rights.h), replacing earlier ones; 0 leaves
// the set visible without rights.
void grantRights(Database& db, const QString& operatorName, int fundId, int rights);

// SQLite: the operator's id when the name exists, has a password and the password matches.
std::optional<int> authenticateOperator(Database& db, const QString& name, const QString& password);
// The operator's name; empty when the operator is unknown.
QString operatorName(Database& db, int operatorId);
// "name (id)" for messages; just the id when the operator is unknown.
QString operatorLabel(Database& db, int operatorId);
