/*
 * Inserts many rows into one table, in the way that suits the database. On SQLite each row runs a
 * prepared insert at once; on PostgreSQL rows gather in memory as COPY text and go out together in
 * finish(). Callers add all rows and then call finish(), without which the gathered rows never
 * reach the server.
 */
#include "service/BulkInsert.h"

#include "service/Database.h"
#include "service/LibpqConnection.h"
#include "service/ServiceError.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// COPY's text format: tab between fields, NULL as \N, and these characters escaped in texts.
void appendCopyField(QByteArray& out, const QVariant& value)
{
    // NULL is written unescaped, while a text consisting of \N gets its backslash doubled below,
    // so the two stay distinct.
    if (value.isNull()) {
        out += "\\N";
        return;
    }
    const QByteArray text = value.toString().toUtf8();
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

BulkInsert::BulkInsert(Database& db, const QString& table, const QStringList& columns)
    : m_db(db), m_table(table), m_columns(columns)
{
    if (db.backend() == Backend::Sqlite) {
        // One mark per column: three columns give "?, ?, ?".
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
    // Values must come in the order of the columns given to the constructor, as the text carries
    // no names.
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
    // Emptied after sending, so a second finish() does not insert the rows again.
    m_copied.clear();
}

void BulkInsert::copyToServer()
{
    PGconn* connection = idleLibpqConnection(m_db);
    const QByteArray statement = u"COPY %1 (%2) FROM STDIN"_s.arg(m_table, m_columns.join(u", "_s)).toUtf8();
    const PgResult started(PQexec(connection, statement.constData()));
    if (PQresultStatus(started.get()) != PGRES_COPY_IN)
        raiseServerError(connection, started.get());
    // Pieces of 1 MiB keep each length within the int that libpq takes. They may cut a row in two,
    // since the server joins the stream: 2.5 MiB goes out as 1, 1 and 0.5.
    constexpr qsizetype Chunk = 1 << 20;
    bool sent = true;
    for (qsizetype offset = 0; sent && offset < m_copied.size(); offset += Chunk)
        sent = PQputCopyData(connection, m_copied.constData() + offset,
                             int(std::min(Chunk, m_copied.size() - offset))) == 1;
    // Ending the copy also ends it on the server when sending failed, so the connection is usable again.
    PQputCopyEnd(connection, sent ? nullptr : "sending failed");
    PgResult failed;
    // libpq accepts no new command until PQgetResult has returned null, so all results are read
    // even after a failure; the first failed one is kept for the error.
    while (PgResult result{PQgetResult(connection)}) {
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK && !failed)
            failed = std::move(result);
    }
    if (failed || !sent)
        raiseServerError(connection, failed.get());
}
