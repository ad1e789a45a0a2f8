#pragma once

#include "service/DatabaseLocation.h"
#include "service/ServiceError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <chrono>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <vector>

// One Qt SQL connection of its own, opened on construction, with the schema created or upgraded
// (Schema.h). SQLite files run in WAL mode with a busy timeout, so that several processes share
// one file; a missing file and its missing folders are created, a read-only file or folder is
// refused before anything is written (SqliteFileAccess.h). A PostgreSQL URL without a user name
// opens nothing yet: an operator's login connects with the operator's own role (connectAs), which
// may not change the schema. Failures raise ServiceError with the driver's text (never the
// password); SQLite's "busy" or "locked" raise DatabaseBusy. Use a Database only on the thread
// that created it.
inline constexpr std::chrono::milliseconds DefaultBusyTimeout{10000};

class Database {
public:
    // busyTimeout: how long a statement waits for another connection's lock (SQLite), and how
    // long retryWhileBusy() keeps trying.
    explicit Database(const DatabaseLocation& location,
                      std::chrono::milliseconds busyTimeout = DefaultBusyTimeout);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Backend backend() const { return m_backend; }
    const DatabaseLocation& location() const { return m_location; }
    QSqlDatabase connection() const;

    // PostgreSQL: the database's name; connects (again) as another role, whose password the server
    // checks (a wrong name or password raises CredentialsRefused, ServerConnection.h); raises
    // ServiceError unless the server answers, over a verified TLS connection where the URL's
    // sslmode asks for one, before anybody logs in.
    QString databaseName() const;
    void connectAs(const QString& user, const QString& password);
    void requireServerAnswers() const;
    // For messages: the server and database, or the SQLite file.
    QString label() const;

    // Runs the work again while it raises DatabaseBusy, until the busy timeout has passed; for
    // steps SQLite refuses at once instead of waiting (a lock upgrade that could deadlock).
    void retryWhileBusy(const std::function<void()>& work) const;
    // Runs the work without waiting for another connection's lock: on SQLite a lock held elsewhere
    // raises DatabaseBusy at once. For work that may as well be done later.
    void runWithoutWaiting(const std::function<void()>& work) const;

    // SQLite: raises DatabaseFileGone when the file at the database's path is no longer the file
    // this connection opened (deleted, or replaced by another), so that nothing is written where
    // nobody will read it. Nothing on PostgreSQL.
    void requireFileAtPath() const;

    // On PostgreSQL, reopens the connection when the server no longer answers on it (a server
    // restart); true when it did. Call it only between transactions. Raises ServiceError when the
    // server still cannot be reached.
    bool reopenIfLost();

    // Prepares and runs one statement with positional values ('?' placeholders). Select results
    // are read forward only. Raises ServiceError naming the driver's error.
    QSqlQuery run(const QString& sql, const QVariantList& values = {}) const;
    // For a statement run many times: prepare once, then execute with each row's values.
    QSqlQuery prepare(const QString& sql) const;
    void execute(QSqlQuery& query, const QVariantList& values) const;
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {}) const;

    // After a bulk load: on PostgreSQL renews the planner's statistics, which autovacuum would
    // renew only later; a list planned on the empty tables' statistics takes minutes. Nothing on
    // SQLite.
    void refreshStatistics() const;

    // SQL for the database clock as text "YYYY-MM-DDTHH:MM:SS.zzz" (local time).
    QString nowExpression() const;
    // Appended to a SELECT that reads a row the transaction is about to change: the row lock on
    // PostgreSQL; nothing on SQLite, whose write transactions hold the whole database.
    QString rowLockClause() const;

private:
    void openSqlite();
    void openPostgres();
    void connectPostgres();
    // Raises the error; SQLite's faults of the file itself (damaged, not a database, disk full,
    // input/output) name the file and the cause in words an operator can act on.
    [[noreturn]] void fail(const QSqlError& error, const QString& what = QStringLiteral("数据库错误")) const;

    DatabaseLocation m_location;
    Backend m_backend;
    // Prepared statements that failed inside a PostgreSQL transaction: the server releases them
    // only once the transaction is over, so they are kept until the next statement without values
    // (COMMIT or ROLLBACK) has run.
    mutable std::vector<QSqlQuery> m_failedStatements;
    std::chrono::milliseconds m_busyTimeout;
    QString m_connectionName;
    // The SQLite file as opened: its device and inode.
    struct FileIdentity {
        dev_t device;
        ino_t inode;
    };
    std::optional<FileIdentity> m_file;
};

// The SQLSTATE the server's rules raise for a refusal (PostgreSQL).
inline constexpr char ServerRefusalCode[] = "QE001";

// The server's rules refused the call (PostgreSQL); the message is their text for the operator.
class RefusedByServer : public ServiceError {
public:
    using ServiceError::ServiceError;
};

// SQLite could not get a lock within the busy timeout, or refused to wait for it.
class DatabaseBusy : public ServiceError {
public:
    using ServiceError::ServiceError;
};

// The SQLite file was deleted or replaced while the connection had it open.
class DatabaseFileGone : public ServiceError {
public:
    using ServiceError::ServiceError;
};
