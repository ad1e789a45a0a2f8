#pragma once

#include <QString>
#include <optional>

class Database;

// Operators on a PostgreSQL server are login roles, named after the operator and the database
// ("maker@accounts"), so that several databases on one server keep their operators apart. The
// server checks their passwords (SCRAM); we store none. A role may only execute the functions of
// the server's rules (ServerRules.h), never touch a table.

QString operatorRoleName(const QString& databaseName, const QString& operatorName);

// Inside the caller's write transaction, as the tables' owner. Without a password the role
// exists but cannot log in. The password reaches the server only as a SCRAM verifier made here,
// so no statement log ever holds it.
void createOperatorRole(Database& db, const QString& operatorName, const std::optional<QString>& password);
void setOperatorRolePassword(Database& db, const QString& operatorName, const QString& password);
void grantOperatorFunctions(Database& db, const QString& operatorName);

// Connects as the operator's role; the operator's id when the server took the password, none
// for a wrong name or password. Raises ServiceError when the server cannot be reached or its
// rules are missing or of another version.
std::optional<int> logInToServer(Database& db, const QString& operatorName, const QString& password);
