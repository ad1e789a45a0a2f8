#pragma once

#include <QString>

// Whether a SQLite database file may be opened, checked before anything is written. In WAL mode
// SQLite writes the file and, beside it, its -wal and -shm files, so the file and its folder
// must both be writable; a read-only one would otherwise fail half-way and could leave those
// files behind. Access is that of the effective user, as the system grants it (root may write
// what the mode bits deny).
enum class MissingDatabase {
    Create, // a missing file (and its missing folders) may be created
    Refuse, // a missing file is an error: only the tools that make databases create one
};

// Raises ServiceError naming the path and saying, in Chinese, what is wrong.
void checkSqliteFileAccess(const QString& path, MissingDatabase missing);
