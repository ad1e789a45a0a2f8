#pragma once

#include "service/ServiceError.h"

#include <QSqlDatabase>
#include <QString>

// Why a PostgreSQL server cannot be reached or logged in to, told apart by asking the server again
// with libpq, with the parameters the driver used, the way an operator needs to hear it: a Chinese
// text that names the server. libpq's own words follow, for the administrator.

// The server for messages: "数据库服务器 HOST:PORT 上的数据库 NAME".
QString serverLabel(const QSqlDatabase& connection);

// Before anybody logs in: the server answers, over a TLS connection it can verify when the
// connection's sslmode asks for one. Raises ServiceError saying which of the two failed.
void requireServerAnswers(const QSqlDatabase& connection);

// The server asked for the password and did not take it (or the name): a wrong name or password.
class CredentialsRefused : public ServiceError {
public:
    using ServiceError::ServiceError;
};

// After the driver could not open the connection: raises CredentialsRefused, or ServiceError when
// the server does not answer, its TLS connection cannot be verified, or it refused the connection
// before asking for a password (pg_hba.conf, a database that does not exist).
[[noreturn]] void raiseConnectionFailure(const QSqlDatabase& connection);
