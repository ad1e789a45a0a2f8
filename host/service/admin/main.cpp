/*
 * Turns the command line into AdminOptions and leaves the command and its arguments to
 * runAdminCommand, whose result becomes the exit code.
 */
#include "service/admin/AdminCommands.h"

#include <QCommandLineParser>
#include <QCoreApplication>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"qe-admin"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(adminUsage());
    parser.addHelpOption();
    const QCommandLineOption database(u"database"_s, u"SQLite 文件或 postgresql:// 地址"_s, u"PATH|URL"_s);
    const QCommandLineOption passwordFile(u"password-file"_s, u"密码文件（第一行为密码；- 为标准输入）"_s,
                                          u"FILE"_s);
    const QCommandLineOption credentials(u"credentials"_s, u"演示操作员密码文件"_s, u"FILE"_s);
    const QCommandLineOption limit(u"limit"_s, u"审计记录条数"_s, u"N"_s, u"50"_s);
    parser.addOptions({database, passwordFile, credentials, limit});
    // Ends the process itself for the help option or an unknown option, so the code below runs
    // only on a parsed command line.
    parser.process(app);

    AdminOptions options;
    options.database = parser.value(database);
    options.passwordFile = parser.value(passwordFile);
    options.credentialsFile = parser.value(credentials);
    bool limitOk = false;
    options.limit = parser.value(limit).toInt(&limitOk);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The default "50" goes through the same conversion, so "x", "0" and "-5" are refused here,
    // before a database is opened.
    if (!limitOk || options.limit <= 0) {
        err << u"--limit 应为正整数"_s << Qt::endl;
        return 2;
    }
    return runAdminCommand(parser.positionalArguments(), options, out, err);
}
