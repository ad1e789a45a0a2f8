/*
 * Owns one named Qt SQL connection to SQLite or PostgreSQL and turns driver errors into typed
 * exceptions. The constructor opens the backend and then brings the schema up to date, except that
 * a PostgreSQL URL without a user stays closed until connectAs(). Statements with values pass
 * through prepare() and execute(), those without go straight to the driver, and failures of either
 * kind end in fail(). Failed PostgreSQL statements are parked in m_failedStatements until a later
 * statement without values has run or the connection is closed.
 */
#include "service/Database.h"

#include "core/MessageExcerpt.h"
#include "core/SystemErrorText.h"
#include "service/Schema.h"
#include "service/ServerConnection.h"
#include "service/ServiceError.h"
#include "service/SqliteFileAccess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The URL's options that pass to libpq: TLS (with the certificate authority to verify the server
// against), the connect timeout and the name the server shows for the session.
const QStringList SupportedUrlOptions = {u"sslmode"_s, u"sslrootcert"_s, u"connect_timeout"_s,
                                         u"application_name"_s};

// Qt registers connections by name for the whole process, and reusing a name would replace a live
// connection. The counter is atomic because each thread may create its own Database.
QString newConnectionName()
{
    static std::atomic<int> counter{0};
    return u"qeservice-%1"_s.arg(++counter);
}

QString driverText(const QSqlError& error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? u"驱动未给出原因（连接可能已断开）"_s : text;
}

// The first line of the server's message, without libpq's severity prefix ("ERROR:  ").
QString serverMessage(const QSqlError& error)
{
    // "ERROR:  Set is locked", followed by a DETAIL line, becomes "Set is locked": the prefix
    // match is at 5, the text is cut at 8, and the rest after the line break is dropped.
    QString text = error.databaseText();
    const qsizetype prefix = text.indexOf(u":  "_s);
    if (prefix >= 0)
        text = text.mid(prefix + 3);
    return text.section(u'\n', 0, 0).trimmed();
}

// SQLite's primary result code (its extended codes carry it in the low byte); -1 for none.
int sqlitePrimaryCode(const QSqlError& error)
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    // The extended code 517 (SQLITE_BUSY_SNAPSHOT) gives 517 & 0xff = 5, plain SQLITE_BUSY.
    return numeric ? code & 0xff : -1;
}

// SQLITE_BUSY and SQLITE_LOCKED.
bool isBusyCode(int primary)
{
    return primary == 5 || primary == 6;
}

// What is wrong with the file itself, in words an operator can act on; empty for other errors.
QString sqliteFileFault(int primary, const QString& file, const QString& cause)
{
    switch (primary) {
    case 10: // SQLITE_IOERR
        return u"读写数据库文件 %1 时发生输入输出错误，磁盘或文件系统可能有故障（%2）"_s.arg(file, cause);
    case 11: // SQLITE_CORRUPT
        return u"数据库文件 %1 已损坏，请从备份恢复（%2）"_s.arg(file, cause);
    case 13: // SQLITE_FULL
        return u"磁盘空间不足，数据库文件 %1 无法写入，修改未保存（%2）"_s.arg(file, cause);
    case 26: // SQLITE_NOTADB
        return u"数据库文件 %1 已损坏，或不是本系统的数据库文件（%2）"_s.arg(file, cause);
    default:
        return {};
    }
}

} // namespace

Database::Database(const DatabaseLocation& location, std::chrono::milliseconds busyTimeout)
    : m_location(location), m_backend(location.backend), m_busyTimeout(busyTimeout),
      m_connectionName(newConnectionName())
{
    if (m_backend == Backend::Sqlite)
        openSqlite();
    else
        openPostgres();
    // Skipped for a PostgreSQL URL without a user name, which has no open connection yet.
    if (connection().isOpen())
        ensureSchema(*this);
}

Database::~Database()
{
    // The kept statements use the connection, so they must go before it is closed and removed.
    m_failedStatements.clear();
    {
        // The handle lives in an inner scope because removeDatabase() expects no handle or query
        // to be using the connection any more.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Database::connection() const
{
    // Passing false returns the handle as it is; by default Qt would try to open a closed
    // connection here.
    return QSqlDatabase::database(m_connectionName, false);
}

void Database::openSqlite()
{
    const QFileInfo file(m_location.target);
    // Comes before mkpath() and open(), as both may create something on disk.
    checkSqliteFileAccess(file.filePath(), MissingDatabase::Create);
    if (!QDir().mkpath(file.absolutePath()))
        throw ServiceError(u"无法创建数据库文件夹 %1"_s.arg(file.absolutePath()));
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connectionName);
    db.setDatabaseName(file.absoluteFilePath());
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=%1"_s.arg(m_busyTimeout.count()));
    if (!db.open())
        fail(db.lastError(), u"无法打开数据库 %1"_s.arg(m_location.target));
    // Switching a new file to WAL upgrades a shared lock, and SQLite refuses that at once rather than
    // wait while another connection holds a lock it also wants to upgrade.
    retryWhileBusy([this] { run(u"PRAGMA journal_mode=WAL"_s); });
    // SQLite keeps this setting per connection and not in the file, so it is set at each opening.
    run(u"PRAGMA foreign_keys=ON"_s);
    // In WAL mode, NORMAL syncs at checkpoints and not at each commit: a power failure may lose
    // the latest commits but does not damage the file.
    run(u"PRAGMA synchronous=NORMAL"_s);
    // Taken only now because a new file has no inode before it is opened; requireFileAtPath()
    // compares against it later.
    struct stat opened {};
    if (::stat(QFile::encodeName(file.absoluteFilePath()).constData(), &opened) != 0)
        throw ServiceError(u"无法打开数据库 %1：%2"_s.arg(m_location.target, systemErrorText(errno)));
    m_file = FileIdentity{opened.st_dev, opened.st_ino};
}

void Database::openPostgres()
{
    const QUrl url(m_location.target, QUrl::StrictMode);
    // The message shows displayName() and not the raw target, which may contain the password.
    if (!url.isValid() || (url.scheme() != u"postgresql"_s && url.scheme() != u"postgres"_s))
        throw ServiceError(u"数据库连接地址无效：%1"_s.arg(m_location.displayName()));
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, m_connectionName);
    db.setHostName(url.host());
    // QUrl gives -1 when the URL names no port; the driver's default then applies.
    if (url.port() > 0)
        db.setPort(url.port());
    db.setUserName(url.userName());
    db.setPassword(url.password());
    // Drops the leading slash: "/ledger" becomes "ledger".
    db.setDatabaseName(url.path().mid(1));

    // Only options whose values cannot reach into another option pass to the driver.
    QStringList options;
    const QUrlQuery query(url);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == u"host"_s) {
            db.setHostName(value);
            continue;
        }
        if (!SupportedUrlOptions.contains(key))
            throw ServiceError(u"数据库连接地址含不支持的参数 %1"_s.arg(messageExcerpt(key)));
        // The driver passes the options on space-separated, unquoted.
        static const QRegularExpression unsafe(u"[\\s;='\\\\]"_s);
        if (value.contains(unsafe))
            throw ServiceError(
                u"数据库连接地址的参数 %1 的值不能含空格、引号、反斜杠、“;”或“=”"_s.arg(messageExcerpt(key)));
        options.append(key + u'=' + value);
    }
    db.setConnectOptions(options.join(u';'));
    // Without a user name the connection is set up but left closed; connectAs() fills in the
    // credentials later.
    if (!url.userName().isEmpty())
        connectPostgres();
}

QString Database::databaseName() const
{
    return connection().databaseName();
}

void Database::connectAs(const QString& user, const QString& password)
{
    // Parked statements belong to the old session and must be released before it closes. The new
    // user and password take effect only when the connection is opened again.
    m_failedStatements.clear();
    QSqlDatabase db = connection();
    db.close();
    db.setUserName(user);
    db.setPassword(password);
    connectPostgres();
}

void Database::requireServerAnswers() const
{
    ::requireServerAnswers(connection());
}

QString Database::label() const
{
    if (m_backend == Backend::Sqlite)
        return u"数据库文件 %1"_s.arg(QDir::toNativeSeparators(m_location.target));
    return serverLabel(connection());
}

void Database::connectPostgres()
{
    QSqlDatabase db = connection();
    if (!db.open())
        raiseConnectionFailure(db);
    // A session setting, lost with the connection, so it is sent after each connect.
    run(u"SET client_min_messages TO WARNING"_s);
}

bool Database::reopenIfLost()
{
    if (m_backend != Backend::Postgres)
        return false;
    if (connection().userName().isEmpty())
        return false; // nobody has logged in yet
    // isOpen() knows only the client's side; the small query shows whether the server still
    // answers.
    if (connection().isOpen() && QSqlQuery(connection()).exec(u"SELECT 1"_s))
        return false;
    connection().close();
    // Logs in with the user and password the connection still holds. Anything prepared on the old
    // session is gone.
    connectPostgres();
    return true;
}

// The work may run several times, so it must be repeatable. It runs at least once, even with a
// timeout of 0, and errors other than DatabaseBusy leave at once. An attempt begun just before the
// deadline can itself wait for the full busy timeout, so the default 10 s may grow to about 20 s.
void Database::retryWhileBusy(const std::function<void()>& work) const
{
    const QDeadlineTimer deadline(m_busyTimeout);
    for (;;) {
        try {
            work();
            return;
        } catch (const DatabaseBusy&) {
            if (deadline.hasExpired())
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void Database::runWithoutWaiting(const std::function<void()>& work) const
{
    if (m_backend != Backend::Sqlite) {
        work();
        return;
    }
    // Puts the busy timeout back however the work ends.
    class NoWait {
    public:
        explicit NoWait(const Database& db) : m_db(db) { m_db.run(u"PRAGMA busy_timeout = 0"_s); }
        ~NoWait()
        {
            // Destructors are noexcept by default: an exception leaving this one would end the
            // process.
            try {
                m_db.run(u"PRAGMA busy_timeout = %1"_s.arg(m_db.m_busyTimeout.count()));
            } catch (const ServiceError&) {
                // The connection is gone; nothing is left to wait on it.
            }
        }
        NoWait(const NoWait&) = delete;
        NoWait& operator=(const NoWait&) = delete;

    private:
        const Database& m_db;
    };
    const NoWait noWait(*this);
    work();
}

void Database::requireFileAtPath() const
{
    // Set only by openSqlite(), so PostgreSQL returns here.
    if (!m_file)
        return;
    const QString path = QDir::toNativeSeparators(QFileInfo(m_location.target).absoluteFilePath());
    struct stat now {};
    if (::stat(QFile::encodeName(m_location.target).constData(), &now) != 0) {
        // Only these two errors show that the path leads to no file. Others, such as a denied
        // permission, leave that open and raise the general error.
        if (errno == ENOENT || errno == ENOTDIR)
            throw DatabaseFileGone(u"数据库文件 %1 已不存在，修改未保存"_s.arg(path));
        throw ServiceError(u"无法查看数据库文件 %1：%2，修改未保存"_s.arg(path, systemErrorText(errno)));
    }
    // A copy restored under the same name has another inode, while this connection would go on
    // writing to the old file.
    if (now.st_dev != m_file->device || now.st_ino != m_file->inode)
        throw DatabaseFileGone(u"数据库文件 %1 已被替换，修改未保存"_s.arg(path));
}

// Goes from the specific to the general: a refusal by the server's rules, a busy lock, a fault of
// the file, then everything else. Busy needs its own type because retryWhileBusy() catches exactly
// that.
void Database::fail(const QSqlError& error, const QString& what) const
{
    if (m_backend == Backend::Postgres && error.nativeErrorCode() == QLatin1StringView(ServerRefusalCode))
        throw RefusedByServer(serverMessage(error));
    const QString text = u"%1：%2"_s.arg(what, driverText(error));
    if (m_backend == Backend::Sqlite) {
        const int primary = sqlitePrimaryCode(error);
        if (isBusyCode(primary))
            throw DatabaseBusy(text);
        if (const QString fault = sqliteFileFault(primary, m_location.target, driverText(error));
            !fault.isEmpty())
            throw ServiceError(fault);
    }
    throw ServiceError(text);
}

// With values the statement is prepared and bound; without, it is sent as plain text. Only the
// second path empties m_failedStatements.
QSqlQuery Database::run(const QString& sql, const QVariantList& values) const
{
    if (!values.isEmpty()) {
        QSqlQuery query = prepare(sql);
        execute(query, values);
        return query;
    }
    // Without values the text goes as it is: PostgreSQL cannot prepare BEGIN, COMMIT or SET.
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    const bool done = query.exec(sql);
    // Released after the statement has run, whether or not it succeeded, since it may be the
    // COMMIT or ROLLBACK that ends the failed transaction.
    m_failedStatements.clear();
    if (!done)
        fail(query.lastError());
    return query;
}

QSqlQuery Database::prepare(const QString& sql) const
{
    QSqlQuery query(connection());
    // Must be set before the statement runs; it spares the driver from keeping rows already read.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query.lastError());
    return query;
}

void Database::execute(QSqlQuery& query, const QVariantList& values) const
{
    // Positions count from 0 in the order of the '?' marks. Each call binds over the previous
    // row's values, so one prepared query serves many rows.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec()) {
        if (m_backend == Backend::Postgres)
            m_failedStatements.push_back(query);
        fail(query.lastError());
    }
}

QVariant Database::scalar(const QString& sql, const QVariantList& values) const
{
    QSqlQuery query = run(sql, values);
    // A NULL column gives a valid but null QVariant, which tells it apart from a missing row.
    return query.next() ? query.value(0) : QVariant();
}

void Database::refreshStatistics() const
{
    if (m_backend == Backend::Postgres)
        run(u"ANALYZE qe_account, qe_cash_entry"_s);
}

// Both backends give the same fixed-width text with three decimals, so values compare as text in
// time order. PostgreSQL's LOCALTIMESTAMP stands still for a whole transaction, whereas SQLite's
// 'now' moves on between statements.
QString Database::nowExpression() const
{
    if (m_backend == Backend::Sqlite)
        return u"strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime')"_s;
    return u"to_char(LOCALTIMESTAMP, 'YYYY-MM-DD\"T\"HH24:MI:SS.MS')"_s;
}

QString Database::rowLockClause() const
{
    // Starts with a blank so that it can be appended directly to the SELECT.
    return m_backend == Backend::Postgres ? u" FOR UPDATE"_s : QString();
}
