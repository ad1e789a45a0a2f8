#include "TestDatabase.h"

#include "PostgresTestServer.h"

using namespace Qt::StringLiterals;

std::ostream& operator<<(std::ostream& out, TestBackend backend)
{
    return out << backendName(backend);
}

std::string backendName(TestBackend backend)
{
    return backend == TestBackend::Sqlite ? "SQLite" : "PostgreSQL";
}

TestDatabase::TestDatabase(TestBackend backend)
{
    if (backend == TestBackend::Sqlite) {
        m_location = DatabaseLocation::sqliteFile(m_folder.filePath(u"business.sqlite"_s));
        return;
    }
    PostgresTestServer* server = PostgresTestServer::instance();
    m_available = server != nullptr;
    if (server)
        m_location = DatabaseLocation::postgresUrl(server->createDatabase());
}

QString TestDatabase::skipReason() const
{
    return PostgresTestServer::skipReason();
}
