#pragma once

#include <QString>

enum class Backend { Sqlite, Postgres };

// Where the business data lives: a SQLite file, or a PostgreSQL database named by a URL
// postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME[?host=/socket/dir&sslmode=...&sslrootcert=FILE&connect_timeout=...].
// The password may also come from libpq's own sources (~/.pgpass, PGPASSWORD).
struct DatabaseLocation {
    Backend backend = Backend::Sqlite;
    QString target; // the file path, or the URL

    static DatabaseLocation sqliteFile(const QString& path) { return {Backend::Sqlite, path}; }
    static DatabaseLocation postgresUrl(const QString& url) { return {Backend::Postgres, url}; }
    // A text starting with "postgresql://" or "postgres://" is a URL, anything else a file path.
    static DatabaseLocation fromText(const QString& text);

    // For messages: the file path, or the URL without its password.
    QString displayName() const;
};

// The SQLite file in the operator's data folder, used when no location is given.
QString defaultSqlitePath();
