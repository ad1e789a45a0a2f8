/*
 * Checks how TqeIniFile reads and rewrites settings files, mostly byte for byte. A test writes
 * exact bytes into its own temporary folder, works on them through TqeIniFile and compares the
 * file afterwards, so that encoding, line ends, comments and spacing are covered along with the
 * values. Refused writes must throw and leave the file as it was. Several tests read the file
 * while the TqeIniFile still exists, so a write has to reach the disk before the call returns.
 */
#include "Qeiniutils.h"
#include "core/Exception.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray toGbk(const QString& text)
{
    // By name, since QStringConverter's encoding enum has no entry for GBK.
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QString fromGbk(const QByteArray& bytes)
{
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}

// A settings file in a fresh folder, written from bytes so that encodings and line ends are exact.
class IniFile : public testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString path(const QString& name = u"user.ini"_s) const { return folder.filePath(name); }

    void writeBytes(const QByteArray& bytes, const QString& name = u"user.ini"_s) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when `file` goes out of scope, so the bytes are on disk before a
        // TqeIniFile looks at them.
        file.write(bytes);
    }

    QByteArray readBytes(const QString& name = u"user.ini"_s) const
    {
        QFile file(path(name));
        // A file that cannot be opened gives the same empty array as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // googletest builds a new fixture for each test, so tests share no files; the folder is
    // removed with it.
    QTemporaryDir folder;
};

// Holds what a careless rewrite would lose: a comment, CRLF line ends, blanks around one "=", and
// an empty line between sections.
const QString filterSettings = u"; 上次的筛选条件\r\n"
                               u"[LastSelect]\r\n"
                               u"iCount=2\r\n"
                               u"FieldName1 = vc_code\r\n"
                               u"FieldValue1=银行存款\r\n"
                               u"\r\n"
                               u"[SysInfo]\r\n"
                               u"AccountDateStep=3\r\n"_s;

TEST_F(IniFile, Utf8FileIsReadChangedAndWrittenBackAsUtf8WithItsLineEnds)
{
    writeBytes("; encoding=UTF-8\r\n" + filterSettings.toUtf8());
    {
        TqeIniFile ini(path());
        EXPECT_EQ(ini.ReadInteger(u"LastSelect"_s, u"iCount"_s, 0), 2);
        // Section and key are found whatever their letter case.
        EXPECT_EQ(ini.ReadString(u"lastselect"_s, u"FIELDNAME1"_s, QString()), u"vc_code"_s);
        EXPECT_EQ(ini.ReadString(u"LastSelect"_s, u"FieldValue1"_s, QString()), u"银行存款"_s);
        ini.WriteInteger(u"LastSelect"_s, u"iCount"_s, 3);
        ini.WriteString(u"LastSelect"_s, u"FieldValue1"_s, u"现金"_s);
        // A new key goes after the section's last entry, ahead of the empty line that separates it
        // from the next section.
        ini.WriteString(u"LastSelect"_s, u"FieldTJ1"_s, u"4"_s);
        // A new section is appended at the end of the file, with no empty line before it.
        ini.WriteString(u"New"_s, u"Key"_s, u"值"_s);
    }
    const QString expected = u"; encoding=UTF-8\r\n"
                             u"; 上次的筛选条件\r\n"
                             u"[LastSelect]\r\n"
                             u"iCount=3\r\n"
                             u"FieldName1 = vc_code\r\n"
                             u"FieldValue1=现金\r\n"
                             u"FieldTJ1=4\r\n"
                             u"\r\n"
                             u"[SysInfo]\r\n"
                             u"AccountDateStep=3\r\n"
                             u"[New]\r\n"
                             u"Key=值\r\n"_s;
    EXPECT_EQ(readBytes(), expected.toUtf8());
}

TEST_F(IniFile, GbkFileIsReadAndWrittenBackAsGbk)
{
    // The same text with bare LF, so that a writer which always puts CRLF is noticed.
    const QString lf = QString(filterSettings).replace(u"\r\n"_s, u"\n"_s);
    writeBytes(toGbk(lf));
    TqeIniFile ini(path());
    EXPECT_EQ(ini.ReadString(u"LastSelect"_s, u"FieldValue1"_s, QString()), u"银行存款"_s);
    ini.WriteString(u"LastSelect"_s, u"FieldValue1"_s, u"其他货币资金"_s);

    const QByteArray bytes = readBytes();
    EXPECT_FALSE(bytes.contains("\r\n"));
    // Comparing the whole text shows that the comment and the other entries came through the GBK
    // round trip too.
    EXPECT_EQ(fromGbk(bytes), QString(lf).replace(u"银行存款"_s, u"其他货币资金"_s));
    // A second object has to load the file again, so this does not depend on what `ini` holds in
    // memory.
    EXPECT_EQ(TqeIniFile(path()).ReadString(u"LastSelect"_s, u"FieldValue1"_s, QString()), u"其他货币资金"_s);
}

// The host's code page as the environment configures it, for the life of the object.
class ScopedCodePage {
public:
    explicit ScopedCodePage(const char* name)
    {
        // Null leaves the environment alone, for the cases that run without a configured code
        // page.
        if (name != nullptr)
            qputenv("QE_CODE_PAGE", name);
    }
    // Removes the variable, so one case's code page does not carry over to the next.
    ~ScopedCodePage() { qunsetenv("QE_CODE_PAGE"); }
    // A copy would unset the variable while the other object still relies on it.
    ScopedCodePage(const ScopedCodePage&) = delete;
    ScopedCodePage& operator=(const ScopedCodePage&) = delete;
};

// 值 is D6 B5 in GBK, which also forms a UTF-8 character (ֵ), and ASCII alone is UTF-8 too: the
// host's files must read as the host wrote them, ours as we did, and each stay as it was.
TEST_F(IniFile, TheEncodingIsDecidedByARuleThatNeverMisreadsTheHostsFiles)
{
    struct Case {
        const char* name;
        const char* codePage; // null: not configured
        QByteArray before;
        std::optional<QString> k; // none: the file cannot be read, nor is it written
        QByteArray later;         // how the value 值 written after it stands in the file
    };
    // This first line is no encoding marker, yet the file must be taken as UTF-8.
    const QByteArray earlier = "; 操作员的设置（由 qe-host 在登录时创建）\n[S]\nk=银行\n";
    // 值 is U+503C: D6 B5 in GBK, E5 80 BC in UTF-8, AD C8 in Big5 and 3C 50 in little-endian
    // UTF-16, so the bytes of the later entry show which encoding was used. D6 B5 read as UTF-8 is
    // U+05B5 instead. The UTF-16 arrays are given with their sizes, because a zero byte would
    // otherwise end them.
    const Case cases[] = {
        {"GBK bytes that form UTF-8 too", nullptr, "[S]\nk=\xD6\xB5\n", u"值"_s, "later=\xD6\xB5\n"},
        {"ASCII alone", nullptr, "[S]\nk=abc\n", u"abc"_s, "later=\xD6\xB5\n"},
        {"UTF-8 with a byte-order mark", nullptr, "\xEF\xBB\xBF[S]\nk=\xD6\xB5\n", u"\u05B5"_s,
         "later=\xE5\x80\xBC\n"},
        {"UTF-8 with our marker", nullptr, "; encoding=UTF-8\r\n[S]\r\nk=\xD6\xB5\r\n", u"\u05B5"_s,
         "later=\xE5\x80\xBC\r\n"},
        {"an operator's file of an earlier version", nullptr, earlier, u"银行"_s, "later=\xE5\x80\xBC\n"},
        {"UTF-8 that GBK cannot read", nullptr, "[S]\nk=\xE5\x80\xBC\n", u"值"_s, "later=\xE5\x80\xBC\n"},
        {"UTF-16 with a byte-order mark", nullptr, QByteArray("\xFF\xFE[\0S\0]\0\n\0k\0=\0\x3C\x50\n\0", 18),
         u"值"_s, QByteArray("l\0a\0t\0e\0r\0=\0\x3C\x50\n\0", 16)},
        {"our marker over bytes that are not UTF-8",
         nullptr,
         "; encoding=UTF-8\n[S]\nk=\xD6\n",
         std::nullopt,
         {}},
        {"the host's code page configured", "Big5", "[S]\nk=\xAD\xC8\n", u"值"_s, "later=\xAD\xC8\n"},
        {"a Windows code page number", "950", "[S]\nk=\xAD\xC8\n", u"值"_s, "later=\xAD\xC8\n"},
        {"a code page that does not exist", "no-such-code-page", "[S]\nk=\xD6\xB5\n", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be set before the TqeIniFile is made, and lives until the end of this round.
        const ScopedCodePage codePage(c.codePage);
        writeBytes(c.before);
        TqeIniFile ini(path());
        // The default differs from each stored value, so getting it back means that the file was
        // not read.
        EXPECT_EQ(ini.ReadString(u"S"_s, u"k"_s, u"(unread)"_s), c.k.value_or(u"(unread)"_s));
        if (!c.k) {
            // A file that could not be decoded must not be written, since its other contents would
            // be lost.
            EXPECT_THROW(ini.WriteString(u"S"_s, u"later"_s, u"值"_s), Exception);
            EXPECT_EQ(readBytes(), c.before);
            continue;
        }
        ini.WriteString(u"S"_s, u"later"_s, u"值"_s);
        // The old entry is read again after the write, to catch a rewrite that mixes two
        // encodings.
        EXPECT_EQ(ini.ReadString(u"S"_s, u"k"_s, QString()), *c.k);
        EXPECT_EQ(ini.ReadString(u"S"_s, u"later"_s, QString()), u"值"_s);
        const QByteArray after = readBytes();
        EXPECT_TRUE(after.endsWith(c.later)) << after.toHex(' ').toStdString();
        // Three bytes cover a UTF-8 byte-order mark, EF BB BF, and are enough to recognise the
        // start of the other files. The second choice is for UTF-8 found without mark or marker,
        // which may gain the marker line.
        EXPECT_TRUE(after.startsWith(c.before.first(3)) || after.startsWith("; encoding=UTF-8\n"))
            << "the mark or marker stays, or UTF-8 gets the marker: " << after.toHex(' ').toStdString();
    }
}

TEST_F(IniFile, TextThatGbkCannotHoldIsRefusedAndTheFileKept)
{
    const QByteArray original = toGbk(u"[LastSelect]\r\nFieldValue1=银行存款\r\n"_s);
    writeBytes(original);
    TqeIniFile ini(path());
    // GBK has no code for the emoji. The write must throw and not store a substitute character in
    // its place.
    EXPECT_THROW(ini.WriteString(u"LastSelect"_s, u"FieldValue1"_s, u"存款😀"_s), Exception);
    EXPECT_EQ(readBytes(), original);
}

TEST_F(IniFile, NewFileIsUtf8WithOurMarkerAndLfAndItsFolderIsCreated)
{
    const QString name = u"operator/settings/user.ini"_s;
    TqeIniFile ini(path(name));
    // Reading a file that does not exist gives the default and is no error.
    EXPECT_EQ(ini.ReadString(u"LastSelect"_s, u"FieldName1"_s, u"none"_s), u"none"_s);
    ini.WriteString(u"LastSelect"_s, u"FieldName1"_s, u"科目"_s);
    // The second write must add neither another marker nor another section header.
    ini.WriteInteger(u"LastSelect"_s, u"iCount"_s, 1);
    EXPECT_EQ(readBytes(name), u"; encoding=UTF-8\n[LastSelect]\nFieldName1=科目\niCount=1\n"_s.toUtf8());
}

TEST_F(IniFile, ByteOrderMarkIsKept)
{
    writeBytes("\xEF\xBB\xBF[A]\nk=1\n");
    // The mark already tells the encoding, so the expected bytes have no marker line.
    TqeIniFile(path()).WriteInteger(u"A"_s, u"k"_s, 2);
    EXPECT_EQ(readBytes(), QByteArray("\xEF\xBB\xBF[A]\nk=2\n"));
}

TEST_F(IniFile, ValuesReadBackExactlyAsWritten)
{
    // Outer blanks and quotes are the hard ones: the reader trims values and strips a pair of
    // double quotes, so the writer has to protect such values. "=", ";", "#" and "[x]" must not be
    // taken as syntax inside a value.
    const QString values[] = {u"plain"_s,    u" leading"_s, u"trailing "_s, u"\"quoted\""_s,
                              u"'single'"_s, u"\""_s,       QString(),      u"a=b;c#d"_s,
                              u"[x]"_s,      u"中文 值"_s,  u"\"half"_s};
    TqeIniFile ini(path());
    for (const QString& value : values) {
        // The same key is overwritten each time, so a value must also replace whatever form the
        // previous one was stored in. The empty string must come back as such and not as the
        // default.
        ini.WriteString(u"S"_s, u"k"_s, value);
        EXPECT_EQ(ini.ReadString(u"S"_s, u"k"_s, u"default"_s), value) << value.toStdString();
    }
}

TEST_F(IniFile, ReadsTheWayOlderHostsWroteTheirFiles)
{
    // Hand-made irregularities: an entry before the first section, a commented entry, loose
    // blanks, quotes, a repeated key, doubtful numbers, and a section repeated in another letter
    // case.
    writeBytes("k0=outside\n"
               "[S]\n"
               "; k1=comment\n"
               "  k2  =  spaced  \n"
               "k3=\"quoted \"\n"
               "k4=first\n"
               "k4=second\n"
               "n1= 42 \n"
               "n2=4x\n"
               "n3=99999999999\n"
               "[s]\n"
               "k5=second section of the same name\n");
    TqeIniFile ini(path());
    struct Case {
        QString key;
        QString value;
    };
    // "-" is the default and stands for not found: k0 lies outside a section, k1 is a comment, and
    // k5 is in the second [s], which is not searched. Of the two k4 lines the first counts.
    const Case cases[] = {{u"k0"_s, u"-"_s},       {u"k1"_s, u"-"_s},     {u"k2"_s, u"spaced"_s},
                          {u"k3"_s, u"quoted "_s}, {u"k4"_s, u"first"_s}, {u"k5"_s, u"-"_s}};
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(u"S"_s, c.key, u"-"_s), c.value) << c.key.toStdString();
    // Blanks around a number are ignored, but the rest must be a number as a whole: "4x" gives the
    // default, not 4. 99999999999 is above 2147483647, the largest 32-bit int, and gives the
    // default too.
    EXPECT_EQ(ini.ReadInteger(u"S"_s, u"n1"_s, -1), 42);
    EXPECT_EQ(ini.ReadInteger(u"S"_s, u"n2"_s, -1), -1);
    EXPECT_EQ(ini.ReadInteger(u"S"_s, u"n3"_s, -1), -1);
}

TEST_F(IniFile, EntriesThatWouldChangeTheFilesMeaningAreRefused)
{
    const QByteArray original("[S]\nk=1\n");
    writeBytes(original);
    struct Case {
        const char* name;
        QString section, key, value;
    };
    // Written as they are, these would read back as something else: key "a=b" with value "v" gives
    // the line "a=b=v", which is key "a" with value "b=v", and the value "a\nb" would put "b" on a
    // line of its own.
    const Case cases[] = {
        {"key with =", u"S"_s, u"a=b"_s, u"v"_s},        {"empty key", u"S"_s, QString(), u"v"_s},
        {"key like a section", u"S"_s, u"[k"_s, u"v"_s}, {"key like a comment", u"S"_s, u";k"_s, u"v"_s},
        {"blank around key", u"S"_s, u" k"_s, u"v"_s},   {"section with ]", u"a]b"_s, u"k"_s, u"v"_s},
        {"empty section", QString(), u"k"_s, u"v"_s},    {"line break in value", u"S"_s, u"k"_s, u"a\nb"_s},
        {"return in value", u"S"_s, u"k"_s, u"a\rb"_s},
    };
    TqeIniFile ini(path());
    for (const Case& c : cases)
        EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), Exception) << c.name;
    // One comparison after the loop is enough, since a change made by an earlier case would still
    // show.
    EXPECT_EQ(readBytes(), original);
}

TEST_F(IniFile, UnwritablePathReadsDefaultsAndRefusesWritesClearly)
{
    // A plain file stands where the folder would have to be, so neither opening nor creating the
    // path can work. Unlike missing permissions, this also holds for a privileged user.
    writeBytes("not a folder", u"plain"_s);
    const QString unwritable = path(u"plain/user.ini"_s);
    TqeIniFile ini(unwritable);
    EXPECT_EQ(ini.ReadString(u"S"_s, u"k"_s, u"default"_s), u"default"_s);
    EXPECT_EQ(ini.ReadInteger(u"S"_s, u"k"_s, 7), 7);
    try {
        ini.WriteString(u"S"_s, u"k"_s, u"v"_s);
        // Reached only when nothing was thrown; without it a write that fails silently would pass.
        FAIL() << "the write must fail";
    } catch (const Exception& error) {
        // The message must name the file in the platform's own path style, so that a user can find
        // it.
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(unwritable))) << error.what();
    }
    EXPECT_EQ(readBytes(u"plain"_s), QByteArray("not a folder"));
}

TEST_F(IniFile, UnreadableFileReadsDefaultsAndIsNeverOverwritten)
{
    // Neither UTF-8 nor GBK: a lead byte with no second byte, and bytes GBK never uses.
    const QByteArray garbled("[S]\nk=\x81\n\xFF\xFE\x00\x01", 12);
    writeBytes(garbled);
    // A folder with the name of a settings file exists but cannot be read as one, which must not
    // be treated like a missing file that may be created.
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"folder.ini"_s));
    for (const QString& name : {u"user.ini"_s, u"folder.ini"_s}) {
        TqeIniFile ini(path(name));
        EXPECT_EQ(ini.ReadString(u"S"_s, u"k"_s, u"default"_s), u"default"_s) << name.toStdString();
        EXPECT_THROW(ini.WriteString(u"S"_s, u"k"_s, u"v"_s), Exception) << name.toStdString();
    }
    // Only user.ini has bytes to compare; for the folder the refused write is the check.
    EXPECT_EQ(readBytes(), garbled);
}

TEST_F(IniFile, ReadIniValueKeepsThePresetWhenNothingIsStored)
{
    writeBytes("[SysInfo]\nAccountDateStep=3\nBad=three\n");
    struct Case {
        const char* name;
        QString file, key;
        int expected;
    };
    const Case cases[] = {
        {"stored", path(), u"AccountDateStep"_s, 3},
        {"missing key", path(), u"Other"_s, 0},
        {"not a number", path(), u"Bad"_s, 0},
        {"missing file", path(u"none.ini"_s), u"AccountDateStep"_s, 0},
    };
    for (const Case& c : cases) {
        // Starts at 0, so the 3 of the first case can only come from the file.
        int value = 0;
        ReadIniValue(c.file, u"SysInfo"_s, c.key, value);
        EXPECT_EQ(value, c.expected) << c.name;
    }
}

TEST(IniFilename, IsInTheUsersConfigurationFolder)
{
    // Must come before both lookups, so that they resolve to the same test folder and not the
    // user's own.
    QStandardPaths::setTestModeEnabled(true);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // An empty location would make the comparison below meaningless.
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(IniFilename(), folder + u"/user.ini"_s);
}

} // namespace
