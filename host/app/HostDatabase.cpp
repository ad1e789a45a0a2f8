#include "app/HostDatabase.h"

#include "app/HostOptions.h"
#include "service/Database.h"
#include "service/DemoDatabase.h"
#include "service/SqliteFileAccess.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The messages come after the filling, so a failure there raises before anything is announced as
// created.
std::unique_ptr<Database> createDemoDatabase(const DatabaseLocation& location, QTextStream& out)
{
    const QString credentialsPath = demoCredentialsPath(location.target);
    auto db = std::make_unique<Database>(location);
    fillDemoDatabase(*db, credentialsPath);
    out << u"已创建演示数据库 %1"_s.arg(QDir::toNativeSeparators(location.target)) << Qt::endl;
    out << u"操作员密码已写入（仅所有者可读）：%1"_s.arg(QDir::toNativeSeparators(credentialsPath))
        << Qt::endl;
    return db;
}

} // namespace

DatabaseLocation hostDatabaseLocation(const HostOptions& options)
{
    if (!options.databaseUrl.isEmpty())
        return DatabaseLocation::postgresUrl(options.databaseUrl);
    return DatabaseLocation::sqliteFile(options.databasePath.isEmpty() ? defaultSqlitePath()
                                                                       : options.databasePath);
}

// For example, demo.db has its passwords in demo.db.operators.
QString demoCredentialsPath(const QString& databasePath)
{
    // The name qe-admin gives it too, so a demo database made by either is opened by both.
    return databasePath + u".operators"_s;
}

std::unique_ptr<Database> openHostDatabase(const DatabaseLocation& location, bool demo, QTextStream& out)
{
    if (location.backend == Backend::Sqlite) {
        if (demo && !QFileInfo::exists(location.target))
            return createDemoDatabase(location, out);
        // Only a demo database is made here; any other must exist already (qe-admin init).
        checkSqliteFileAccess(location.target, MissingDatabase::Refuse);
    }
    auto db = std::make_unique<Database>(location);
    // Before the operator is asked for a password that could never reach the server.
    if (location.backend == Backend::Postgres)
        db->requireServerAnswers();
    if (demo)
        out << u"演示数据库 %1，操作员密码见 %2"_s.arg(
                   QDir::toNativeSeparators(location.target),
                   QDir::toNativeSeparators(demoCredentialsPath(location.target)))
            << Qt::endl;
    return db;
}
