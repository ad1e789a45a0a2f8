#pragma once

#include <libpq-fe.h>
#include <memory>

class Database;

// libpq under a PostgreSQL Database's connection, for what the driver cannot do (COPY, a whole
// result in binary). For the service's own sources: only the service links libpq. Use it between the driver's
// statements only: raises ServiceError when the connection is busy with one still being read, or is not
// PostgreSQL's.
PGconn* idleLibpqConnection(const Database& db);

struct PgResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;

// Raises what Database raises for a failed statement: RefusedByServer for the rules' refusals,
// ServiceError ("数据库错误：…") otherwise.
[[noreturn]] void raiseServerError(PGconn* connection, const PGresult* result);
