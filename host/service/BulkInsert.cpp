#include "service/BulkInsert.h"

#include "service/Database.h"
#include "service/ServiceError.h"

#include <QSqlDriver>
#include <libpq-fe.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// COPY's text format: tab between fields, NULL as \N, and these characters escaped in texts.
void appendCopyField(QByteArray& out, const QVariant& value)
{
    if (value.isNull()) {
        out += "\\N";
        return;
    }
    const QByteArray text = value.toString().toUtf8();
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

PGconn* libpqConnection(const Database& db)
{
    // Qt 6 names the handle's type after the struct behind libpq's typedef.
    const QVariant handle = db.connection().driver()->handle();
    const char* type = handle.typeName();
    PGconn* connection = type && (qstrcmp(type, "pg_conn*") == 0 || qstrcmp(type, "PGconn*") == 0)
                             ? *static_cast<PGconn* const*>(handle.constData())
                             : nullptr;
    if (connection == nullptr)
        throw ServiceError(u"数据库错误：PostgreSQL 连接不可用"_s);
    return connection;
}

QString serverText(PGconn* connection)
{
    return u"数据库错误：%1"_s.arg(QString::fromUtf8(PQerrorMessage(connection)).trimmed());
}

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

} // namespace

BulkInsert::BulkInsert(Database& db, const QString& table, const QStringList& columns)
    : m_db(db), m_table(table), m_columns(columns)
{
    if (db.backend() == Backend::Sqlite) {
        const QString marks = QStringList(columns.size(), u"?"_s).join(u", "_s);
        m_insert = db.prepare(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, columns.join(u", "_s), marks));
    }
}

void BulkInsert::addRow(const QVariantList& values)
{
    if (m_db.backend() == Backend::Sqlite) {
        m_db.execute(m_insert, values);
        return;
    }
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            m_copied += '\t';
        appendCopyField(m_copied, values[i]);
    }
    m_copied += '\n';
}

void BulkInsert::finish()
{
    if (m_db.backend() == Backend::Postgres && !m_copied.isEmpty())
        copyToServer();
    m_copied.clear();
}

void BulkInsert::copyToServer()
{
    PGconn* connection = libpqConnection(m_db);
    // The driver reads results row by row; a statement still being read would take the connection.
    if (PQtransactionStatus(connection) != PQTRANS_INTRANS)
        throw ServiceError(u"数据库错误：批量写入须在空闲的事务中进行"_s);
    const QByteArray statement =
        u"COPY %1 (%2) FROM STDIN"_s.arg(m_table, m_columns.join(u", "_s)).toUtf8();
    Result started(PQexec(connection, statement.constData()));
    if (PQresultStatus(started.get()) != PGRES_COPY_IN)
        throw ServiceError(serverText(connection));
    constexpr qsizetype Chunk = 1 << 20;
    bool sent = true;
    for (qsizetype offset = 0; sent && offset < m_copied.size(); offset += Chunk)
        sent = PQputCopyData(connection, m_copied.constData() + offset,
                             int(std::min(Chunk, m_copied.size() - offset))) == 1;
    // Ending the copy also ends it on the server when sending failed, so the connection is usable again.
    PQputCopyEnd(connection, sent ? nullptr : "sending failed");
    QString error;
    while (Result result{PQgetResult(connection)}) {
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK && error.isEmpty())
            error = u"数据库错误：%1"_s.arg(QString::fromUtf8(PQresultErrorMessage(result.get())).trimmed());
    }
    if (!sent && error.isEmpty())
        error = serverText(connection);
    if (!error.isEmpty())
        throw ServiceError(error);
}
