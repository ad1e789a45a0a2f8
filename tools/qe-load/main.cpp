// qe-load: N desktop sessions at once against one database, each a process of its own.
#include "DesktopSession.h"
#include "LatencyTable.h"
#include "LoadInvariants.h"
#include "LoadPlan.h"
#include "core/Exception.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTextStream>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// main() overwrites these members from the command line, so the defaults that take effect are the
// texts given to the parser; keep both in step.
struct LoadOptions {
    DatabaseLocation owner;
    int sessions = 8;
    int sessionsPerSet = 5;
    int accounts = 10000;
    int seconds = 20;
    int pauseMs = 100;
    QString reportFile;
};

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
// Kept apart from 1 so that a script can tell a wrong command line from a failed load; the value
// is EX_USAGE of the sysexits convention.
constexpr int ExitUsage = 64;

// A worker: one desktop session, its plan on the standard input, its report on the standard output.
int runWorker()
{
    // Unbuffered, so that reading the plan does not wait for more than its line.
    QFile in;
    in.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered);
    QTextStream out(stdout);
    const SessionPlan plan = SessionPlan::fromJson(QJsonDocument::fromJson(in.readLine()).object());
    // Both streams are handed over open: the parent waits for a first line on the output and then
    // sends "go" on the same pipe that carried the plan.
    const SessionReport report = runDesktopSession(plan, in, out);
    // Compact JSON keeps the report on one line, which matters because the parent parses just the
    // last line of the output.
    out << QString::fromUtf8(QJsonDocument(report.toJson()).toJson(QJsonDocument::Compact)) << Qt::endl;
    return report.failure.isEmpty() ? ExitOk : ExitFailed;
}

// The sessions, started together once each has logged in; their reports, in plan order.
std::vector<SessionReport> runSessions(const LoadDatabase& load, int seconds)
{
    // Held by pointer because a QProcess can be neither copied nor moved. The order follows
    // load.sessions, and the reports keep it, so one index fits both.
    std::vector<std::unique_ptr<QProcess>> workers;
    for (const SessionPlan& plan : load.sessions) {
        auto worker = std::make_unique<QProcess>();
        // Errors of a worker go straight to the parent's standard error and cannot mix with the
        // report read from its standard output.
        worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Starts this same executable again; --worker makes main() branch into runWorker().
        worker->start(QCoreApplication::applicationFilePath(), {u"--worker"_s});
        // The password goes through the pipe, never the command line.
        worker->write(QJsonDocument(plan.toJson()).toJson(QJsonDocument::Compact) + '\n');
        worker->waitForBytesWritten();
        workers.push_back(std::move(worker));
    }
    // A starting gate: a line is awaited from each worker before the first "go" is sent, so the
    // sessions begin together and not as each login happens to finish. The wait ends early when a
    // worker exits, and after 60 seconds without output. The line's content is not examined here;
    // a failure is taken from the report at the end.
    for (auto& worker : workers) {
        while (!worker->canReadLine() && worker->waitForReadyRead(60000)) {
        }
        worker->readLine(); // "ready" or "failed"
    }
    // Without an event loop a QProcess writes only while it is waited for.
    for (auto& worker : workers) {
        worker->write("go\n");
        worker->waitForBytesWritten();
    }
    std::vector<SessionReport> reports;
    for (auto& worker : workers) {
        worker->closeWriteChannel();
        // Allows the run time plus 120 seconds for finishing, so 140,000 ms for a 20 second run.
        // Workers are waited for in turn while the others keep running, so the limits overlap and
        // do not add up when sessions end together.
        if (!worker->waitForFinished((seconds + 120) * 1000))
            worker->kill();
        // Splitting an empty output still gives one empty item, so last() is valid for a worker
        // that wrote nothing. Earlier lines are ignored.
        const QList<QByteArray> lines = worker->readAllStandardOutput().trimmed().split('\n');
        SessionReport report = SessionReport::fromJson(QJsonDocument::fromJson(lines.last()).object());
        // A failure the worker named itself is kept. The general text is for a worker that crashed
        // or left no report, which would otherwise pass for a clean session.
        if (report.failure.isEmpty() &&
            (worker->exitStatus() != QProcess::NormalExit || lines.last().isEmpty()))
            report.failure = u"会话进程异常退出"_s;
        reports.push_back(std::move(report));
    }
    return reports;
}

// Every refusal and error the sessions met, by method and text; true when none was an error:
// a session that could not run, or a read refused.
bool printRefusals(const LoadDatabase& load, const std::vector<SessionReport>& reports, QTextStream& out)
{
    // Keyed by method and text together, so equal refusals from different sessions add up to one
    // line; errors stay separate and name the operator.
    std::map<QString, int> refusals;
    QStringList errors;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        if (!reports[i].failure.isEmpty())
            errors.append(u"%1：%2"_s.arg(load.sessions[i].operatorName, reports[i].failure));
        for (const auto& [method, texts] : reports[i].refusals) {
            // The suffix decides how a refusal counts. _Add, _Del, _Edt and _Verify are changes,
            // which the rules may refuse in normal running; a method with another ending is taken
            // as a read, and its refusal fails the run. A new changing method with a different
            // suffix has to be added here.
            const bool read = !method.endsWith(u"_Add"_s) && !method.endsWith(u"_Del"_s) &&
                              !method.endsWith(u"_Edt"_s) && !method.endsWith(u"_Verify"_s);
            for (const auto& [text, count] : texts) {
                if (read)
                    errors.append(u"%1（%2 次）%3：%4"_s.arg(load.sessions[i].operatorName)
                                      .arg(count)
                                      .arg(method, text));
                else
                    refusals[method + u"："_s + text] += count;
            }
        }
    }
    out << u"拒绝（规则所拒）："_s << (refusals.empty() ? u"无"_s : QString()) << Qt::endl;
    for (const auto& [text, count] : refusals)
        out << u"  %1 × %2"_s.arg(count, 6).arg(text) << Qt::endl;
    out << u"错误："_s << (errors.isEmpty() ? u"无"_s : QString()) << Qt::endl;
    for (const QString& error : errors)
        out << u"  "_s << error << Qt::endl;
    return errors.isEmpty();
}

// The order matters: the invariants are checked after the sessions have ended, because that check
// performs the final verification and so changes the sets. The run passes when no session met an
// error and each check holds.
int runLoad(const LoadOptions& options)
{
    QTextStream out(stdout);
    const LoadDatabase load = setUpLoad(options.owner, options.sessions, options.sessionsPerSet,
                                        options.accounts, options.seconds, options.pauseMs);
    out << u"qe-load：%1 个会话，%2 个账套（每个 %3 个科目），%4 秒，%5"_s.arg(options.sessions)
               .arg(load.sets)
               .arg(options.accounts)
               .arg(options.seconds)
               .arg(options.pauseMs > 0 ? u"每次操作后停 %1 毫秒"_s.arg(options.pauseMs) : u"不停顿"_s)
        << Qt::endl;
    const std::vector<SessionReport> reports = runSessions(load, options.seconds);
    const std::vector<MethodFigures> figures = methodFigures(reports, options.seconds);
    printLatencyTable(figures, out);
    const bool noErrors = printRefusals(load, reports, out);

    // Totals over the sessions' own counts, handed to the invariant check to be compared with the
    // rows of the audit.
    int accepted = 0;
    int refused = 0;
    for (const SessionReport& report : reports) {
        accepted += report.acceptedAudited;
        refused += report.refusedAudited;
    }
    bool holds = noErrors;
    out << u"不变式："_s << Qt::endl;
    for (const InvariantCheck& check : checkLoadInvariants(load, options.owner, accepted, refused)) {
        out << u"  %1：%2"_s.arg(check.name, check.holds ? u"成立"_s : u"不成立"_s)
            << (check.detail.isEmpty() ? QString() : u"（%1）"_s.arg(check.detail)) << Qt::endl;
        // Keeps an earlier failure while the loop goes on, so the remaining checks are still
        // printed.
        holds = holds && check.holds;
    }
    if (!options.reportFile.isEmpty()) {
        QFile file(options.reportFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(QJsonDocument(figuresJson(figures)).toJson()) < 0)
            out << u"无法写入报告文件 %1"_s.arg(options.reportFile) << Qt::endl;
    }
    return holds ? ExitOk : ExitFailed;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"qe-load"_s);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"多个桌面会话同时使用一个数据库：每个会话一个进程，以自己的操作员运行业务服务。\n"
        "先以表的所有者建立账套和操作员，最后检查不变式。退出码：0 不变式成立且无错误，1 否则，64 命令行有误。"_s);
    parser.addHelpOption();
    const QCommandLineOption database(
        u"database-url"_s, u"数据库，以表的所有者连接：postgresql://OWNER@HOST:PORT/DB（或 SQLite 文件）"_s,
        u"URL"_s);
    // Defaults are given as text because the parser returns them as if they had been typed; they
    // pass through the same number conversion below.
    const QCommandLineOption sessions(u"sessions"_s, u"会话数（缺省 8）"_s, u"N"_s, u"8"_s);
    const QCommandLineOption perSet(u"sessions-per-set"_s, u"每个账套的会话数（缺省 5，半数复核）"_s, u"K"_s,
                                    u"5"_s);
    const QCommandLineOption accounts(u"accounts"_s, u"每个账套的科目数（缺省 10000）"_s, u"N"_s, u"10000"_s);
    const QCommandLineOption seconds(u"seconds"_s, u"运行秒数（缺省 20）"_s, u"S"_s, u"20"_s);
    const QCommandLineOption noPause(u"no-pause"_s,
                                     u"操作之间不停顿（缺省停 100 毫秒），以测服务器的吞吐量"_s);
    const QCommandLineOption report(u"report"_s, u"把各业务方法的数字写入 JSON 文件"_s, u"FILE"_s);
    QCommandLineOption worker(u"worker"_s, u"（内部）一个会话"_s);
    worker.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({database, sessions, perSet, accounts, seconds, noPause, report, worker});
    parser.process(app);
    // Tested before the other options, since a worker is started with --worker alone and would
    // fail the check for --database-url.
    if (parser.isSet(worker))
        return runWorker();

    LoadOptions options;
    // One flag per number: toInt() returns 0 and clears the flag for text that is no integer, and
    // the flags are tested together below. The range test then refuses zero and negative numbers,
    // which protects the division by sessionsPerSet in setUpLoad().
    bool ok[4] = {};
    options.sessions = parser.value(sessions).toInt(&ok[0]);
    options.sessionsPerSet = parser.value(perSet).toInt(&ok[1]);
    options.accounts = parser.value(accounts).toInt(&ok[2]);
    options.seconds = parser.value(seconds).toInt(&ok[3]);
    options.pauseMs = parser.isSet(noPause) ? 0 : 100;
    options.reportFile = parser.value(report);
    QTextStream err(stderr);
    if (!parser.isSet(database) || !std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) ||
        options.sessions < 1 || options.sessionsPerSet < 1 || options.accounts < 1 || options.seconds < 1) {
        err << u"qe-load：须给出 --database-url，数目须为正整数"_s << Qt::endl << parser.helpText();
        return ExitUsage;
    }
    options.owner = DatabaseLocation::fromText(parser.value(database));
    // An Exception raised during the load, for instance while setting up or checking, ends here as
    // a message on standard error and exit code 1.
    try {
        return runLoad(options);
    } catch (const Exception& error) {
        err << u"qe-load："_s << error.message() << Qt::endl;
        return ExitFailed;
    }
}
