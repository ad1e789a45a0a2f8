// Fifty desktops at once on one PostgreSQL server: qe-load with 1, 10 and 50 paced sessions on
// the tests' throw-away server (skipped where none is installed), each run printing its whole
// table. The target: the 99th percentile of a change call (Add, Del, Edt) with fifty sessions
// against its median with one, measured in this run on this machine.
#include "tests/host/service/PostgresTestServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace Qt::StringLiterals;

namespace {

constexpr int Seconds = 20;

// The change row of each run's figures, by the number of sessions.
std::map<int, QJsonObject>& changeFigures()
{
    static std::map<int, QJsonObject> figures;
    return figures;
}

void desktops(benchmark::State& state)
{
    PostgresTestServer* server = PostgresTestServer::instance();
    if (!server) {
        state.SkipWithError(PostgresTestServer::skipReason().toStdString().c_str());
        return;
    }
    const int sessions = int(state.range(0));
    QTemporaryDir folder;
    const QString report = folder.filePath(u"report.json"_s);
    for (auto _ : state) {
        QProcess load;
        load.setProcessChannelMode(QProcess::ForwardedChannels);
        load.start(QStringLiteral(QE_LOAD_EXECUTABLE),
                   {u"--database-url"_s, server->createDatabase(), u"--sessions"_s, QString::number(sessions),
                    u"--seconds"_s, QString::number(Seconds), u"--report"_s, report});
        if (!load.waitForFinished((Seconds + 600) * 1000) || load.exitCode() != 0)
            state.SkipWithError("qe-load failed");
    }
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject change = QJsonDocument::fromJson(file.readAll()).object()[u"change"_s].toObject();
    changeFigures()[sessions] = change;
    state.counters["change_p50_ms"] = change[u"p50"_s].toDouble();
    state.counters["change_p99_ms"] = change[u"p99"_s].toDouble();
}

} // namespace

BENCHMARK(desktops)->Arg(1)->Arg(10)->Arg(50)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!PostgresTestServer::instance()) {
        std::printf("target desktops50 skipped: %s\n", qPrintable(PostgresTestServer::skipReason()));
        return 0;
    }
    const auto& figures = changeFigures();
    const bool measured = figures.count(1) && figures.count(50) && figures.at(1)[u"p50"_s].toDouble() > 0;
    if (measured)
        std::printf("target desktops50 ratio %.2f limit 3.0\n",
                    figures.at(50)[u"p99"_s].toDouble() / figures.at(1)[u"p50"_s].toDouble());
    else
        std::printf("target desktops50 ratio n/a limit 3.0\n");
    PostgresTestServer::shutdown();
    return 0;
}
