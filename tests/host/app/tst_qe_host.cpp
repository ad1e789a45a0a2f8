// qe-host run as a process, the way the README's run command and scripts start it.
#include "VncViewer.h"
#include "app/HostDatabase.h"
#include "app/SharedSettingsPublication.h"
#include "service/AccountSets.h"
#include "service/Database.h"
#include "service/DemoDatabase.h"
#include "service/Operators.h"
#include "service/Transaction.h"
#include "tests/support/ScreenshotChecks.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString HostExecutable = QStringLiteral(QE_HOST_EXECUTABLE);
const QString AdminExecutable = QStringLiteral(QE_ADMIN_EXECUTABLE);
// The fake modules differ in the entry points they export: the list module has the frame alone,
// the full one the frame and the main window, and the last one lacks the frame's entry point. Each
// writes what it saw to the file named in QE_FAKE_MODULE_REPORT.
const QString FakeListModule = QStringLiteral(QE_FAKE_MODULE_LIST_DIR);
const QString FakeFullModule = QStringLiteral(QE_FAKE_MODULE_FULL_DIR);
const QString FakeModuleWithoutEntries = QStringLiteral(QE_FAKE_MODULE_NONE_DIR);
// The offscreen platform's screen of the README's screenshot example: 1400 x 900 pixels.
const QString ScreenConfig = QStringLiteral(QE_OFFSCREEN_SCREEN_CONFIG);

struct HostResult {
    // Stays -1 when the program did not start, crashed or was killed after the timeout, so it
    // differs from each code the programs return themselves.
    int exitCode = -1;
    QString out;
    QString err;
    qint64 pid = 0;
    QStringList report; // what a fake module saw
};

// A missing file reads as empty text. Also used for files in /proc, which report a size of 0;
// readAll reads on to their end all the same.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A folder of its own for each test: the databases, the report of the fake module, screenshots,
// and a copy of qe-host whose settings file beside it the test controls.
// A running child of a process: its id and its options, each with the argument after it
// ("-display" -> ":1").
struct ChildProcess {
    qint64 pid = 0;
    QHash<QString, QString> options;
};

// The child of the parent whose program has that name; none (pid 0) when it has no such child.
ChildProcess childProcess(qint64 parent, const QString& program)
{
    // Entries that are no processes are sorted out below: without a readable stat file the text is
    // empty, the split gives a single empty field, and the check for two fields skips the entry.
    // The same happens to a process that ends during the loop.
    for (const QString& entry : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The program name in parentheses may itself hold spaces and parentheses, so the split
        // starts behind the last one. "812 (Xvfb) S 640 ..." gives the fields "S", "640" and so
        // on, with the parent's id at index 1.
        const QString stat = readText(u"/proc/%1/stat"_s.arg(entry));
        // pid (comm) state ppid ...
        const QStringList fields = stat.mid(stat.lastIndexOf(u')') + 2).split(u' ');
        if (fields.size() < 2 || fields[1].toLongLong() != parent)
            continue;
        QFile file(u"/proc/%1/cmdline"_s.arg(entry));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The arguments are separated by NUL bytes with one more at the end, so the last element
        // of the list is empty.
        const QList<QByteArray> arguments = file.readAll().split('\0');
        // The slash makes the whole file name count: "/usr/bin/Xvfb" matches "Xvfb", while a name
        // that merely ends in it does not. A process whose first argument has no path is not
        // found.
        if (arguments.isEmpty() || !arguments.front().endsWith(QByteArray('/' + program.toUtf8())))
            continue;
        ChildProcess child{entry.toLongLong(), {}};
        // Pairs each argument with its successor, without knowing which ones are options. From
        // "-display :1 -shared" come "-display" -> ":1" and also ":1" -> "-shared", so look up
        // option names only. A repeated option keeps its last value.
        for (qsizetype i = 1; i + 1 < arguments.size(); ++i)
            child.options.insert(QString::fromUtf8(arguments[i]), QString::fromUtf8(arguments[i + 1]));
        return child;
    }
    return {};
}

// Whom a child process runs as, when not as the test itself.
struct Runner {
    uid_t uid;
    gid_t gid;
};

// Permission bits bind every user but root: a test running as root has qe-host run as nobody to
// meet them (none when the system has no such user).
std::optional<Runner> unprivilegedRunner()
{
    // None here means that no change of user is needed, whereas none for root means that there is
    // no user to change to. Callers tell the two apart by checking geteuid() themselves.
    if (::geteuid() != 0)
        return std::nullopt;
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? std::optional<Runner>(Runner{nobody->pw_uid, nobody->pw_gid}) : std::nullopt;
}

QStringList folderEntries(const QString& folder)
{
    // Hidden and system entries are listed too, so that leftovers such as dot files or sockets
    // show up. The default order is by name, which makes two listings comparable.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// How many pixel rows (horizontal) or columns (vertical) of the image hold a run of at least
// minimumLength pixels of exactly the grid's line colour: the grid lines drawn whole.
int gridLines(const QImage& image, Qt::Orientation orientation, int minimumLength)
{
    // The match is exact: a line blended with its background has other colour values and ends the
    // run.
    const QRgb lineColour = qRgb(0xC0, 0xC0, 0xC0);
    const bool rows = orientation == Qt::Horizontal;
    // For an image of 1400 x 900, horizontal lines are sought in 900 rows of 1400 pixels each,
    // vertical ones in 1400 columns of 900.
    const int lines = rows ? image.height() : image.width();
    const int length = rows ? image.width() : image.height();
    int count = 0;
    for (int line = 0; line < lines; ++line) {
        int run = 0;
        int longest = 0;
        for (int along = 0; along < length; ++along) {
            const QRgb pixel = rows ? image.pixel(along, line) : image.pixel(line, along);
            // Another colour sets the run back to zero, so the length is that of one unbroken
            // piece, not the sum of the matching pixels in the row.
            run = pixel == lineColour ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        // Counts rows or columns of pixels, so a line two pixels thick counts twice.
        count += longest >= minimumLength ? 1 : 0;
    }
    return count;
}

// Gives each test a temporary folder and runs the programs against it. environment() points the
// settings and the fake module's report into that folder, demoDatabase() and hostCopy() fill it,
// and run() starts a program, waits for its end and collects the exit code, the output and the
// report. Tests that must look at a host while it runs use a QProcess of their own with
// environment().
class QeHostProcess : public testing::Test {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }

    QProcessEnvironment environment() const
    {
        // Starts from the test's own environment. insert replaces a value of the same name, so a
        // platform or configuration folder set outside does not reach the runs.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen:configfile="_s + screenConfig());
        environment.insert(u"QE_FAKE_MODULE_REPORT"_s, path(u"report.txt"_s));
        // The operator's settings file goes into the test's folder.
        environment.insert(u"XDG_CONFIG_HOME"_s, path(u"config"_s));
        // The copy beside its own settings file finds the libraries where the original sits.
        environment.insert(u"LD_LIBRARY_PATH"_s, QFileInfo(HostExecutable).path());
        return environment;
    }

    // A copy in the test's folder, which the runs as another user can read.
    QString screenConfig() const
    {
        const QString file = path(u"screen.json"_s);
        // Asked for with each environment(), so the copy is made the first time only; QFile::copy
        // does not overwrite an existing file and would report a failure.
        if (!QFileInfo::exists(file)) {
            EXPECT_TRUE(QFile::copy(ScreenConfig, file)) << qPrintable(ScreenConfig);
            QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ReadOther);
        }
        return file;
    }

    // feeder: a program whose output is the standard input, started with the run and ended after it.
    HostResult run(const QStringList& arguments, const QString& program = HostExecutable,
                   const QProcessEnvironment& extra = {}, std::optional<Runner> asUser = std::nullopt,
                   const QStringList& feeder = {})
    {
        QProcess process;
        QProcess feeding;
        if (!feeder.isEmpty()) {
            // Has to be set before either process is started, because start() is what connects the
            // pipe.
            feeding.setStandardOutputProcess(&process);
            feeding.start(feeder.front(), feeder.mid(1));
        }
        QProcessEnvironment env = environment();
        // Overrides values of environment(). An empty value leaves the variable set but empty; a
        // variable cannot be removed this way.
        for (const QString& name : extra.keys())
            env.insert(name, extra.value(name));
        process.setProcessEnvironment(env);
        if (asUser) {
            // Runs in the child between fork and exec, where only simple system calls are allowed;
            // therefore it leaves through _exit, without destructors or exit handlers.
            process.setChildProcessModifier([runner = *asUser] {
                // The order matters: once setuid has given up root, the process may no longer
                // change its groups. If a step fails, the child ends here rather than run the
                // program with root's rights.
                if (::setgroups(0, nullptr) != 0 || ::setgid(runner.gid) != 0 || ::setuid(runner.uid) != 0)
                    ::_exit(126);
            });
        }
        // Without this, a run that does not load the module would show the report of the run
        // before it.
        QFile::remove(path(u"report.txt"_s));
        HostResult result;
        process.start(program, arguments);
        if (!process.waitForStarted())
            return result;
        // Taken while the process runs, because processId() gives 0 once it has ended. blockExists
        // needs the id afterwards.
        result.pid = process.processId();
        constexpr int timeoutMs = 60000;
        if (!process.waitForFinished(timeoutMs)) {
            // A killed process counts as CrashExit, so a run that hangs ends with exit code -1 and
            // whatever output it had written.
            process.kill();
            process.waitForFinished();
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        // Skipping empty parts drops the piece behind the last line end, and makes a missing
        // report an empty list.
        result.report = readText(path(u"report.txt"_s)).split(u'\n', Qt::SkipEmptyParts);
        // An endless feeder may have ended by itself when the pipe broke. One that still runs is
        // killed and waited for, so that no process outlives the test.
        if (feeding.state() != QProcess::NotRunning) {
            feeding.kill();
            feeding.waitForFinished();
        }
        return result;
    }

    // A demo database made in-process, with cheap password hashes; qe-host --demo then opens it
    // and logs in from its credentials file.
    QString demoDatabase()
    {
        const QString file = path(u"demo.sqlite"_s);
        // Later calls in the same test return the same file, with the changes made to it since.
        if (!QFileInfo::exists(file)) {
            // The connection closes at the end of this block, before a program under test opens
            // the file.
            Database db(DatabaseLocation::sqliteFile(file));
            fillDemoDatabase(db, demoCredentialsPath(file), 1000);
        }
        return file;
    }

    // The verification of the account sets hangs on this value: the frame's context shows
    // Verify="1" after "2" and Verify="0" after "3". It is committed, and the connection closed,
    // before the next run starts.
    void setVerificationParameter(const QString& database, const QString& value)
    {
        Database db(DatabaseLocation::sqliteFile(database));
        Transaction transaction(db, Transaction::Kind::Write);
        setSystemParameter(db, 0, u"JCSZ_YHTCBKMSZSFFH"_s, value);
        transaction.commit();
    }

    // Returns the path of a new file holding the password, ready for --password-file, not the
    // password itself. An unknown name fails the test but does not stop it, and gives an empty
    // path.
    QString demoPasswordOf(const QString& database, const QString& name)
    {
        for (const QString& line : readText(demoCredentialsPath(database)).split(u'\n')) {
            const QStringList fields = line.split(u'\t');
            // A line of the credentials file has three fields with tabs between them, the name
            // first and the password last. Lines of another shape are skipped.
            if (fields.size() == 3 && fields[0] == name) {
                const QString file = path(name + u".pw"_s);
                QFile out(file);
                EXPECT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(fields[2].toUtf8() + '\n');
                return file;
            }
        }
        ADD_FAILURE() << "no demo operator " << name.toStdString();
        return {};
    }

    // qe-host copied into the test's folder, with a settings file of the test's own.
    QString hostCopy(const QByteArray& settings)
    {
        // The program is copied once for each test, while its settings file is written anew at
        // every call.
        const QString copy = path(u"qe-host"_s);
        if (!QFileInfo::exists(copy)) {
            EXPECT_TRUE(QFile::copy(HostExecutable, copy));
            QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The host looks for its settings at its own path with ".ini" added, so the copy reads
        // this file and not the one beside the original.
        QFile ini(copy + u".ini"_s);
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(settings);
        return copy;
    }

    static bool blockExists(qint64 pid)
    {
        // The host publishes under its process id, so the id alone gives the block's name. The
        // block opened here is let go again at once.
        return SharedMemoryBlock::open(sharedSettingsBlockName(static_cast<std::int32_t>(pid))).has_value();
    }

    QTemporaryDir folder;
};

TEST_F(QeHostProcess, TheRealModuleOnANewDemoDatabaseGivesAScreenshotWithThePendingEditsInBlue)
{
    const QString database = path(u"new.sqlite"_s);
    const QString shot = path(u"shot.png"_s);
    // As a new user runs it: no platform chosen, so the host renders offscreen on its own screen.
    QProcessEnvironment noPlatform;
    // Replaces the offscreen setting of environment() with an empty one, which the host has to
    // treat as no choice made.
    noPlatform.insert(u"QT_QPA_PLATFORM"_s, QString());
    const HostResult result =
        run({u"--demo"_s, u"--database"_s, database, u"--screenshot"_s, shot}, HostExecutable, noPlatform);
    // Exit code 2 means that the module could not be loaded, as when the real library has not been
    // built. The test is skipped then instead of failing.
    if (result.exitCode == 2)
        GTEST_SKIP() << "the module library is not ready yet: " << result.err.toStdString();
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    const QString fault = demoScreenshotFault(QImage(shot));
    EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    // Where the generated passwords went, and that only the owner may read them.
    const QString credentials = demoCredentialsPath(database);
    EXPECT_TRUE(result.out.contains(credentials)) << result.out.toStdString();
    // Masks out everything but the two read bits, so the comparison with no permissions fails as
    // soon as one of them is set.
    EXPECT_EQ(QFile(credentials).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // The id belongs to a process that has ended; the block has to be gone after an ordinary end
    // too.
    EXPECT_FALSE(blockExists(result.pid));
    EXPECT_TRUE(QFileInfo::exists(path(u"config/qe-host/user.ini"_s))) << "the operator's settings file";
}

// The screenshot shows the window as the operator sees it once the application has gone idle and
// updated its actions: for the checker, with the maker's edits of the demo pending, "复核" and
// "拒绝复核" enabled and the warning shown.
TEST_F(QeHostProcess, TheScreenshotShowsTheActionsAndTheWarningAsTheOperatorSeesThem)
{
    const QString database = demoDatabase();
    const QString shot = path(u"checker.png"_s);
    // Logs in by name and password file instead of --demo, since the maker's pending edits are to
    // be seen as the checker sees them.
    const HostResult result = run({u"--database"_s, database, u"--user"_s, u"checker"_s, u"--password-file"_s,
                                   demoPasswordOf(database, u"checker"_s), u"--screenshot"_s, shot});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    // The toolbar's first two buttons, 59 by 54 pixels: an enabled one draws its picture and
    // caption dark, a disabled one greyed.
    auto dark = [](const QColor& c) { return qGray(c.rgb()) < 80; };
    // The buttons stand side by side, at x from 0 to 58 and from 59 to 117. The count is a lower
    // bound for picture and caption together, not an exact number.
    EXPECT_GT(pixelsIn(image, QRect(0, 0, 59, 54), dark), 30) << "复核";
    EXPECT_GT(pixelsIn(image, QRect(59, 0, 59, 54), dark), 30) << "拒绝复核";
    // The red warning right of the account-set selector, in the strip below the toolbar.
    auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    EXPECT_GT(pixelsIn(image, QRect(260, 56, 600, 42), red), 50);
}

TEST_F(QeHostProcess, TheFrameGetsTheSelectorsContextAndTheBlockHoldsTheIniColours)
{
    const QString database = demoDatabase();
    // The fake module reports the colours as numbers from the block, with red in the low byte:
    // #102030 comes back as 302010 and #a0b0c0 as c0b0a0.
    const QString host = hostCopy("[Grid]\nBackColor=#102030\nEvenRowColor=#405060\nSelectedColor=#708090\n"
                                  "PendingFontColor=#a0b0c0\n");
    struct Case {
        const char* name;
        QString parameter;
        QStringList login;
        QString context;
    };
    // Both operators start on account set 101. The maker's right is 1; the checker's 12 is the sum
    // of 4 and 8.
    const Case cases[] = {
        {"maker, verification in force",
         u"2"_s,
         {u"--demo"_s},
         uR"(context 1 <param FundID="101" iGrant="1" Verify="1"/>)"_s},
        {"checker, verification off",
         u"3"_s,
         {u"--user"_s, u"checker"_s, u"--password-file"_s, demoPasswordOf(database, u"checker"_s)},
         uR"(context 1 <param FundID="101" iGrant="12" Verify="0"/>)"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setVerificationParameter(database, c.parameter);
        const QString shot = path(u"shot.png"_s);
        // Both cases use the same file name, so the picture of the first would otherwise pass for
        // one of the second.
        QFile::remove(shot);
        const HostResult result = run(c.login + QStringList{u"--database"_s, database, u"--module-dir"_s,
                                                            FakeListModule, u"--screenshot"_s, shot},
                                      host);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        // Published before the module was loaded, with the colours of the settings file.
        EXPECT_EQ(result.report,
                  QStringList({u"loaded 302010 605040 908070 c0b0a0"_s, u"frame"_s, c.context}));
        EXPECT_FALSE(QImage(shot).isNull());
        EXPECT_FALSE(blockExists(result.pid));
    }
}

TEST_F(QeHostProcess, WhileRunningTheBlockIsPublishedAndAStopSignalStillRemovesIt)
{
    const QString database = demoDatabase();
    // Not started through run(), which returns only after the process has ended.
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(HostExecutable, {u"--demo"_s, u"--database"_s, database, u"--module-dir"_s, FakeListModule,
                                   u"--non-interactive"_s});
    ASSERT_TRUE(process.waitForStarted());
    const qint64 pid = process.processId();
    // Running once the frame has asked for its context.
    const QDeadlineTimer deadline(60000);
    // The loop ends with the context line, with the deadline or with the end of the process.
    // waitForFinished(50) serves as the pause between two looks and returns early when the host
    // stops.
    while (!readText(path(u"report.txt"_s)).contains(u"context"_s) && !deadline.hasExpired() &&
           process.state() == QProcess::Running)
        process.waitForFinished(50);
    ASSERT_EQ(process.state(), QProcess::Running) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(blockExists(pid));

    // Sends SIGTERM on Unix. A process that the signal itself ends counts as CrashExit, so
    // NormalExit with code 0 shows that the host caught it and shut down in order.
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(blockExists(pid));
}

TEST_F(QeHostProcess, TheModulesMainWindowIsOpenedUnlessEmbedIsAsked)
{
    const QString database = demoDatabase();
    struct Case {
        const char* name;
        QString module;
        QStringList extra;
        // The report's second line, which names the entry point the host called; the first line
        // comes from the loading of the module. In the second case --embed wins although the main
        // window is exported.
        QString opened;
    };
    const Case cases[] = {
        {"main window exported", FakeFullModule, {}, u"main-window"_s},
        {"main window exported, embed asked", FakeFullModule, {u"--embed"_s}, u"frame"_s},
        {"frame only", FakeListModule, {}, u"frame"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostResult result = run(QStringList{u"--demo"_s, u"--database"_s, database, u"--module-dir"_s,
                                                  c.module, u"--screenshot"_s, path(u"shot.png"_s)} +
                                      c.extra);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        // Fatal, because the next line reads index 1.
        ASSERT_GE(result.report.size(), 2);
        EXPECT_EQ(result.report[1], c.opened);
    }
}

TEST_F(QeHostProcess, AnAccountSetAskedForIsPostedToTheShownWindowAndClosingItEndsTheHost)
{
    const QString database = demoDatabase();
    // No screenshot: the host runs until the fake window closes itself on the message.
    const HostResult result = run({u"--demo"_s, u"--database"_s, database, u"--module-dir"_s, FakeFullModule,
                                   u"--non-interactive"_s, u"--account-set"_s, u"102"_s});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // mid(1) leaves out the line of the load with its colours. The last number of the message is
    // the account set asked for.
    EXPECT_EQ(result.report.mid(1), QStringList({u"main-window"_s, u"message 1594 9999 102"_s}));

    // "10x" is not a number. It ends with 64, the code an unknown option gives too, and the
    // message names the option.
    const HostResult wrong = run({u"--demo"_s, u"--database"_s, database, u"--account-set"_s, u"10x"_s});
    EXPECT_EQ(wrong.exitCode, 64);
    EXPECT_TRUE(wrong.err.contains(u"--account-set"_s)) << wrong.err.toStdString();
}

TEST_F(QeHostProcess, AnAccountSetWithoutARightIsNamedAndTheFirstAllowedOneOpens)
{
    const QString database = demoDatabase();
    {
        Database db(DatabaseLocation::sqliteFile(database));
        Transaction transaction(db, Transaction::Kind::Write);
        addOperator(db, u"outsider"_s, u"outsider-pw"_s, 1000);
        // The outsider may see set 103 alone, with right 1, and the operator added next gets no
        // set at all. Neither may open 102, which every case asks for.
        grantRights(db, u"outsider"_s, 103, 1);
        addOperator(db, u"nobody"_s, u"nobody-pw"_s, 1000);
        transaction.commit();
    }
    for (const QString& name : {u"outsider"_s, u"nobody"_s}) {
        QFile file(path(name + u".pw"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Must match the passwords given to addOperator above: "outsider" becomes "outsider-pw".
        file.write(name.toUtf8() + "-pw\n");
    }
    const QString third = u"103_沪深300指数增强型证券投资基金"_s;
    struct Case {
        const char* name;
        QString user;
        QString module;
        QString said;
        int exitCode;
        QStringList report; // after the line of the load
    };
    const Case cases[] = {
        {"the module's main window",
         u"outsider"_s,
         FakeFullModule,
         u"您没有账套 102 的权限，已打开账套 %1"_s.arg(third),
         0,
         {u"main-window"_s}},
        {"the host's window around the frame",
         u"outsider"_s,
         FakeListModule,
         u"您没有账套 102 的权限，已打开账套 %1"_s.arg(third),
         0,
         {u"frame"_s, uR"(context 1 <param FundID="103" iGrant="1" Verify="1"/>)"_s}},
        // An operator who may see no set has nothing to work on: the host stops before the module.
        {"no set at all", u"nobody"_s, FakeListModule, u"操作员 nobody 在数据库文件"_s, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostResult result = run({u"--database"_s, database, u"--user"_s, c.user, u"--password-file"_s,
                                       path(c.user + u".pw"_s), u"--module-dir"_s, c.module,
                                       u"--account-set"_s, u"102"_s, u"--screenshot"_s, path(u"shot.png"_s)});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.said)) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(u"[头寸表科目设置] "_s)) << "said in a message box too";
        // mid(1) of an empty report is empty as well, so the case that stops before the module
        // needs no branch of its own.
        EXPECT_EQ(result.report.mid(1), c.report);
    }
}

TEST_F(QeHostProcess, WithoutADisplayTheWindowIsServedOnlyToAViewerWithTheOneTimePassword)
{
    const QString database = demoDatabase();
    QProcessEnvironment headless = environment();
    // The variables have to be missing, not empty. run() can only set values, so this test edits
    // the environment and starts the process itself.
    for (const QString& name : {u"QT_QPA_PLATFORM"_s, u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"XAUTHORITY"_s})
        headless.remove(name);
    QProcess process;
    process.setProcessEnvironment(headless);
    process.start(HostExecutable, {u"--demo"_s, u"--database"_s, database, u"--module-dir"_s, FakeFullModule,
                                   u"--non-interactive"_s});
    ASSERT_TRUE(process.waitForStarted());
    QString said;
    const QDeadlineTimer deadline(60000);
    // Ends at the first complete line, so the address, the password file and the reason must all
    // have arrived by then.
    while (!said.contains(u'\n') && !deadline.hasExpired() && process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        said += QString::fromUtf8(process.readAllStandardError());
    }
    const QRegularExpressionMatch served =
        QRegularExpression(u"VNC 提供于 127\\.0\\.0\\.1:(\\d+)，一次性密码在 (\\S+)（仅所有者可读）"_s)
            .match(said);
    // Fatal, since the port and the password file used from here on come from this match.
    ASSERT_TRUE(served.hasMatch()) << said.toStdString();
    EXPECT_TRUE(said.contains(u"没有图形显示"_s)) << said.toStdString();
    const auto port = static_cast<quint16>(served.captured(1).toUInt());
    const QString passwordFile = served.captured(2);
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFile(passwordFile).permissions() & others, QFile::Permissions()) << "for its owner alone";
    const QByteArray password = readText(passwordFile).trimmed().toUtf8();
    // VNC authentication uses no more than the first eight characters of a password, so a longer
    // one would add nothing.
    EXPECT_EQ(password.size(), 8);

    {
        // The calls follow the order of the handshake: greeting, security types, then the
        // password. The scope closes this connection before the next viewer comes.
        VncViewer viewer("127.0.0.1", port);
        EXPECT_TRUE(viewer.greeting().startsWith("RFB ")) << "a VNC server greets";
        // Compares the whole list, so a further type offered beside VNC authentication would fail
        // as well.
        EXPECT_EQ(viewer.securityTypes(), QByteArray(1, '\x02')) << "VNC authentication, and never none";
        ASSERT_TRUE(viewer.authenticate(password));
        EXPECT_EQ(viewer.desktop(), u"1280x800 qe-host"_s);
    }
    {
        VncViewer guesser("127.0.0.1", port);
        // The results are not looked at, but the steps are needed: the server takes a password
        // only after its greeting and its security types.
        guesser.greeting();
        guesser.securityTypes();
        EXPECT_FALSE(guesser.authenticate("guessed!"));
    }
    // Another address of the loopback range would reach a server listening on every address.
    EXPECT_EQ(VncViewer("127.0.0.2", port).greeting(), QByteArray());
    // Nobody goes round the password to the X server behind it, which wants the run's cookie.
    const ChildProcess vncServer = childProcess(process.processId(), u"x11vnc"_s);
    // Both servers are looked up while the host runs; after its end /proc would no longer lead
    // from the parent to them.
    const ChildProcess xServer = childProcess(process.processId(), u"Xvfb"_s);
    const QString display = vncServer.options.value(u"-display"_s);
    // Also fails when x11vnc was not found, because the options are empty then.
    ASSERT_TRUE(display.startsWith(u':')) << display.toStdString();
    // In the X11 connection setup a first byte of 0 means refused and 1 means accepted.
    EXPECT_EQ(xServerAnswerWithoutCookie(display), 0);

    process.terminate();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(passwordFile)) << "the password was for this run";
    for (const qint64 server : {vncServer.pid, xServer.pid}) {
        // An id of 0 stands for a server that was not found. Without this check the next one would
        // pass for it, as there is no /proc/0.
        EXPECT_GT(server, 0);
        EXPECT_FALSE(QFileInfo::exists(u"/proc/%1"_s.arg(server))) << "the servers ended with the host";
    }
}

TEST_F(QeHostProcess, AMissingModuleOrEntryPointIsSaidAndExitsWithTwo)
{
    const QString database = demoDatabase();
    // A folder of its own rather than the fixture's, so that it holds nothing at all.
    QTemporaryDir empty;
    struct Case {
        const char* name;
        QString module;
        QString said;
    };
    const Case cases[] = {
        {"no library in the folder", empty.path(), u"找不到模块库 %1/libqeZEPLO_PLUS.so"_s.arg(empty.path())},
        {"no frame entry point", FakeModuleWithoutEntries, u"SHOW_ZEPLO_PLUS_LIST"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a screenshot, so only the non-interactive answers keep the box from waiting.
        const HostResult result = run(
            {u"--demo"_s, u"--database"_s, database, u"--module-dir"_s, c.module, u"--non-interactive"_s});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains(c.said)) << result.err.toStdString();
        // The message box showed the same text.
        EXPECT_TRUE(result.err.contains(u"[头寸表科目设置] "_s)) << result.err.toStdString();
        // The block is published before the module is loaded, so a failed load has to remove it
        // too.
        EXPECT_FALSE(blockExists(result.pid));
    }
}

TEST_F(QeHostProcess, ExitCodesOfLoginAndCommandLine)
{
    const QString database = demoDatabase();
    const QString wrongPassword = path(u"wrong.pw"_s);
    QFile file(wrongPassword);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not-the-password\n");
    // The QFile lives until the end of the test, so it is closed by hand; otherwise the password
    // might still sit in its buffer when the host reads the file.
    file.close();
    struct Case {
        const char* name;
        QStringList arguments;
        // 0 for help, 1 for a login that failed or was cancelled, 64 for a command line that
        // cannot be understood.
        int exitCode;
        QString said; // on stdout for help, on stderr otherwise
    };
    const Case cases[] = {
        {"wrong password",
         {u"--database"_s, database, u"--user"_s, u"maker"_s, u"--password-file"_s, wrongPassword},
         1,
         u"登录失败"_s},
        {"no login without an operator", {u"--database"_s, database}, 1, u"登录已取消"_s},
        {"help", {u"--help"_s}, 0, u"--database-url"_s},
        {"wrong command line", {u"--bogus"_s}, 64, u"bogus"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case names the fake module, so that loading it would leave a line in the report.
        // With --non-interactive the login without an operator counts as cancelled instead of
        // waiting for input.
        const HostResult result =
            run(c.arguments + QStringList{u"--module-dir"_s, FakeListModule, u"--non-interactive"_s});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        EXPECT_TRUE((c.exitCode == 0 ? result.out : result.err).contains(c.said))
            << result.out.toStdString() << result.err.toStdString();
        EXPECT_TRUE(result.report.isEmpty()); // the module was never loaded
    }
}

TEST_F(QeHostProcess, APasswordFileThatNeverEndsIsRefusedAtOnceByBothPrograms)
{
    const QString database = demoDatabase();
    const QString huge = path(u"huge.pw"_s);
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(1) << 30)); // a gigabyte of holes, without a line end
    }
    // Goes to run() as the feeder, which connects its output to the program's standard input.
    // qe-host reads it as /dev/stdin, qe-admin as "-".
    const QStringList endlessPipe = {u"cat"_s, u"/dev/zero"_s};
    struct Case {
        const char* name;
        QString program;
        QString passwordFile;
        QStringList feeder;
        QString said;
    };
    // The texts differ because the limits do: qe-host applies the 4096 bytes to the whole file,
    // qe-admin to its first line. None of the inputs has a line end, so both limits are met.
    const Case cases[] = {
        {"qe-host, /dev/zero", HostExecutable, u"/dev/zero"_s, {}, u"密码文件 /dev/zero 超过 4096 字节"_s},
        {"qe-host, a huge file", HostExecutable, huge, {}, u"密码文件 %1 超过 4096 字节"_s.arg(huge)},
        {"qe-host, an endless pipe", HostExecutable, u"/dev/stdin"_s, endlessPipe,
         u"密码文件 /dev/stdin 超过 4096 字节"_s},
        {"qe-admin, /dev/zero",
         AdminExecutable,
         u"/dev/zero"_s,
         {},
         u"密码文件 /dev/zero 的第一行超过 4096 字节"_s},
        {"qe-admin, a huge file",
         AdminExecutable,
         huge,
         {},
         u"密码文件 %1 的第一行超过 4096 字节"_s.arg(huge)},
        {"qe-admin, an endless pipe", AdminExecutable, u"-"_s, endlessPipe,
         u"标准输入的第一行超过 4096 字节"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // qe-host uses the password to log in, qe-admin to set a new one, hence two sets of
        // arguments around the same password file.
        const QStringList arguments =
            c.program == HostExecutable
                ? QStringList{u"--database"_s,       database,       u"--user"_s,       u"maker"_s,
                              u"--password-file"_s,  c.passwordFile, u"--module-dir"_s, FakeListModule,
                              u"--non-interactive"_s}
                : QStringList{u"--database"_s,      database,      u"set-password"_s, u"maker"_s,
                              u"--password-file"_s, c.passwordFile};
        const HostResult result = run(arguments, c.program, {}, std::nullopt, c.feeder);
        // A program that went on reading would run into the timeout of run() and give -1 instead
        // of 1.
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.said)) << result.err.toStdString();
        EXPECT_TRUE(result.report.isEmpty()); // nobody logged in, the module was never loaded
    }
}

TEST_F(QeHostProcess, AtOneAndAHalfTimesTheScaleTheMainWindowFitsTheScreenWithItsGridLines)
{
    const QString shot = path(u"scaled.png"_s);
    QProcessEnvironment scaled;
    scaled.insert(u"QT_SCALE_FACTOR"_s, u"1.5"_s);
    const HostResult result =
        run({u"--demo"_s, u"--database"_s, path(u"new.sqlite"_s), u"--screenshot"_s, shot}, HostExecutable,
            scaled);
    if (result.exitCode == 2)
        GTEST_SKIP() << "the module library is not ready yet: " << result.err.toStdString();
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    // The screen has 1400 x 900 device pixels, which at a factor of 1.5 leaves about 933 x 600
    // logical ones. A window that kept its unscaled size in logical pixels could come out larger
    // than the screen.
    EXPECT_LE(image.width(), 1400);
    EXPECT_LE(image.height(), 900);
    EXPECT_GE(image.width(), 1300) << "the window uses the screen";
    // At a fractional scale a line one logical pixel wide falls between device pixels: the demo's
    // first screen shows about twenty rows and three columns, each with its line.
    EXPECT_GE(gridLines(image, Qt::Horizontal, 200), 15) << "lines between rows";
    // A run of 200 pixels is longer than the strokes of letters and small frames, so it counts
    // lines that pass through many rows without a gap.
    EXPECT_GE(gridLines(image, Qt::Vertical, 200), 3) << "lines between columns";
}

TEST_F(QeHostProcess, ADatabaseThatIsMissingOrReadOnlyIsSaidAndNothingIsWritten)
{
    const std::optional<Runner> runner = unprivilegedRunner();
    if (::geteuid() == 0 && !runner)
        GTEST_SKIP() << "running as root without a user nobody: root's writes ignore the permission bits";
    struct Case {
        const char* name;
        QString database;                // relative to the case's folder
        QFileDevice::Permissions file;   // of an existing demo database; none: no file
        QFileDevice::Permissions folder; // of the case's folder
        QString said;                    // with <db> and <folder> standing for the paths
    };
    const auto readWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto readOnly = QFileDevice::ReadOwner;
    const auto folderRw = readWrite | QFileDevice::ExeOwner;
    // The execute bit stays, because without it nobody could reach the files in the folder and the
    // database would seem to be missing.
    const auto folderRo = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    // In the last case the file itself may be written. SQLite also creates its journal beside the
    // database, so a folder without the write right stops changes all the same.
    const Case cases[] = {
        {"missing file", u"business.sqlite"_s, {}, folderRw, u"数据库文件 <db> 不存在"_s},
        {"missing folder", u"nowhere/business.sqlite"_s, {}, folderRw, u"数据库文件 <db> 不存在"_s},
        {"read-only file", u"demo.sqlite"_s, readOnly, folderRw, u"数据库文件 <db> 是只读的"_s},
        {"read-only folder", u"demo.sqlite"_s, readWrite, folderRo, u"数据库文件夹 <folder> 是只读的"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, "missing file" becoming "missing-file". The local name hides the
        // fixture's folder, which is therefore reached through this-> below.
        const QString folder = path(QString::fromLatin1(c.name).replace(u' ', u'-'));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString database = QDir(folder).filePath(c.database);
        // Empty permissions stand for a case without a database, so nothing is created and the
        // host has to report the missing file.
        if (c.file) {
            Database db(DatabaseLocation::sqliteFile(database));
            fillDemoDatabase(db, demoCredentialsPath(database), 1000);
        }
        if (runner) {
            // A QTemporaryDir is open to its owner alone. The execute bit for others lets the
            // other user pass through to the case's folder without listing what lies beside it.
            QFile::setPermissions(this->folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ExeOwner | QFileDevice::ExeOther);
            // The owner bits set below have to bind the user the host runs as, so folder and files
            // are handed over to that user. The list starts with the folder itself;
            // absoluteFilePath returns a path that is already absolute unchanged.
            for (const QString& name : QStringList{folder} + QDir(folder).entryList(QDir::Files))
                ASSERT_EQ(::chown(QFile::encodeName(QDir(folder).absoluteFilePath(name)).constData(),
                                  runner->uid, runner->gid),
                          0);
        }
        if (c.file)
            QFile::setPermissions(database, c.file);
        // Comes last: without the write right on the folder, the database and its credentials file
        // could no longer be made in it.
        QFile::setPermissions(folder, c.folder);
        // Taken after all preparations, so it holds the database and the credentials file, and a
        // difference afterwards comes from the run.
        const QStringList before = folderEntries(folder);

        const HostResult result =
            run({u"--database"_s, database, u"--module-dir"_s, FakeListModule, u"--non-interactive"_s},
                HostExecutable, {}, runner);
        // Gives the write right back before the checks, so that the temporary folder can be
        // deleted at the end of the test.
        QFile::setPermissions(folder, folderRw);
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        // Replaces in a copy, as QString::replace changes the string it is called on and the case
        // is const.
        const QString said = QString(c.said).replace(u"<db>"_s, database).replace(u"<folder>"_s, folder);
        EXPECT_TRUE(result.err.contains(said)) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(u"[头寸表科目设置] "_s)) << "said in a message box too";
        EXPECT_EQ(folderEntries(folder), before) << "nothing created, nothing left behind";
        EXPECT_TRUE(result.report.isEmpty()); // the module was never loaded
    }
}

TEST_F(QeHostProcess, OnlyInitAndDemoOfTheAdministrationToolCreateADatabase)
{
    struct Case {
        const char* name;
        QStringList command;
        int exitCode;
        bool created;
    };
    const Case cases[] = {
        {"grant", {u"grant"_s, u"maker"_s, u"101"_s, u"1"_s}, 1, false},
        {"audit", {u"audit"_s}, 1, false},
        {"init", {u"init"_s}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a file name of its own that does not exist yet, so a database made by one
        // command cannot be found by the next.
        const QString database = path(QString::fromLatin1(c.name) + u".sqlite"_s);
        const HostResult result = run(QStringList{u"--database"_s, database} + c.command, AdminExecutable);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        // Checked in both directions: init has to leave a file, while a command that was refused
        // must not leave even an empty one.
        EXPECT_EQ(QFileInfo::exists(database), c.created);
        if (!c.created) {
            EXPECT_TRUE(result.err.contains(u"数据库文件 %1 不存在"_s.arg(database)))
                << result.err.toStdString();
        }
    }
}

} // namespace
