// The manual pages and qe-admin's bash completion against the programs' own --help.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The build passes both paths as string-literal macros, which QStringLiteral needs because it
// builds its data at compile time.
const QString PackagingDir = QStringLiteral(QE_PACKAGING_DIR);
const QString AdminExecutable = QStringLiteral(QE_ADMIN_EXECUTABLE);

// A failed open only records a failure and yields an empty text, so the caller carries on and its
// own checks fail too.
QString readText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// Runs the program directly, without a shell, and waits up to 30 seconds. The expectations do not
// stop the test: after a timeout or a nonzero exit the caller still gets whatever was printed.
QString helpOf(const QString& program)
{
    QProcess process;
    process.start(program, {u"--help"_s});
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Gives the first capture group of each match in text order, duplicates included, so a pattern
// needs one capturing group. Multiline mode lets ^ and $ match at every line instead of only at
// the ends of the text.
QStringList matches(const QString& text, const QString& pattern)
{
    QStringList found;
    QRegularExpressionMatchIterator it =
        QRegularExpression(pattern, QRegularExpression::MultilineOption).globalMatch(text);
    while (it.hasNext())
        found.append(it.next().captured(1));
    return found;
}

// The long options of a --help text: "  --name <VALUE>   text" or "  -h, --help   text".
QStringList helpOptions(const QString& help)
{
    // The name must follow the indentation, or the indentation and one short option, so an option
    // mentioned inside a description is not picked up. "  -h, --help   text" gives "help".
    return matches(help, u"^\\s+(?:-\\w, )?--([a-z-]+)"_s);
}

// The commands of qe-admin's usage: lines of two blanks and a lower-case word.
QStringList adminCommands()
{
    // An option line such as "  --name" does not match, because a letter must come right after the
    // two blanks.
    return matches(helpOf(AdminExecutable), u"^  ([a-z][a-z-]*)(?:\\s|$)"_s);
}

// How troff source writes a name: every hyphen as "\-".
QString troff(const QString& name)
{
    // Works on a copy, as replace() changes the string in place; "export-settings" becomes
    // "export\-settings".
    return QString(name).replace(u"-"_s, u"\\-"_s);
}

// The words bash offers, separated by blanks, for the words of a command line, the last being
// the one completed.
std::string completion(const QStringList& words)
{
    // With bash -c, the first argument after the script becomes $0, so the path of the completion
    // file reaches source without being quoted into the script.
    QString script = u"source \"$0\"; COMP_WORDS=("_s;
    // Single quotes keep bash from expanding a word, so no word may itself contain one. An empty
    // word becomes '' and still counts as an array element, which stands for a cursor after a
    // blank.
    for (const QString& word : words)
        script += u" '"_s + word + u'\'';
    // COMP_CWORD is the index of the last word: two words give 1. With no offers printf still
    // prints one empty line, which the split below drops, so the result is "".
    script += u"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _qe_admin; printf '%s\\n' \"${COMPREPLY[@]}\""_s;
    QProcess bash;
    // File names are completed relative to the working directory; the cases that expect
    // qe-host.ini and the completion file itself rely on it.
    bash.setWorkingDirectory(PackagingDir);
    bash.start(u"bash"_s, {u"-c"_s, script, PackagingDir + u"/qe-admin.bash-completion"_s});
    EXPECT_TRUE(bash.waitForFinished(30000));
    EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
    return QString::fromUtf8(bash.readAllStandardOutput())
        .split(u'\n', Qt::SkipEmptyParts)
        .join(u' ')
        .toStdString();
}

TEST(ManualPages, DescribeEveryOptionTheProgramsList)
{
    struct Case {
        QString program;
        QString page;
    };
    const Case cases[] = {{QStringLiteral(QE_HOST_EXECUTABLE), u"qe-host.1"_s},
                          {AdminExecutable, u"qe-admin.1"_s},
                          {QStringLiteral(QE_RECORDSET_EXECUTABLE), u"qe-recordset.1"_s}};
    for (const Case& c : cases) {
        const QStringList options = helpOptions(helpOf(c.program));
        // Without a lower bound, a help text that no longer fits the pattern would give no options
        // and the loop below would pass without checking anything.
        EXPECT_GE(options.size(), 3) << c.program.toStdString();
        const QString page = readText(PackagingDir + u"/man/"_s + c.page);
        for (const QString& option : options)
            EXPECT_TRUE(page.contains(u"\\-\\-"_s + troff(option)))
                << c.page.toStdString() << ": --" << option.toStdString();
    }
}

TEST(ManualPages, QeAdminDescribesEachCommandAsAnItem)
{
    const QStringList commands = adminCommands();
    ASSERT_GE(commands.size(), 10);
    const QString page = readText(PackagingDir + u"/man/qe-admin.1"_s);
    for (const QString& command : commands) {
        // For export-settings this looks for a .TP line followed by a line that starts with .B,
        // .BI or \fB and then "export\-settings". The name is escaped because its troff
        // backslashes would otherwise be read as regular expression syntax, and \b keeps "grant"
        // from matching "granted".
        const QRegularExpression item(u"^\\.TP\\n(?:\\.BI? |\\\\fB)"_s +
                                          QRegularExpression::escape(troff(command)) + u"\\b"_s,
                                      QRegularExpression::MultilineOption);
        EXPECT_TRUE(item.match(page).hasMatch()) << command.toStdString();
    }
}

TEST(QeAdminCompletion, OffersTheCommandsOptionsAndValuesWhereEachIsAsked)
{
    const QStringList commands = adminCommands();
    // An empty second word asks for everything, and the joined texts are compared, so the order of
    // the usage text counts as well.
    EXPECT_EQ(completion({u"qe-admin"_s, QString()}), commands.join(u' ').toStdString());

    struct Case {
        const char* name;
        QStringList words;
        std::string offered;
    };
    // The first case shows that an option and its value before the command do not shift the
    // command's position; "ex" then narrows the offers to one.
    const Case cases[] = {
        {"a command after the database",
         {u"qe-admin"_s, u"--database"_s, u"x.sqlite"_s, u"ex"_s},
         "export-settings"},
        {"the copy to export",
         {u"qe-admin"_s, u"export-settings"_s, u"101"_s, QString()},
         "verified unverified"},
        {"a file for the chart",
         {u"qe-admin"_s, u"import-chart"_s, u"101"_s, u"qe-admin.b"_s},
         "qe-admin.bash-completion"},
        {"a file for the database", {u"qe-admin"_s, u"--database"_s, u"qe-host.i"_s}, "qe-host.ini"},
        {"nothing for a right", {u"qe-admin"_s, u"grant"_s, u"张三"_s, u"101"_s, QString()}, ""},
        {"nothing for a limit", {u"qe-admin"_s, u"--limit"_s, QString()}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(completion(c.words), c.offered) << c.name;

    // Compared one way and in any order: each option in the help must be offered, while extra
    // offers do not fail the test.
    const QStringList options = QString::fromStdString(completion({u"qe-admin"_s, u"--"_s})).split(u' ');
    for (const QString& option : helpOptions(helpOf(AdminExecutable)))
        EXPECT_TRUE(options.contains(u"--"_s + option)) << option.toStdString();
}

} // namespace
