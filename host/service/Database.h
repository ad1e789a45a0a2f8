#pragma once

#include "service/DatabaseLocation.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

// One Qt SQL connection of its own, opened on construction, with the schema created or upgraded
// (Schema.h). SQLite files run in WAL mode with a busy timeout, so that several processes share
// one file; a missing parent folder is created. Failures raise ServiceError with the driver's text
// (never the password). Use a Database only on the thread that created it.
class Database {
public:
    explicit Database(const DatabaseLocation& location);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Backend backend() const { return m_backend; }
    const DatabaseLocation& location() const { return m_location; }
    QSqlDatabase connection() const;

    // Prepares and runs one statement with positional values ('?' placeholders). Select results
    // are read forward only. Raises ServiceError naming the driver's error.
    QSqlQuery run(const QString& sql, const QVariantList& values = {}) const;
    // For a statement run many times: prepare once, then execute with each row's values.
    QSqlQuery prepare(const QString& sql) const;
    void execute(QSqlQuery& query, const QVariantList& values) const;
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {}) const;

    // SQL for the database clock as text "YYYY-MM-DDTHH:MM:SS.zzz" (local time).
    QString nowExpression() const;
    // Appended to a SELECT that reads a row the transaction is about to change: the row lock on
    // PostgreSQL; nothing on SQLite, whose write transactions hold the whole database.
    QString rowLockClause() const;

private:
    void openSqlite();
    void openPostgres();

    DatabaseLocation m_location;
    Backend m_backend;
    QString m_connectionName;
};
