#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <memory>
#include <optional>

class Database;
struct pg_result; // libpq's PGresult

// The rows of one select of many rows, read forward the same way on both backends: on SQLite
// through the driver; on PostgreSQL fetched whole in one round trip with the values in binary
// (the driver fetches row by row and turns every value into text and a variant, which costs more
// than the server's work). Columns are texts or integers (int4). Raises what Database::run raises.
class SelectedRows {
public:
    SelectedRows(Database& db, const QString& sql, const QVariantList& values);
    bool next(); // false after the last row
    QString text(int column) const;
    int integer(int column) const;
    std::optional<std::int64_t> optionalInteger(int column) const;

private:
    bool isNull(int column) const;

    struct ResultDeleter {
        void operator()(pg_result* result) const;
    };

    QSqlQuery m_query;                                  // SQLite
    std::unique_ptr<pg_result, ResultDeleter> m_result; // PostgreSQL
    int m_row = -1;
};
