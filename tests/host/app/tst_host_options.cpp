/*
 * Feeds command lines to parseHostOptions and checks the options, the help flag and the error text
 * it returns. A wrong command line comes back as text instead of ending the process, so many of
 * them can run in one test. An empty error text means the line was accepted.
 */
#include "app/HostOptions.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Puts a program name first, as in a real argument list, so the options under test start at index
// 1.
QStringList commandLine(const QStringList& options)
{
    return QStringList{u"qe-host"_s} + options;
}

// Two options are left out on purpose of the combination: --database-url cannot go with
// --database, and --screenshot sets nonInteractive by itself, which would hide whether
// --non-interactive was read.
TEST(HostOptions, ReadsEveryOption)
{
    const ParsedHostOptions parsed = parseHostOptions(commandLine(
        {u"--database"_s, u"/tmp/a.db"_s, u"--demo"_s, u"--user"_s, u"checker"_s, u"--password-file"_s,
         u"/tmp/pw"_s, u"--embed"_s, u"--module-dir"_s, u"/opt/qe"_s, u"--non-interactive"_s}));
    ASSERT_TRUE(parsed.errorText.isEmpty()) << parsed.errorText.toStdString();
    const HostOptions& o = parsed.options;
    EXPECT_EQ(o.databasePath, u"/tmp/a.db"_s);
    EXPECT_TRUE(o.databaseUrl.isEmpty());
    EXPECT_TRUE(o.demo);
    EXPECT_EQ(o.user, u"checker"_s);
    EXPECT_EQ(o.passwordFile, u"/tmp/pw"_s);
    EXPECT_TRUE(o.embed);
    EXPECT_TRUE(o.screenshot.isEmpty());
    EXPECT_EQ(o.moduleDir, u"/opt/qe"_s);
    EXPECT_TRUE(o.nonInteractive);
    EXPECT_FALSE(parsed.helpRequested);
}

TEST(HostOptions, DefaultsAndImpliedSettings)
{
    const ParsedHostOptions bare = parseHostOptions(commandLine({}));
    EXPECT_TRUE(bare.errorText.isEmpty());
    EXPECT_FALSE(bare.options.demo);
    EXPECT_FALSE(bare.options.embed);
    EXPECT_FALSE(bare.options.nonInteractive);

    // Nobody is there to answer a dialog while a screenshot is taken.
    const ParsedHostOptions shot = parseHostOptions(commandLine({u"--screenshot"_s, u"out.png"_s}));
    EXPECT_EQ(shot.options.screenshot, u"out.png"_s);
    EXPECT_TRUE(shot.options.nonInteractive);

    EXPECT_TRUE(parseHostOptions(commandLine({u"--help"_s})).helpRequested);
    EXPECT_TRUE(parseHostOptions(commandLine({u"-h"_s})).helpRequested);
    // The URL is accepted when given without --database and --demo, the two options that conflict
    // with it.
    const ParsedHostOptions url =
        parseHostOptions(commandLine({u"--database-url"_s, u"postgresql://qe@localhost:5432/qe"_s}));
    EXPECT_TRUE(url.errorText.isEmpty());
    EXPECT_EQ(url.options.databaseUrl, u"postgresql://qe@localhost:5432/qe"_s);
}

TEST(HostOptions, WrongCommandLinesSayWhatIsWrong)
{
    struct Case {
        const char* name;
        QStringList options;
        QString mentioned; // a part of the error text
    };
    // Each row breaks one rule, and the error must name the culprit. Where an option lacks its
    // partner, the partner is named: --user alone must bring up --password-file, and the reverse.
    const Case cases[] = {
        {"unknown option", {u"--frobnicate"_s}, u"frobnicate"_s},
        {"value missing", {u"--database"_s}, u"database"_s},
        {"stray argument", {u"extra"_s}, u"extra"_s},
        {"file and url",
         {u"--database"_s, u"a.db"_s, u"--database-url"_s, u"postgresql://h/db"_s},
         u"--database-url"_s},
        {"url of another scheme", {u"--database-url"_s, u"mysql://h/db"_s}, u"mysql://h/db"_s},
        {"demo on postgres", {u"--demo"_s, u"--database-url"_s, u"postgresql://h/db"_s}, u"--demo"_s},
        {"user without password file", {u"--user"_s, u"maker"_s}, u"--password-file"_s},
        {"password file without user", {u"--password-file"_s, u"pw"_s}, u"--user"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedHostOptions parsed = parseHostOptions(commandLine(c.options));
        // Only the text is checked; what the options hold after an error is left open.
        EXPECT_TRUE(parsed.errorText.contains(c.mentioned)) << parsed.errorText.toStdString();
    }
}

} // namespace
