/*
 * Hands out the libpq connection beneath the Qt driver when no statement is in progress on it, and
 * turns libpq failures into the service's exceptions.
 */
#include "service/LibpqConnection.h"

#include "service/Database.h"
#include "service/ServiceError.h"

#include <QSqlDriver>

using namespace Qt::StringLiterals;

PGconn* idleLibpqConnection(const Database& db)
{
    // Qt 6 names the handle's type after the struct behind libpq's typedef.
    const QVariant handle = db.connection().driver()->handle();
    const char* type = handle.typeName();
    // An invalid handle has no type name, hence the null test before comparing. The variant holds
    // the pointer itself, so its data is a pointer to a PGconn*.
    PGconn* connection = type && (qstrcmp(type, "pg_conn*") == 0 || qstrcmp(type, "PGconn*") == 0)
                             ? *static_cast<PGconn* const*>(handle.constData())
                             : nullptr;
    if (connection == nullptr)
        throw ServiceError(u"数据库错误：PostgreSQL 连接不可用"_s);
    const PGTransactionStatusType status = PQtransactionStatus(connection);
    // An open transaction is fine; a failed one is refused just like a running statement.
    if (status != PQTRANS_IDLE && status != PQTRANS_INTRANS)
        throw ServiceError(u"数据库错误：连接正忙于另一条语句"_s);
    return connection;
}

void raiseServerError(PGconn* connection, const PGresult* result)
{
    const char* code = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (code && qstrcmp(code, ServerRefusalCode) == 0)
        throw RefusedByServer(QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)));
    // Without a result, the connection holds the only error text.
    const char* text = result ? PQresultErrorMessage(result) : PQerrorMessage(connection);
    throw ServiceError(u"数据库错误：%1"_s.arg(QString::fromUtf8(text).trimmed()));
}
