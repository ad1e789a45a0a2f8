#pragma once

#include "service/DatabaseLocation.h"

#include <QTemporaryDir>
#include <ostream>

enum class TestBackend { Sqlite, Postgres };
std::ostream& operator<<(std::ostream& out, TestBackend backend);
// Names for parameterised test instances.
std::string backendName(TestBackend backend);

// A fresh, empty database for one test: a file in a temporary folder, or a new database on the
// shared throw-away PostgreSQL server. When PostgreSQL is not installed, available() is false and
// skipReason() says why (the caller skips with GTEST_SKIP).
class TestDatabase {
public:
    explicit TestDatabase(TestBackend backend);
    bool available() const { return m_available; }
    QString skipReason() const;
    const DatabaseLocation& location() const { return m_location; }
    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    DatabaseLocation m_location;
    bool m_available = true;
};
