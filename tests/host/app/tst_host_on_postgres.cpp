// qe-host as operators run it on a shared PostgreSQL server: each desktop logs in as its own
// role, which may only call the server's functions, through the login dialog or --user and
// --password-file; what stops it at start-up is said once, naming the server, with exit code 1.
// Over TLS as the README sets the server up: verified, or refused with a clear text.
#include "HostProcess.h"
#include "tests/host/service/PostgresShutdown.h"
#include "window_driver/DriverClient.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace hostprocess;

namespace {

// The URL a desktop names: the owner's, without a user.
QString desktopUrl(const QString& ownerUrl)
{
    QUrl url(ownerUrl);
    // Host, port, database and query stay as they are. The role to log in as comes from --user or
    // from the name typed into the dialog.
    url.setUserName(QString());
    return url.toString();
}

class HostOnPostgres : public testing::Test {
protected:
    void SetUp() override
    {
        PostgresTestServer* server = PostgresTestServer::instance();
        // Skipping in SetUp also keeps the test body from running, so a machine without a usable
        // PostgreSQL reports skipped tests instead of failures.
        if (!server)
            GTEST_SKIP() << PostgresTestServer::skipReason().toStdString();
        const QString owner = server->createDatabase();
        // An empty string means success; otherwise the comparison prints the text returned. The
        // call gets the folder in which the tests later look for maker.pw and outsider.pw.
        ASSERT_EQ(setUpBusinessDatabase(owner, folder.path()), QString());
        // From here on the tests use only this URL. A run under the owner's name would hide a
        // right that the operators' roles lack.
        url = desktopUrl(owner);
    }

    QString path(const QString& name) const { return folder.filePath(name); }
    // Adds --non-interactive to the arguments of each run, since nobody is there to answer a
    // window. The login dialog test needs that window, so it starts the host through DrivenHost
    // instead.
    ProcessResult host(const QStringList& arguments)
    {
        return runProgram(HostExecutable, arguments + QStringList{u"--non-interactive"_s},
                          hostEnvironment(folder.path()));
    }

    QTemporaryDir folder;
    QString url;
};

TEST_F(HostOnPostgres, AnOperatorsRoleRunsTheRealModule)
{
    const QString shot = path(u"shot.png"_s);
    const ProcessResult result =
        host({u"--database-url"_s, url, u"--user"_s, u"maker"_s, u"--password-file"_s, path(u"maker.pw"_s),
              u"--account-set"_s, u"1"_s, u"--screenshot"_s, shot});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // This is PostgreSQL's wording for a missing grant. Looking for it catches a refused call that
    // the host survived with exit code 0.
    EXPECT_FALSE(result.err.contains(u"permission denied"_s)) << result.err.toStdString();
    // The size is 0 for a missing file as well, so this checks both that the picture was written
    // and that it is not empty.
    EXPECT_TRUE(QFileInfo(shot).size() > 0);
}

TEST_F(HostOnPostgres, TheLoginDialogLogsTheOperatorInOnTheServer)
{
    DrivenHost checker(HostExecutable, {u"--database-url"_s, url, u"--account-set"_s, u"1"_s},
                       hostEnvironment(folder.path()), folder.path(), u"checker"_s);
    ASSERT_TRUE(checker.ready());
    // The dialog may come up some time after the host is ready to be driven, so its name is polled
    // instead of read once.
    ASSERT_TRUE(
        checker.waitFor([&] { return checker.describe(u"modal"_s)[u"name"_s] == u"qeLoginDialog"_s; }));
    // The path of a URL starts with a slash: "/db" becomes "db", the name the dialog is expected
    // to show.
    EXPECT_TRUE(checker.text(u"modal/lblDatabase"_s).contains(QUrl(url).path().mid(1)));
    checker.type(u"modal/edtUser"_s, u"checker"_s);
    checker.type(u"modal/edtPassword"_s, u"checker-pw"_s);
    checker.key(u"modal/edtPassword"_s, u"Return"_s);
    const QString window = u"qeHostMainWindow"_s;
    // The title names the operator, the rights and the account set, so its start proves that the
    // typed login reached the main window. On failure the title and the host's error output are
    // printed.
    EXPECT_TRUE(checker.waitFor([&] {
        return checker.title(window).startsWith(u"操作员 checker（复核） - 账套 F1_"_s);
    })) << checker.title(window).toStdString()
        << checker.errors().toStdString();
}

TEST_F(HostOnPostgres, WhatStopsTheStartIsSaidOnceNamingTheServer)
{
    // Used for a known and for an unknown operator. Both cases expect the same text, so the answer
    // does not reveal whether the name exists.
    const QString wrong = writeFile(path(u"wrong.pw"_s), "not-the-password\n");
    QUrl down(url);
    down.setHost(u"127.0.0.1"_s);
    down.setPort(freeLoopbackPort()); // nothing listens there
    down.setQuery(QString());
    const QString server = u"数据库服务器 "_s;
    struct Case {
        const char* name;
        QStringList arguments;
        QString said;
    };
    // The expected texts mostly stop right before the server's address, which depends on the test
    // server. Only the case with the server down spells it out, as its address is set above.
    const Case cases[] = {
        {"wrong password",
         {u"--database-url"_s, url, u"--user"_s, u"maker"_s, u"--password-file"_s, wrong},
         u"登录失败：操作员名称或密码错误（数据库服务器 "_s},
        {"unknown operator",
         {u"--database-url"_s, url, u"--user"_s, u"nobody"_s, u"--password-file"_s, wrong},
         u"登录失败：操作员名称或密码错误（数据库服务器 "_s},
        {"a role without a right on any set",
         {u"--database-url"_s, url, u"--user"_s, u"outsider"_s, u"--password-file"_s, path(u"outsider.pw"_s)},
         u"操作员 outsider 在数据库服务器 "_s},
        {"server down",
         {u"--database-url"_s, down.toString(), u"--user"_s, u"maker"_s, u"--password-file"_s,
          path(u"maker.pw"_s)},
         u"无法连接数据库服务器 127.0.0.1:%1 上的数据库 "_s.arg(down.port())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These cases are about the start-up and not about the module's window, so the fake module
        // is enough.
        const ProcessResult result = host(c.arguments + QStringList{u"--module-dir"_s, FakeListModule});
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        std::cerr << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.said)) << result.err.toStdString();
        // On the standard error and, once, in a message box.
        EXPECT_EQ(result.err.count(u"[头寸表科目设置] "_s), 1) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains(u"permission denied"_s)) << result.err.toStdString();
    }
}

// Runs openssl; false with its output on failure.
bool openssl(const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // openssl writes its complaints to standard error; merging the channels lets readAll() below
    // return them with the rest.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(u"openssl"_s, arguments);
    // False when the program cannot be started or runs for more than a minute; the exit code is
    // looked at only after it has finished.
    const bool done = process.waitForFinished(60000) && process.exitCode() == 0;
    if (!done)
        ADD_FAILURE() << "openssl " << arguments.join(u' ').toStdString() << ": "
                      << process.readAll().toStdString();
    return done;
}

// A throw-away certificate authority NAME.crt (key NAME.key) in the folder.
bool makeAuthority(const QString& folder, const QString& name)
{
    // With -x509 the result is a self-signed certificate instead of a request, and -nodes leaves
    // the key without a passphrase, so nothing prompts.
    return openssl({u"req"_s, u"-x509"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s,
                    u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s, u"-days"_s, u"2"_s, u"-subj"_s,
                    u"/CN="_s + name, u"-keyout"_s, name + u".key"_s, u"-out"_s, name + u".crt"_s},
                   folder);
}

// server.crt and server.key for the name localhost, signed by the authority ca.
bool makeServerCertificate(const QString& folder)
{
    writeFile(folder + u"/server.ext"_s, "subjectAltName=DNS:localhost\n");
    // Two steps: the first makes the key and a signing request, the second has the authority turn
    // the request into a certificate. If the first fails, the second is not run.
    return openssl({u"req"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s, u"ec_paramgen_curve:prime256v1"_s,
                    u"-nodes"_s, u"-subj"_s, u"/CN=localhost"_s, u"-keyout"_s, u"server.key"_s, u"-out"_s,
                    u"server.csr"_s},
                   folder) &&
           openssl({u"x509"_s, u"-req"_s, u"-in"_s, u"server.csr"_s, u"-CA"_s, u"ca.crt"_s, u"-CAkey"_s,
                    u"ca.key"_s, u"-CAcreateserial"_s, u"-days"_s, u"2"_s, u"-extfile"_s, u"server.ext"_s,
                    u"-out"_s, u"server.crt"_s},
                   folder);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(HostOverTls, TheServerIsVerifiedAndAnythingElseRefusedClearly)
{
    QTemporaryDir folder;
    const QString dir = folder.path();
    // The order counts: the authority ca must exist before it can sign the server's certificate.
    // The authority other-ca signs nothing here and serves as the wrong root.
    ASSERT_TRUE(makeAuthority(dir, u"ca"_s) && makeAuthority(dir, u"other-ca"_s) &&
                makeServerCertificate(dir));
    // As the README's set-up: TLS with SCRAM for everybody over the network, nobody without TLS.
    const std::unique_ptr<PostgresTestServer> server =
        PostgresTestServer::startOwn({"local all qe trust\n"
                                      "hostssl all all 127.0.0.1/32 scram-sha-256\n"
                                      "hostnossl all all 0.0.0.0/0 reject\n",
                                      {u"ssl=on"_s, u"ssl_cert_file=server.crt"_s,
                                       u"ssl_key_file=server.key"_s, u"password_encryption=scram-sha-256"_s},
                                      {{u"server.crt"_s, readAll(dir + u"/server.crt"_s)},
                                       {u"server.key"_s, readAll(dir + u"/server.key"_s)}}});
    if (!server)
        GTEST_SKIP() << PostgresTestServer::skipReason().toStdString();
    const QString owner = server->createDatabase();
    ASSERT_EQ(setUpBusinessDatabase(owner, dir), QString());
    const QString name = QUrl(owner).path();
    auto desktop = [&](const QString& host, const QString& query) {
        return u"postgresql://%1:%2%3?%4"_s.arg(host).arg(server->port()).arg(name, query);
    };
    const QString verified = u"sslmode=verify-full&sslrootcert="_s + dir + u"/ca.crt"_s;
    const QString untrusted =
        u"数据库服务器 %1:%2 上的数据库 %3：不能与服务器建立可信的加密连接（sslmode=verify-full）"_s;
    struct Case {
        const char* name;
        QString url;
        int exitCode;
        QString said;
    };
    // All four cases reach the same server and differ only in the host name, the root certificate
    // or the TLS mode. The one with sslmode=disable meets the server's reject rule for connections
    // without TLS, so there the refusal comes from the server and not from the client's check.
    const Case cases[] = {
        {"verify-full against the authority", desktop(u"localhost"_s, verified), 0, QString()},
        {"another authority",
         desktop(u"localhost"_s, u"sslmode=verify-full&sslrootcert="_s + dir + u"/other-ca.crt"_s), 1,
         untrusted.arg(u"localhost"_s).arg(server->port()).arg(name.mid(1))},
        {"a name the certificate does not hold", desktop(u"127.0.0.1"_s, verified), 1,
         untrusted.arg(u"127.0.0.1"_s).arg(server->port()).arg(name.mid(1))},
        {"without TLS", desktop(u"localhost"_s, u"sslmode=disable"_s), 1, u"服务器拒绝了此连接"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult result = runProgram(
            HostExecutable,
            {u"--database-url"_s, c.url, u"--user"_s, u"maker"_s, u"--password-file"_s, dir + u"/maker.pw"_s,
             u"--module-dir"_s, FakeListModule, u"--screenshot"_s, dir + u"/shot.png"_s},
            hostEnvironment(dir));
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        std::cerr << result.err.toStdString();
        // The successful case expects an empty text, which is always contained, so its exit code
        // is what counts.
        EXPECT_TRUE(result.err.contains(c.said)) << result.err.toStdString();
    }
}

} // namespace
