// qe-load as the README runs it, briefly: eight desktops, two account sets of 10,000 accounts,
// twenty seconds, and the invariants it checks at the end.
#include "tests/host/service/PostgresTestServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the real program as a child process and judges it from outside: by its exit code, by what
// it prints and by the JSON report it writes.
TEST(QeLoad, EightDesktopsForTwentySecondsKeepTheInvariants)
{
    PostgresTestServer* server = PostgresTestServer::instance();
    // With no server to run against, the test is skipped with the reason, not failed.
    if (!server)
        GTEST_SKIP() << PostgresTestServer::skipReason().toStdString();
    QTemporaryDir folder;
    const QString report = folder.filePath(u"report.json"_s);
    QProcess load;
    // Both output channels are read as one text, so each failure message below can show everything
    // the program said.
    load.setProcessChannelMode(QProcess::MergedChannels);
    load.start(QStringLiteral(QE_LOAD_EXECUTABLE),
               {u"--database-url"_s, server->createDatabase(), u"--sessions"_s, u"8"_s,
                u"--sessions-per-set"_s, u"4"_s, u"--seconds"_s, u"20"_s, u"--report"_s, report});
    // The limit is far above the twenty seconds of load, because the run also has to finish its
    // checks.
    ASSERT_TRUE(load.waitForFinished(240000));
    const QString said = QString::fromUtf8(load.readAll());
    EXPECT_EQ(load.exitCode(), 0) << said.toStdString();
    EXPECT_EQ(said.count(u"：成立"_s), 3) << said.toStdString();
    EXPECT_TRUE(said.contains(u"错误：无"_s)) << said.toStdString();

    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject figures = QJsonDocument::fromJson(file.readAll()).object();
    // Every step of the operators' cycle ran.
    for (const char* method :
         {"qeZEPLO_PLUS_CashAccount_List", "qeZEPLO_PLUS_CashAccount_is_no_same",
          "qeZEPLO_PLUS_CashAccount_changed_userid", "qeZEPLO_PLUS_CashAccount_Verify", "change"}) {
        SCOPED_TRACE(method);
        // A method missing from the report reads as 0 calls and fails here too.
        EXPECT_GT(figures[QString::fromLatin1(method)][u"calls"_s].toInt(), 0) << said.toStdString();
    }
    std::cout << said.toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    // The server is shut down after the last test and before the application object goes.
    PostgresTestServer::shutdown();
    return result;
}
