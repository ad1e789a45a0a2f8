/*
 * Runs one administration command from the command line. runAdminCommand() looks the name up in a
 * table, checks the argument count, opens the database and hands the command a Context with its
 * arguments, options, output and connection. Commands signal failure by throwing: UsageError
 * becomes exit code 2 with the usage text, any other Exception becomes 1. Most changes go through
 * inTransaction(), and success is reported only after the commit.
 */
#include "service/admin/AdminCommands.h"

#include "core/MessageExcerpt.h"
#include "core/SystemErrorText.h"
#include "core/TextUtils.h"
#include "service/AccountSets.h"
#include "service/AuditLog.h"
#include "service/ChartImport.h"
#include "service/Database.h"
#include "service/DemoDatabase.h"
#include "service/Operators.h"
#include "service/SecretFile.h"
#include "service/ServiceError.h"
#include "service/SettingsExport.h"
#include "service/SqliteFileAccess.h"
#include "service/SyntheticChart.h"
#include "service/Transaction.h"

#include <QFile>
#include <cerrno>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Holds references only, so it must not outlive the locals of runAdminCommand() that it points to.
struct Context {
    const QStringList& args; // the command's arguments, without its name
    const AdminOptions& options;
    QTextStream& out;
    Database& db;
};

// Marks a mistake in the command line itself, as opposed to a refusal by the service; it derives
// directly from Exception so that runAdminCommand() can tell the two apart.
class UsageError : public Exception {
public:
    using Exception::Exception;
};

// Accepts only what parseInt32() reads as a 32-bit integer; the argument's label and an excerpt of
// the text go into the error. Whether the number makes sense is left to the service functions.
int intArgument(const QString& text, const QString& what)
{
    const std::optional<std::int32_t> value = parseInt32(text);
    if (!value)
        throw UsageError(u"%1“%2”不是整数"_s.arg(what, messageExcerpt(text)));
    return *value;
}

// A command that needs a password fails here as wrong usage when no file was named.
QString password(const AdminOptions& options)
{
    if (options.passwordFile.isEmpty())
        throw UsageError(u"需要 --password-file FILE（或 - 表示标准输入）"_s);
    return readPasswordFile(options.passwordFile);
}

// Runs the work in one write transaction.
void inTransaction(Database& db, const std::function<void()>& work)
{
    // If the work throws, commit() is skipped and the destructor rolls everything back. The work
    // must not begin a transaction of its own, because SQLite refuses a BEGIN inside another one.
    Transaction transaction(db, Transaction::Kind::Write);
    work();
    transaction.commit();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ServiceError(u"无法读取文件 %1：%2"_s.arg(path, systemErrorText(errno)));
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // The three steps run in order and stop at the first failure. A short write counts as one, and
    // the flush brings out errors that buffering would hide until the file is closed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size() ||
        !file.flush())
        throw ServiceError(u"无法写入文件 %1：%2"_s.arg(path, systemErrorText(errno)));
}

// Creates nothing itself: the Database was already opened by runAdminCommand(), so only the report
// and the list of operators without a password remain.
void init(Context& c)
{
    c.out << u"数据库已就绪：%1"_s.arg(c.db.location().displayName()) << Qt::endl;
    // Operators carried over from before the server checked passwords need a new one.
    QStringList waiting;
    inTransaction(c.db, [&] { waiting = operatorsWithoutPassword(c.db); });
    for (const QString& name : waiting)
        c.out << u"操作员 %1 尚无密码，不能登录：qe-admin set-password %1 --password-file FILE"_s.arg(name)
              << Qt::endl;
}

void demo(Context& c)
{
    QString path = c.options.credentialsFile;
    // A SQLite database has a path to derive the default from: /data/qe.db gives
    // /data/qe.db.operators. A PostgreSQL one has no such file, so the option is required there.
    if (path.isEmpty()) {
        if (c.db.backend() != Backend::Sqlite)
            throw UsageError(u"PostgreSQL 数据库需要 --credentials FILE"_s);
        path = c.db.location().target + u".operators"_s;
    }
    const DemoCredentials credentials = fillDemoDatabase(c.db, path);
    c.out << u"演示数据已填入 %1"_s.arg(c.db.location().displayName()) << Qt::endl;
    c.out << u"操作员密码已写入（仅所有者可读）：%1"_s.arg(credentials.filePath) << Qt::endl;
}

void addOperatorCommand(Context& c)
{
    // No password file means an operator without a password, not an error as in set-password. The
    // secret is read before the transaction begins, so waiting on standard input holds no write
    // lock.
    const std::optional<QString> secret =
        c.options.passwordFile.isEmpty() ? std::nullopt : std::optional<QString>(password(c.options));
    int id = 0;
    inTransaction(c.db, [&] { id = addOperator(c.db, c.args[0], secret); });
    c.out << u"操作员 %1 已添加，编号 %2%3"_s.arg(c.args[0], QString::number(id),
                                                  secret ? QString() : u"（尚无密码，不能登录）"_s)
          << Qt::endl;
}

void setPassword(Context& c)
{
    // Read first, so that no lock is held while the password is being typed or piped in.
    const QString secret = password(c.options);
    inTransaction(c.db, [&] { setOperatorPassword(c.db, c.args[0], secret); });
    c.out << u"操作员 %1 的密码已设置"_s.arg(c.args[0]) << Qt::endl;
}

void addAccountSetCommand(Context& c)
{
    const int id = intArgument(c.args[0], u"账套编号"_s);
    inTransaction(c.db, [&] { addAccountSet(c.db, id, c.args[1], c.args[2]); });
    c.out << u"账套 %1 %2 已添加"_s.arg(c.args[1], c.args[2]) << Qt::endl;
}

void grant(Context& c)
{
    // Both numbers are parsed before the transaction starts, so a typing error never touches the
    // database.
    const int fundId = intArgument(c.args[1], u"账套编号"_s);
    const int rights = intArgument(c.args[2], u"权限"_s);
    inTransaction(c.db, [&] { grantRights(c.db, c.args[0], fundId, rights); });
    c.out << u"操作员 %1 在账套 %2 的权限为 %3"_s.arg(c.args[0], c.args[1], c.args[2]) << Qt::endl;
}

void setParam(Context& c)
{
    const int fundId = intArgument(c.args[0], u"账套编号"_s);
    inTransaction(c.db, [&] { setSystemParameter(c.db, fundId, c.args[1], c.args[2]); });
    c.out << u"账套 %1 的系统参数 %2 = %3"_s.arg(c.args[0], upperAscii(c.args[1]), c.args[2]) << Qt::endl;
}

// Unlike the other commands it returns its own exit code and writes to err, since bad lines come
// back in a report and not as an exception. One bad line is enough for the result 1, with each
// problem listed by line number.
int importChart(Context& c, QTextStream& err)
{
    const int fundId = intArgument(c.args[0], u"账套编号"_s);
    const ChartImportReport report = importChartCsv(c.db, fundId, readFile(c.args[1]));
    if (report.badLines.empty()) {
        c.out << u"已导入 %1 个科目"_s.arg(report.imported) << Qt::endl;
        return 0;
    }
    err << u"%1 有 %2 行错误，没有导入任何科目："_s.arg(c.args[1], QString::number(report.badLines.size()))
        << Qt::endl;
    for (const ChartProblem& problem : report.badLines)
        err << u"  第 %1 行 %2：%3"_s.arg(QString::number(problem.line), messageExcerpt(problem.code),
                                          problem.reason)
            << Qt::endl;
    return 1;
}

void exportSettings(Context& c)
{
    const int fundId = intArgument(c.args[0], u"账套编号"_s);
    // Anything but the two exact words is refused; otherwise a misspelt "verified" would quietly
    // export the unverified copy.
    if (c.args[1] != u"verified"_s && c.args[1] != u"unverified"_s)
        throw UsageError(u"表应为 verified 或 unverified"_s);
    const QByteArray csv = exportSettingsCsv(c.db, fundId, c.args[1] == u"verified"_s);
    // The third argument is optional: with it the CSV goes to that file, without it to the output
    // alone, with no message mixed into the data.
    if (c.args.size() > 2) {
        writeFile(c.args[2], csv);
        c.out << u"已导出到 %1"_s.arg(c.args[2]) << Qt::endl;
    } else {
        c.out << QString::fromUtf8(csv) << Qt::flush;
    }
}

void generate(Context& c)
{
    const int fundId = intArgument(c.args[0], u"账套编号"_s);
    const int count = intArgument(c.args[1], u"科目数"_s);
    // Not wrapped in inTransaction(), because the generator opens its own transaction.
    generateSyntheticAccountSet(c.db, fundId, count);
    c.out << u"合成账套 %1 已生成，%2 个科目"_s.arg(fundId).arg(count) << Qt::endl;
}

void audit(Context& c)
{
    // Without an argument the filter stays empty, which is different from account set 0.
    const std::optional<int> fundId =
        c.args.isEmpty() ? std::nullopt : std::optional<int>(intArgument(c.args[0], u"账套编号"_s));
    Transaction transaction(c.db, Transaction::Kind::Read);
    const std::vector<AuditEntry> entries = readAudit(c.db, fundId, c.options.limit);
    // The entries are already in memory, so the transaction ends before printing and a slow reader
    // of the output does not keep it open.
    transaction.commit();
    for (const AuditEntry& e : entries) {
        // One tab-separated line per entry; a missing operator or account set prints as "-" so
        // that the columns keep their places.
        c.out << e.loggedAt << '\t' << (e.operatorId ? QString::number(*e.operatorId) : u"-"_s) << '\t'
              << e.method << '\t' << (e.fundId ? QString::number(*e.fundId) : u"-"_s) << '\t' << e.code
              << '\t' << (e.outcome == AuditOutcome::Accepted ? u"accepted"_s : u"refused"_s) << '\t'
              << e.detail << Qt::endl;
    }
}

// One row of the command table. minArgs and maxArgs are inclusive and do not count the command's
// name.
struct Command {
    QString name;
    int minArgs;
    int maxArgs;
    bool createsDatabase; // only these may make a new SQLite file
    std::function<int(Context&, QTextStream&)> run;
};

// Adapts a command that reports failure only by throwing to the table's signature: returning
// normally means exit code 0.
template <void (*F)(Context&)> int done(Context& c, QTextStream&)
{
    F(c);
    return 0;
}

// Built on the first call and then shared, so the iterators that runAdminCommand() takes from
// separate calls belong to the same vector.
const std::vector<Command>& commands()
{
    static const std::vector<Command> table = {
        {u"init"_s, 0, 0, true, done<init>},
        {u"demo"_s, 0, 0, true, done<demo>},
        {u"add-operator"_s, 1, 1, false, done<addOperatorCommand>},
        {u"set-password"_s, 1, 1, false, done<setPassword>},
        {u"add-account-set"_s, 3, 3, false, done<addAccountSetCommand>},
        {u"grant"_s, 3, 3, false, done<grant>},
        {u"set-param"_s, 3, 3, false, done<setParam>},
        {u"import-chart"_s, 2, 2, false, importChart},
        {u"export-settings"_s, 2, 3, false, done<exportSettings>},
        {u"generate"_s, 2, 2, false, done<generate>},
        {u"audit"_s, 0, 1, false, done<audit>},
    };
    return table;
}

} // namespace

QString adminUsage()
{
    return u"用法：qe-admin [--database PATH|URL] 命令 参数…\n"
           "  init                                        创建或升级数据库（PostgreSQL 需以表的所有者连接）\n"
           "  demo [--credentials FILE]                   在新数据库中填入演示数据\n"
           "  add-operator NAME [--password-file FILE]    添加操作员\n"
           "  set-password NAME --password-file FILE      设置操作员密码（FILE 为 - 时读标准输入）\n"
           "  add-account-set ID CODE NAME                添加账套\n"
           "  grant NAME ACCOUNT_SET RIGHTS               设置权限（1 修改，4 复核，8 拒绝复核，可相加）\n"
           "  set-param ACCOUNT_SET NAME VALUE            设置系统参数（账套 0 为全局）\n"
           "  import-chart ACCOUNT_SET FILE.csv           从 CSV（科目代码,科目名称,上级科目代码）导入科目\n"
           "  export-settings ACCOUNT_SET verified|unverified [FILE.csv]  导出一张表的设置\n"
           "  generate ACCOUNT_SET COUNT                  生成含 COUNT 个科目的合成账套\n"
           "  audit [ACCOUNT_SET] [--limit N]             显示审计记录（最新的在前）\n"_s;
}

int runAdminCommand(const QStringList& arguments, const AdminOptions& options, QTextStream& out,
                    QTextStream& err)
{
    if (arguments.isEmpty()) {
        err << adminUsage() << Qt::flush;
        return 2;
    }
    const auto command = std::find_if(commands().begin(), commands().end(),
                                      [&](const Command& c) { return c.name == arguments.front(); });
    const QStringList args = arguments.mid(1);
    // The test for end() comes first, since the others read through the iterator. For example,
    // export-settings accepts two or three arguments; one or four print the usage.
    if (command == commands().end() || args.size() < command->minArgs || args.size() > command->maxArgs) {
        err << adminUsage() << Qt::flush;
        return 2;
    }
    try {
        const QString location = options.database.isEmpty() ? defaultSqlitePath() : options.database;
        const DatabaseLocation where = DatabaseLocation::fromText(location);
        // Checked before the Database is opened, so a mistyped path gives an error instead of a
        // new empty file; init and demo skip this check.
        if (where.backend == Backend::Sqlite && !command->createsDatabase)
            checkSqliteFileAccess(where.target, MissingDatabase::Refuse);
        Database db(where);
        Context context{args, options, out, db};
        return command->run(context, err);
    } catch (const UsageError& error) {
        // Must stand before the handler for Exception, its base class, or wrong usage would return
        // 1 without the usage text.
        err << error.message() << Qt::endl << adminUsage() << Qt::flush;
        return 2;
    } catch (const Exception& error) {
        err << error.message() << Qt::endl;
        return 1;
    }
}
