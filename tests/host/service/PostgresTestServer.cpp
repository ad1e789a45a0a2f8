/*
 * Runs a throwaway PostgreSQL server for tests, with data, socket and log in one temporary folder.
 * Construction finds the binaries, runs initdb, writes the configuration files and starts the
 * server; start and stop can then be repeated on the same data. An admin connection, opened by
 * start and closed by stop, creates a new database on request. The server is either the shared
 * one, made at the first call of instance and ended by shutdown, or one owned by the caller of
 * startOwn. Both give null where no server is installed.
 */
#include "PostgresTestServer.h"

#include "core/FileDescriptor.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVersionNumber>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Picks the newest installed version that has both programs, or gives an empty string. Versions
// are compared as numbers, since by text "9.6" would beat "16". A folder whose name is no number
// has a null version and is not greater than the initial one, so it is passed over.
QString serverBinDirectory()
{
    const QDir root(u"/usr/lib/postgresql"_s);
    QString best;
    QVersionNumber bestVersion;
    for (const QString& version : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QVersionNumber number = QVersionNumber::fromString(version);
        const QString bin = root.filePath(version + u"/bin"_s);
        if (QFileInfo::exists(bin + u"/initdb"_s) && QFileInfo::exists(bin + u"/pg_ctl"_s) &&
            number > bestVersion) {
            best = bin;
            bestVersion = number;
        }
    }
    return best;
}

// A file of the server's, which it alone may read: as root, given to the postgres user.
void writeServerFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // Only root can give a file away. Any other user runs the server under the same account and
    // owns the file already.
    const passwd* postgres = ::geteuid() == 0 ? ::getpwnam("postgres") : nullptr;
    if (postgres && ::chown(QFile::encodeName(path).constData(), postgres->pw_uid, postgres->pw_gid) != 0)
        throw std::runtime_error("cannot give " + path.toStdString() + " to the postgres user");
}

// Holds the shared server. As a static local it would otherwise last until the program exits,
// after the application object is gone, so shutdown empties it earlier.
std::unique_ptr<PostgresTestServer>& serverSlot()
{
    static std::unique_ptr<PostgresTestServer> server;
    return server;
}

} // namespace

// Binds to port 0, which makes the kernel choose a free port, and reads the choice back with
// getsockname. The socket does not listen; it serves to learn a number.
int freeLoopbackPort()
{
    const FileDescriptor socket(::socket(AF_INET, SOCK_STREAM, 0));
    const int fd = socket.get();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no free loopback port");
    return ntohs(address.sin_port);
}

struct PostgresTestServer::Private {
    QString bin;
    // QTemporaryDir deletes the folder with everything in it when this object is destroyed, so the
    // server has to be stopped before that.
    QTemporaryDir folder{QDir::tempPath() + u"/qe-pg-XXXXXX"_s};
    QString data;
    int port = 0;
    int databases = 0;
    // True while there is a server to stop; the destructor goes by it.
    bool started = false;
    QStringList settings;
    QString adminConnection = u"qe-test-pg-admin"_s;

    // Runs a server program, as the postgres user when we are root (the server refuses root).
    void runServerProgram(const QString& program, const QStringList& arguments) const
    {
        QString command = bin + u'/' + program;
        QStringList args = arguments;
        // Prepending builds the line from back to front: "runuser -u postgres -- <bin>/initdb -D
        // ...". The "--" keeps runuser from taking the program's options for its own.
        if (::geteuid() == 0) {
            args.prepend(command);
            args.prepend(u"--"_s);
            args.prepend(u"postgres"_s);
            args.prepend(u"-u"_s);
            command = u"runuser"_s;
        }
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(command, args);
        const bool finished = process.waitForFinished(120000);
        // Not ending within 120000 ms, two minutes, counts as failure just like a crash or a
        // nonzero exit code.
        if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            QString log = QString::fromLocal8Bit(process.readAll());
            // When a start fails, pg_ctl says little and the reason stands in the server's own
            // log, so that is added to the error. Before the first start there is no such file,
            // and it is left out.
            QFile serverLog(folder.filePath(u"server.log"_s));
            if (serverLog.open(QIODevice::ReadOnly))
                log += QString::fromLocal8Bit(serverLog.readAll());
            throw std::runtime_error(QString(program + u" failed: "_s + log).toStdString());
        }
    }
};

PostgresTestServer::PostgresTestServer(const Setup& setup) : d(std::make_unique<Private>())
{
    d->bin = serverBinDirectory();
    if (!d->folder.isValid())
        throw std::runtime_error("cannot create a temporary folder for PostgreSQL");
    // As root, initdb runs as the postgres user, which could not create the data folder inside a
    // temporary folder that belongs to root.
    if (::geteuid() == 0) {
        const passwd* postgres = ::getpwnam("postgres");
        if (!postgres ||
            ::chown(QFile::encodeName(d->folder.path()).constData(), postgres->pw_uid, postgres->pw_gid) != 0)
            throw std::runtime_error("cannot give the temporary folder to the postgres user");
    }
    d->data = d->folder.filePath(u"data"_s);
    d->port = freeLoopbackPort();
    // Has to come before the configuration files are written, because initdb wants an empty data
    // folder and creates its own pg_hba.conf. Syncing is skipped, as the data need not survive a
    // crash.
    d->runServerProgram(u"initdb"_s, {u"-D"_s, d->data, u"-U"_s, u"qe"_s, u"-A"_s, u"trust"_s, u"-E"_s,
                                      u"UTF8"_s, u"--no-locale"_s, u"--no-sync"_s});
    // The owner of the tests' databases comes in without a password; operators' roles need theirs.
    writeServerFile(d->data + u"/pg_hba.conf"_s,
                    !setup.access.isEmpty() ? setup.access
                                            : QByteArray("local all qe trust\n"
                                                         "host all qe 127.0.0.1/32 trust\n"
                                                         "local all all scram-sha-256\n"
                                                         "host all all 127.0.0.1/32 scram-sha-256\n"));
    // Written after pg_hba.conf and before the start, so the server reads them at once; an entry
    // with that name would replace the rules above.
    for (const auto& [name, content] : setup.files)
        writeServerFile(d->data + u'/' + name, content);
    // Kept, so that a later start after stop runs with the same settings.
    d->settings = setup.settings;
    start();
}

void PostgresTestServer::start()
{
    QString options =
        u"-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off"_s.arg(d->port).arg(d->folder.path());
    // A setting is given as name=value and becomes another -c option of the server.
    for (const QString& setting : d->settings)
        options += u" -c "_s + setting;
    // With -w the call returns when the server accepts connections, so the admin connection can be
    // opened right after it. The log named by -l is the one runServerProgram adds to its errors.
    d->runServerProgram(u"pg_ctl"_s, {u"-D"_s, d->data, u"-l"_s, d->folder.filePath(u"server.log"_s), u"-w"_s,
                                      u"-o"_s, options, u"start"_s});
    d->started = true;

    // After a stop the connection is closed but still known by its name, and is taken up again
    // without being opened yet.
    QSqlDatabase admin = QSqlDatabase::contains(d->adminConnection)
                             ? QSqlDatabase::database(d->adminConnection, false)
                             : QSqlDatabase::addDatabase(u"QPSQL"_s, d->adminConnection);
    // A host name that starts with a slash is taken by libpq as the folder of the Unix socket.
    admin.setHostName(d->folder.path());
    admin.setPort(d->port);
    admin.setUserName(u"qe"_s);
    admin.setDatabaseName(u"postgres"_s);
    if (!admin.open())
        throw std::runtime_error("cannot connect to the test server: " +
                                 admin.lastError().text().toStdString());
}

void PostgresTestServer::stop()
{
    QSqlDatabase::database(d->adminConnection, false).close();
    // Immediate mode does not wait for clients to leave. The data stays in place, and the next
    // start recovers it from the log of changes.
    d->runServerProgram(u"pg_ctl"_s, {u"-D"_s, d->data, u"-m"_s, u"immediate"_s, u"-w"_s, u"stop"_s});
    d->started = false;
}

PostgresTestServer::~PostgresTestServer()
{
    QSqlDatabase::database(d->adminConnection, false).close();
    // A connection can be removed cleanly once no QSqlDatabase object uses it; the temporary of
    // the line above is already gone. When stop asks for the name again it gets an invalid object,
    // and closing that does nothing.
    QSqlDatabase::removeDatabase(d->adminConnection);
    if (d->started) {
        // An exception must not leave a destructor, as it would end the whole test program.
        try {
            stop();
        } catch (const std::exception&) {
            // The folder goes anyway; a server left behind dies with its files.
        }
    }
}

PostgresTestServer* PostgresTestServer::instance()
{
    if (serverBinDirectory().isEmpty())
        return nullptr;
    // If the constructor throws, the slot stays empty and the next call tries again.
    if (!serverSlot())
        serverSlot().reset(new PostgresTestServer({}));
    return serverSlot().get();
}

std::unique_ptr<PostgresTestServer> PostgresTestServer::startOwn(const Setup& setup)
{
    if (serverBinDirectory().isEmpty())
        return nullptr;
    // The caller owns this server, and destroying the pointer stops it; shutdown does not touch
    // it.
    return std::unique_ptr<PostgresTestServer>(new PostgresTestServer(setup));
}

int PostgresTestServer::port() const
{
    return d->port;
}

QString PostgresTestServer::socketFolder() const
{
    return d->folder.path();
}

// Empty when a server is installed, so a test can skip on a text that is not empty.
QString PostgresTestServer::skipReason()
{
    return serverBinDirectory().isEmpty()
               ? u"no PostgreSQL server binary is installed (/usr/lib/postgresql/*/bin); PostgreSQL tests skipped"_s
               : QString();
}

void PostgresTestServer::shutdown()
{
    // Does nothing if no test asked for the shared server.
    serverSlot().reset();
}

QString PostgresTestServer::createDatabase()
{
    // The counter goes up first, so the databases of a server are qe_test_1, qe_test_2 and so on,
    // and tests do not share one.
    const QString name = u"qe_test_%1"_s.arg(++d->databases);
    QSqlQuery query(QSqlDatabase::database(d->adminConnection));
    if (!query.exec(u"CREATE DATABASE "_s + name))
        throw std::runtime_error("CREATE DATABASE failed: " + query.lastError().text().toStdString());
    return u"postgresql://qe@localhost:%1/%2?host=%3"_s.arg(d->port).arg(name, d->folder.path());
}
