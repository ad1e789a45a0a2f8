#pragma once

#include <QString>
#include <memory>

// A throw-away PostgreSQL server for tests: initdb into a temporary folder, started with pg_ctl on
// a free loopback port with its unix socket in that folder (as the postgres user when the tests
// run as root), stopped and removed at the end of the test program. Its superuser "qe" owns the
// tests' databases and logs in without a password; every other role logs in with SCRAM.
class PostgresTestServer {
public:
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

private:
    PostgresTestServer();
    struct Private;
    std::unique_ptr<Private> d;
};
