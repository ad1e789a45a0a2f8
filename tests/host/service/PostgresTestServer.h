#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

// A throw-away PostgreSQL server for tests: initdb into a temporary folder, started with pg_ctl on
// a free loopback port with its unix socket in that folder (as the postgres user when the tests
// run as root), stopped and removed at the end of the test program. Its superuser "qe" owns the
// tests' databases and logs in without a password; every other role logs in with SCRAM.
// A loopback port free at the moment of asking.
int freeLoopbackPort();

class PostgresTestServer {
public:
    // How a server of a test's own differs: its pg_hba.conf (the owner "qe" must still come in
    // without a password over the unix socket), its settings, and files written into its data
    // folder before it starts (owned by the server's user, readable by it alone).
    struct Setup {
        QByteArray access;
        QStringList settings; // "name=value"
        std::vector<std::pair<QString, QByteArray>> files;
    };
    // A server for the caller alone, stopped and removed with the object. Null when no server
    // binary is installed.
    static std::unique_ptr<PostgresTestServer> startOwn(const Setup& setup);

    // The one server of this test program, started on first use. Null when no server binary is
    // installed; skipReason() then says why. A server that is installed but fails to start
    // raises std::runtime_error with its log.
    static PostgresTestServer* instance();
    static QString skipReason();
    // Stops the server if it was started; called once when the test program ends.
    static void shutdown();

    ~PostgresTestServer();

    // A new, empty database on the server; returns its connection URL.
    QString createDatabase();
    // Stops the server (its clients lose their connections) and starts it again on the same port,
    // as a restart of a production server does.
    void stop();
    void start();

    int port() const;
    // The folder of the unix socket.
    QString socketFolder() const;

private:
    explicit PostgresTestServer(const Setup& setup);
    struct Private;
    std::unique_ptr<Private> d;
};
