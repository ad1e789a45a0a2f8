#pragma once

#include <QByteArray>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// Many rows into one table inside the caller's transaction. On PostgreSQL the rows are gathered and
// sent as one COPY when finished (one round trip, and the table's statement triggers run once); on
// SQLite, a local file, each row runs one prepared INSERT as it is added. Values are null, integers
// or texts. Raises ServiceError with the database's text.
class BulkInsert {
public:
    BulkInsert(Database& db, const QString& table, const QStringList& columns);
    void addRow(const QVariantList& values);
    void finish();

private:
    void copyToServer();

    Database& m_db;
    QString m_table;
    QStringList m_columns;
    QSqlQuery m_insert;  // SQLite
    QByteArray m_copied; // PostgreSQL: the rows in COPY's text format
};
