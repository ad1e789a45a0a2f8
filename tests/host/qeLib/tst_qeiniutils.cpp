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
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString path(const QString& name = u"user.ini"_s) const { return folder.filePath(name); }

    void writeBytes(const QByteArray& bytes, const QString& name = u"user.ini"_s) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readBytes(const QString& name = u"user.ini"_s) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};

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
    writeBytes(filterSettings.toUtf8());
    {
        TqeIniFile ini(path());
        EXPECT_EQ(ini.ReadInteger(u"LastSelect"_s, u"iCount"_s, 0), 2);
        EXPECT_EQ(ini.ReadString(u"lastselect"_s, u"FIELDNAME1"_s, QString()), u"vc_code"_s);
        EXPECT_EQ(ini.ReadString(u"LastSelect"_s, u"FieldValue1"_s, QString()), u"银行存款"_s);
        ini.WriteInteger(u"LastSelect"_s, u"iCount"_s, 3);
        ini.WriteString(u"LastSelect"_s, u"FieldValue1"_s, u"现金"_s);
        ini.WriteString(u"LastSelect"_s, u"FieldTJ1"_s, u"4"_s);
        ini.WriteString(u"New"_s, u"Key"_s, u"值"_s);
    }
    const QString expected = u"; 上次的筛选条件\r\n"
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
    const QString lf = QString(filterSettings).replace(u"\r\n"_s, u"\n"_s);
    writeBytes(toGbk(lf));
    TqeIniFile ini(path());
    EXPECT_EQ(ini.ReadString(u"LastSelect"_s, u"FieldValue1"_s, QString()), u"银行存款"_s);
    ini.WriteString(u"LastSelect"_s, u"FieldValue1"_s, u"其他货币资金"_s);

    const QByteArray bytes = readBytes();
    EXPECT_FALSE(bytes.contains("\r\n"));
    EXPECT_EQ(fromGbk(bytes), QString(lf).replace(u"银行存款"_s, u"其他货币资金"_s));
    EXPECT_EQ(TqeIniFile(path()).ReadString(u"LastSelect"_s, u"FieldValue1"_s, QString()), u"其他货币资金"_s);
}

// 值 is D6 B5 in GBK, which also forms a UTF-8 character, and ASCII alone is UTF-8 too: the file
// must not become UTF-8 to the next read, nor to the older hosts that read it as GBK.
TEST_F(IniFile, GbkFileStaysGbkWhenItsNewBytesWouldFormUtf8)
{
    struct Case {
        const char* name;
        QString before, value, after;
    };
    const Case cases[] = {
        {"bytes that form UTF-8", u"[S]\nk=银\nother=值\n"_s, u"值"_s,
         u"; 本文件为 GBK 编码\n[S]\nk=值\nother=值\nlater=银行\n"_s},
        {"ASCII alone", u"[S]\nk=银\n"_s, u"abc"_s, u"; 本文件为 GBK 编码\n[S]\nk=abc\nlater=银行\n"_s},
    };
    for (const Case& c : cases) {
        writeBytes(toGbk(c.before));
        TqeIniFile ini(path());
        ini.WriteString(u"S"_s, u"k"_s, c.value);
        ini.WriteString(u"S"_s, u"later"_s, u"银行"_s);
        EXPECT_EQ(readBytes(), toGbk(c.after)) << c.name;
        EXPECT_EQ(ini.ReadString(u"S"_s, u"k"_s, QString()), c.value) << c.name;
        EXPECT_EQ(ini.ReadString(u"S"_s, u"later"_s, QString()), u"银行"_s) << c.name;
    }
}

TEST_F(IniFile, TextThatGbkCannotHoldIsRefusedAndTheFileKept)
{
    const QByteArray original = toGbk(u"[LastSelect]\r\nFieldValue1=银行存款\r\n"_s);
    writeBytes(original);
    TqeIniFile ini(path());
    EXPECT_THROW(ini.WriteString(u"LastSelect"_s, u"FieldValue1"_s, u"存款😀"_s), Exception);
    EXPECT_EQ(readBytes(), original);
}

TEST_F(IniFile, NewFileIsUtf8WithLfAndItsFolderIsCreated)
{
    const QString name = u"operator/settings/user.ini"_s;
    TqeIniFile ini(path(name));
    EXPECT_EQ(ini.ReadString(u"LastSelect"_s, u"FieldName1"_s, u"none"_s), u"none"_s);
    ini.WriteString(u"LastSelect"_s, u"FieldName1"_s, u"科目"_s);
    ini.WriteInteger(u"LastSelect"_s, u"iCount"_s, 1);
    EXPECT_EQ(readBytes(name), u"[LastSelect]\nFieldName1=科目\niCount=1\n"_s.toUtf8());
}

TEST_F(IniFile, ByteOrderMarkIsKept)
{
    writeBytes("\xEF\xBB\xBF[A]\nk=1\n");
    TqeIniFile(path()).WriteInteger(u"A"_s, u"k"_s, 2);
    EXPECT_EQ(readBytes(), QByteArray("\xEF\xBB\xBF[A]\nk=2\n"));
}

TEST_F(IniFile, ValuesReadBackExactlyAsWritten)
{
    const QString values[] = {u"plain"_s,    u" leading"_s, u"trailing "_s, u"\"quoted\""_s,
                              u"'single'"_s, u"\""_s,       QString(),      u"a=b;c#d"_s,
                              u"[x]"_s,      u"中文 值"_s,  u"\"half"_s};
    TqeIniFile ini(path());
    for (const QString& value : values) {
        ini.WriteString(u"S"_s, u"k"_s, value);
        EXPECT_EQ(ini.ReadString(u"S"_s, u"k"_s, u"default"_s), value) << value.toStdString();
    }
}

TEST_F(IniFile, ReadsTheWayOlderHostsWroteTheirFiles)
{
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
    const Case cases[] = {{u"k0"_s, u"-"_s},       {u"k1"_s, u"-"_s},     {u"k2"_s, u"spaced"_s},
                          {u"k3"_s, u"quoted "_s}, {u"k4"_s, u"first"_s}, {u"k5"_s, u"-"_s}};
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(u"S"_s, c.key, u"-"_s), c.value) << c.key.toStdString();
    EXPECT_EQ(ini.ReadInteger(u"S"_s, u"n1"_s, -1), 42);
    EXPECT_EQ(ini.ReadInteger(u"S"_s, u"n2"_s, -1), -1);
    EXPECT_EQ(ini.ReadInteger(u"S"_s, u"n3"_s, -1), -1);
}

TEST_F(IniFile, SectionValuesAreTheKeysOfTheFirstSectionOfTheNameAsReadingReadsThem)
{
    writeBytes("k0=outside\n"
               "[S]\n"
               "; k1=comment\n"
               "  k2  =  spaced  \n"
               "k3=\"quoted \"\n"
               "K4=first\n"
               "not a key line\n"
               "k4=second\n"
               "[s]\n"
               "k5=second section of the same name\n");
    TqeIniFile ini(path());
    using Entries = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(
        ini.ReadSectionValues(u"s"_s),
        (Entries{
            {u"k2"_s, u"spaced"_s}, {u"k3"_s, u"quoted "_s}, {u"K4"_s, u"first"_s}, {u"k4"_s, u"second"_s}}));
    EXPECT_TRUE(ini.ReadSectionValues(u"missing"_s).empty());
    EXPECT_TRUE(TqeIniFile(path(u"absent.ini"_s)).ReadSectionValues(u"S"_s).empty());
}

TEST_F(IniFile, EntriesThatWouldChangeTheFilesMeaningAreRefused)
{
    const QByteArray original("[S]\nk=1\n");
    writeBytes(original);
    struct Case {
        const char* name;
        QString section, key, value;
    };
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
    EXPECT_EQ(readBytes(), original);
}

TEST_F(IniFile, UnwritablePathReadsDefaultsAndRefusesWritesClearly)
{
    writeBytes("not a folder", u"plain"_s);
    const QString unwritable = path(u"plain/user.ini"_s);
    TqeIniFile ini(unwritable);
    EXPECT_EQ(ini.ReadString(u"S"_s, u"k"_s, u"default"_s), u"default"_s);
    EXPECT_EQ(ini.ReadInteger(u"S"_s, u"k"_s, 7), 7);
    try {
        ini.WriteString(u"S"_s, u"k"_s, u"v"_s);
        FAIL() << "the write must fail";
    } catch (const Exception& error) {
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(unwritable))) << error.what();
    }
    EXPECT_EQ(readBytes(u"plain"_s), QByteArray("not a folder"));
}

TEST_F(IniFile, UnreadableFileReadsDefaultsAndIsNeverOverwritten)
{
    // Neither UTF-8 nor GBK: a lead byte with no second byte, and bytes GBK never uses.
    const QByteArray garbled("[S]\nk=\x81\n\xFF\xFE\x00\x01", 12);
    writeBytes(garbled);
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"folder.ini"_s));
    for (const QString& name : {u"user.ini"_s, u"folder.ini"_s}) {
        TqeIniFile ini(path(name));
        EXPECT_EQ(ini.ReadString(u"S"_s, u"k"_s, u"default"_s), u"default"_s) << name.toStdString();
        EXPECT_THROW(ini.WriteString(u"S"_s, u"k"_s, u"v"_s), Exception) << name.toStdString();
    }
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
        int value = 0;
        ReadIniValue(c.file, u"SysInfo"_s, c.key, value);
        EXPECT_EQ(value, c.expected) << c.name;
    }
}

TEST(IniFilename, IsInTheUsersConfigurationFolder)
{
    QStandardPaths::setTestModeEnabled(true);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(IniFilename(), folder + u"/user.ini"_s);
}

} // namespace
