/*
 * Turns the command line into a HostOptions value plus an error text that is empty on success.
 * hostUsage and parseHostOptions fill their own parsers through defineOptions, so the help lists
 * the same options that parsing accepts. Parsing copies the values, converts the account set
 * number and lastly checks which options go together. The first problem found is the one reported.
 */
#include "app/HostOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

struct OptionNames {
    QString database = u"database"_s;
    QString databaseUrl = u"database-url"_s;
    QString demo = u"demo"_s;
    QString user = u"user"_s;
    QString passwordFile = u"password-file"_s;
    QString embed = u"embed"_s;
    QString screenshot = u"screenshot"_s;
    QString accountSet = u"account-set"_s;
    QString moduleDir = u"module-dir"_s;
    QString nonInteractive = u"non-interactive"_s;
    QString help = u"help"_s;
};

// Built during static initialization, so the functions here may run only after that, not from
// another global's constructor.
const OptionNames names;

void defineOptions(QCommandLineParser& parser)
{
    // Makes -demo mean --demo; by default Qt would split it into the short options d, e, m and o.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({
        {names.database, u"SQLite 数据库文件，须已存在（缺省为用户数据目录中的文件）"_s, u"PATH"_s},
        {names.databaseUrl, u"PostgreSQL 数据库 postgresql://USER@HOST:PORT/DB"_s, u"URL"_s},
        {names.demo, u"文件不存在时创建新的演示数据库，并以 maker 登录"_s},
        {names.user, u"操作员名称（与 --password-file 一起使用，不显示登录窗口）"_s, u"NAME"_s},
        {names.passwordFile, u"密码文件，第一行为密码；也可为演示数据库的操作员密码表（--user 须在表中）"_s,
         u"FILE"_s},
        {names.embed, u"在主机自己的窗口中显示设置框架"_s},
        {names.screenshot, u"首次刷新后把窗口绘制到 PNG 文件并退出"_s, u"FILE"_s},
        {names.accountSet, u"窗口显示后选择该账套（账套编号，整数）"_s, u"ID"_s},
        {names.moduleDir, u"模块库 libqeZEPLO_PLUS.so 所在目录（缺省为本程序所在目录）"_s, u"DIR"_s},
        {names.nonInteractive, u"不等待操作员：所有对话框立即以缺省按钮回答，内容写到标准错误"_s},
        {{u"h"_s, names.help}, u"显示本帮助"_s},
    });
}

// Returns the first broken rule, or an empty string when the combination holds. An option given
// with an empty value counts as absent here.
QString checkCombination(const HostOptions& o)
{
    if (!o.databasePath.isEmpty() && !o.databaseUrl.isEmpty())
        return u"--database 与 --database-url 只能用一个"_s;
    if (!o.databaseUrl.isEmpty() && !o.databaseUrl.startsWith(u"postgresql://"_s) &&
        !o.databaseUrl.startsWith(u"postgres://"_s))
        return u"--database-url 应以 postgresql:// 开头：%1"_s.arg(o.databaseUrl);
    if (o.demo && !o.databaseUrl.isEmpty())
        return u"--demo 只用于 SQLite 数据库文件"_s;
    // Unequal emptiness means one half is missing: a user without a password file gives false !=
    // true and is refused, while both or neither pass.
    if (o.user.isEmpty() != o.passwordFile.isEmpty())
        return u"--user 与 --password-file 须同时给出"_s;
    return {};
}

} // namespace

QString hostUsage()
{
    QCommandLineParser parser;
    defineOptions(parser);
    parser.setApplicationDescription(u"头寸表科目设置：登录、发布共享设置并打开模块窗口。\n"
                                     "退出码：0 正常，1 失败，2 模块库或入口缺失，64 命令行有误。"_s);
    // Asked before the application object exists, the parser cannot know the program's name.
    return parser.helpText().replace(u"<executable_name>"_s, QCoreApplication::applicationName());
}

ParsedHostOptions parseHostOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    defineOptions(parser);
    ParsedHostOptions parsed;
    if (!parser.parse(arguments)) {
        parsed.errorText = parser.errorText();
        return parsed;
    }
    if (!parser.positionalArguments().isEmpty()) {
        parsed.errorText = u"多余的参数：%1"_s.arg(parser.positionalArguments().join(u' '));
        return parsed;
    }
    // Help does not cut the checks short: helpRequested and errorText can both be set, so the
    // caller has to choose which comes first.
    parsed.helpRequested = parser.isSet(names.help);

    HostOptions& o = parsed.options;
    o.databasePath = parser.value(names.database);
    o.databaseUrl = parser.value(names.databaseUrl);
    o.demo = parser.isSet(names.demo);
    o.user = parser.value(names.user);
    o.passwordFile = parser.value(names.passwordFile);
    o.embed = parser.isSet(names.embed);
    o.screenshot = parser.value(names.screenshot);
    if (parser.isSet(names.accountSet)) {
        bool isNumber = false;
        // An overflowing number or text such as 12a clears isNumber and yields 0, so the options
        // must not be used once errorText is set. Without the option accountSet stays empty, which
        // is not the same as 0.
        o.accountSet = parser.value(names.accountSet).toLongLong(&isNumber);
        if (!isNumber) {
            parsed.errorText =
                u"--account-set 应为账套编号（整数）：%1"_s.arg(parser.value(names.accountSet));
            return parsed;
        }
    }
    o.moduleDir = parser.value(names.moduleDir);
    o.nonInteractive = parser.isSet(names.nonInteractive) || !o.screenshot.isEmpty();
    parsed.errorText = checkCombination(o);
    return parsed;
}
