#pragma once

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// qe-host and qe-admin run as processes by the tests, as an operator or a script starts them.
namespace hostprocess {

using namespace Qt::StringLiterals;

inline const QString HostExecutable = QStringLiteral(QE_HOST_EXECUTABLE);
inline const QString AdminExecutable = QStringLiteral(QE_ADMIN_EXECUTABLE);
inline const QString FakeListModule = QStringLiteral(QE_FAKE_MODULE_LIST_DIR);
// The offscreen platform's screen of the README's screenshot example: 1400 x 900 pixels.
inline const QString ScreenConfig = QStringLiteral(QE_OFFSCREEN_SCREEN_CONFIG);

struct ProcessResult {
    int exitCode = -1; // -1 when it did not start, crashed or was killed for taking too long
    QString out;
    QString err;
};

// The environment of a host run by a test: offscreen on the 1400 x 900 screen, the operator's
// settings in `folder`.
inline QProcessEnvironment hostEnvironment(const QString& folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen:configfile="_s + ScreenConfig);
    environment.insert(u"XDG_CONFIG_HOME"_s, folder + u"/config"_s);
    return environment;
}

inline ProcessResult runProgram(const QString& program, const QStringList& arguments,
                                const QProcessEnvironment& environment, const QByteArray& input = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProcessResult result;
    if (!process.waitForStarted())
        return result;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// qe-admin on the database, a password given on its standard input where the command asks for one.
inline ProcessResult admin(const QString& database, const QStringList& command,
                           const QByteArray& password = {})
{
    QStringList arguments{u"--database"_s, database};
    arguments += command;
    if (!password.isEmpty())
        arguments += {u"--password-file"_s, u"-"_s};
    return runProgram(AdminExecutable, arguments, QProcessEnvironment::systemEnvironment(), password);
}

inline QString writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
    return path;
}

} // namespace hostprocess

namespace hostprocess {

// A database made as the README says, with qe-admin only: account set 1 "F1" whose chart goes
// five levels deep (1002 > 100201 > 10020101 > 1002010101 > 100201010101; 1021 > 102101), the
// maker (right 1) and the checker (rights 4 and 8) on it, the outsider on no set, verification in
// force. Each operator's password is "NAME-pw", in the file NAME.pw of `folder`. Empty when all
// went well, otherwise what qe-admin said.
inline QString setUpBusinessDatabase(const QString& database, const QString& folder)
{
    const QString chart = writeFile(folder + u"/chart.csv"_s, "1002,银行存款,\n"
                                                              "100201,活期存款,1002\n"
                                                              "10020101,中国工商银行,100201\n"
                                                              "1002010101,工行一分行,10020101\n"
                                                              "100201010101,工行一支行,1002010101\n"
                                                              "10020102,中国建设银行,100201\n"
                                                              "1021,结算备付金,\n"
                                                              "102101,上海证券交易所,1021\n");
    const std::vector<std::pair<QStringList, QByteArray>> steps = {
        {{u"init"_s}, {}},
        {{u"add-account-set"_s, u"1"_s, u"F1"_s, u"测试基金"_s}, {}},
        {{u"import-chart"_s, u"1"_s, chart}, {}},
        {{u"add-operator"_s, u"maker"_s}, "maker-pw\n"},
        {{u"add-operator"_s, u"checker"_s}, "checker-pw\n"},
        {{u"add-operator"_s, u"outsider"_s}, "outsider-pw\n"},
        {{u"grant"_s, u"maker"_s, u"1"_s, u"1"_s}, {}},
        {{u"grant"_s, u"checker"_s, u"1"_s, u"12"_s}, {}},
        {{u"set-param"_s, u"0"_s, u"JCSZ_YHTCBKMSZSFFH"_s, u"2"_s}, {}},
    };
    for (const auto& [command, password] : steps) {
        const ProcessResult result = admin(database, command, password);
        if (result.exitCode != 0)
            return command.join(u' ') + u": "_s + result.err;
    }
    for (const char* name : {"maker", "checker", "outsider"})
        writeFile(folder + u'/' + QString::fromLatin1(name) + u".pw"_s, QByteArray(name) + "-pw\n");
    return {};
}

} // namespace hostprocess
