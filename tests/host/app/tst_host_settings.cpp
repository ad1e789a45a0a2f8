/*
 * Checks the host's settings files and the shared memory block that carries the grid colours. The
 * settings tests work on ini files in temporary folders: they call loadGridColors or
 * ensureUserSettingsFile, then compare the colours returned, the warnings collected and the bytes
 * left on disk. The publication tests create a SharedSettingsPublication under a handle made from
 * the process id, open its block again by name as another program would, and read it byte by byte.
 * The name must vanish with the publication object, so the inner scopes of these tests are part of
 * what they check.
 */
#include "Qeiniutils.h"
#include "app/HostSettingsFile.h"
#include "app/SharedSettingsPublication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// expected content simply fails.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because fatal assertions need that. A failed open ends this helper alone and the
// calling test goes on. The QFile's destructor flushes and closes, so the content is on disk when
// the call returns.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

TEST(HostSettingsFile, IsTheExecutablePathWithIni)
{
    EXPECT_TRUE(hostSettingsFilePath().endsWith(u"/tst_host_settings.ini"_s))
        << hostSettingsFilePath().toStdString();
}

TEST(HostSettingsFile, MissingSettingsAreWrittenWithTheirDefaults)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"qe-host.ini"_s);
    QStringList warnings;
    EXPECT_EQ(loadGridColors(path, warnings), defaultGridColors());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    const QByteArray written = readFile(path);
    // BackColor and AccountDateStep are checked with their values, the other keys by name alone;
    // their colours are already compared through defaultGridColors().
    for (const char* line : {"[Grid]", "BackColor=#ffffff", "EvenRowColor=", "SelectedColor=",
                             "PendingFontColor=", "[SysInfo]", "AccountDateStep=0"})
        EXPECT_TRUE(written.contains(line)) << line << "\n" << written.toStdString();

    // A second start finds everything and leaves the file as it is.
    EXPECT_EQ(loadGridColors(path, warnings), defaultGridColors());
    EXPECT_EQ(readFile(path), written);
}

TEST(HostSettingsFile, TheOperatorsFileIsCreatedWhenMissingAndOtherwiseLeftAlone)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"config/qe-host/user.ini"_s);
    QStringList warnings;
    ensureUserSettingsFile(path, warnings);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    ASSERT_TRUE(QFile::exists(path)) << "with its folders";
    // UTF-8 that says so, so that the values remembered in it never read as the host's code page.
    TqeIniFile(path).WriteString(u"LastSelect"_s, u"FieldValue1"_s, u"银行"_s);
    // Read after WriteString, so it also shows that storing a value keeps the comment lines at the
    // top.
    EXPECT_TRUE(readFile(path).startsWith("; encoding=UTF-8\n; 操作员的设置"))
        << readFile(path).toStdString();
    EXPECT_EQ(TqeIniFile(path).ReadString(u"LastSelect"_s, u"FieldValue1"_s, QString()), u"银行"_s);

    // These bytes are not valid UTF-8 and the line ends are CRLF, so a re-encoding or a changed
    // line end would show in the byte comparison.
    const QByteArray gbk = "[LastSelect]\r\niCount=1\r\nFieldValue1=\xd2\xf8\xd0\xd0\r\n"; // 银行
    writeFile(path, gbk);
    ensureUserSettingsFile(path, warnings);
    EXPECT_EQ(readFile(path), gbk);

    // A plain file stands where the path needs a folder, so creating it fails whatever rights the
    // test runs with, root included.
    const QString blocked = folder.filePath(u"file/user.ini"_s);
    writeFile(folder.filePath(u"file"_s), "not a folder");
    ensureUserSettingsFile(blocked, warnings);
    // All three calls share the list, so a single entry also shows that the existing GBK file
    // caused no warning.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(blocked)) << warnings[0].toStdString();
}

// The file the package installs in /etc, which operators cannot write: the host finds every key
// in it with its default and writes nothing.
TEST(HostSettingsFile, ThePackagedFileHoldsEveryDefault)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"qe-host.ini"_s);
    // Works on a copy because loadGridColors writes missing keys back into the file it reads.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QE_PACKAGED_SETTINGS_FILE), path));
    const QByteArray packaged = readFile(path);
    QStringList warnings;
    EXPECT_EQ(loadGridColors(path, warnings), defaultGridColors());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    EXPECT_EQ(readFile(path), packaged);
}

TEST(HostSettingsFile, ColoursComeFromTheGridSection)
{
    struct Case {
        const char* name;
        QByteArray content;
        GridColors expected;
        // A key that is left out takes its default silently; a value that is there but cannot be
        // read as a colour counts as one warning.
        int warnings;
    };
    const GridColors d = defaultGridColors();
    // "#00F" is the short form of "#0000ff" and so equals Qt::blue. The lower-case section and key
    // show that their case does not matter.
    const Case cases[] = {
        {"all four",
         "[Grid]\nBackColor=#102030\nEvenRowColor=#405060\nSelectedColor=#708090\nPendingFontColor=#a0b0c0\n",
         {QColor(0x10, 0x20, 0x30), QColor(0x40, 0x50, 0x60), QColor(0x70, 0x80, 0x90),
          QColor(0xa0, 0xb0, 0xc0)},
         0},
        {"names and case",
         "[grid]\nbackcolor=red\nSelectedColor=#00F\n",
         {QColor(Qt::red), d.evenRow, QColor(Qt::blue), d.pendingFont},
         0},
        {"a value that is no colour",
         "[Grid]\nBackColor=paleish\nEvenRowColor=#010203\n",
         {d.back, QColor(1, 2, 3), d.selected, d.pendingFont},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"qe-host.ini"_s);
        writeFile(path, c.content);
        QStringList warnings;
        EXPECT_EQ(loadGridColors(path, warnings), c.expected);
        EXPECT_EQ(warnings.size(), c.warnings) << warnings.join(u'\n').toStdString();
    }
}

TEST(HostSettingsFile, ABadValueIsNamedAndKeptInTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"qe-host.ini"_s);
    writeFile(path, "; the operator's notes\n[Grid]\nBackColor=paleish\n");
    QStringList warnings;
    loadGridColors(path, warnings);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(u"BackColor=paleish"_s)) << warnings[0].toStdString();
    const QByteArray after = readFile(path);
    // The prefix holds the bad line unchanged. As it has no EvenRowColor, finding that key
    // afterwards means that the missing keys were added behind the operator's text.
    EXPECT_TRUE(after.startsWith("; the operator's notes\n[Grid]\nBackColor=paleish\n"))
        << after.toStdString();
    EXPECT_TRUE(after.contains("EvenRowColor=")) << after.toStdString();
}

TEST(HostSettingsFile, AFileThatCannotBeWrittenGivesDefaultsAndOneWarning)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"qe-host.ini"_s);
    // Unlike a file without its write bit, a folder of that name cannot be opened for writing even
    // by root.
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"qe-host.ini"_s)); // a folder where the file should be
    QStringList warnings;
    EXPECT_EQ(loadGridColors(path, warnings), defaultGridColors());
    // One warning stands for the whole file, not one for each key that could not be written.
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].contains(u"qe-host.ini"_s)) << warnings[0].toStdString();
}

// Names unlikely to meet a real host: negative handles, from this process's id.
std::int32_t testHandle(int n)
{
    // For process id 1234 and n = 1 this gives -12341. Keep n between 0 and 9 and different in
    // each test, or two tests may share a block name. Linux process ids go up to 2^22, so the
    // product fits in 32 bits.
    return -(static_cast<std::int32_t>(::getpid()) * 10 + n);
}

std::uint32_t colorAt(const SharedMemoryBlock& block, std::size_t offset)
{
    // Reads four bytes without a range check: offset + 4 must not exceed the block's size. The
    // highest offset used here, 308, ends at 312 of 352.
    return qFromLittleEndian<std::uint32_t>(static_cast<const std::uint8_t*>(block.data()) + offset);
}

TEST(SharedSettingsPublication, PublishesTheColoursAtTheirOffsetsUntilItGoes)
{
    const std::int32_t handle = testHandle(1);
    // Spelled out here, so that a changed name in sharedSettingsBlockName is noticed. The minus
    // sign of the handle is part of the name.
    const QString name = u"GlobalMemoryVariantOf%1"_s.arg(handle);
    EXPECT_EQ(sharedSettingsBlockName(handle), name);
    // None of the twelve components is zero, so each one counts in the sum of non-zero bytes
    // below.
    const GridColors colors{QColor(0x11, 0x22, 0x33), QColor(0x44, 0x55, 0x66), QColor(0x77, 0x88, 0x99),
                            QColor(0xAA, 0xBB, 0xCC)};
    {
        const SharedSettingsPublication publication(handle, colors);
        EXPECT_EQ(publication.name(), name);
        std::optional<SharedMemoryBlock> seen = SharedMemoryBlock::open(name);
        ASSERT_TRUE(seen);
        ASSERT_EQ(seen->size(), 352u);
        // Byte 256 holds red 0x11, 257 green 0x22, 258 blue 0x33 and 259 zero, which reads as
        // 0x332211 in little-endian order.
        EXPECT_EQ(colorAt(*seen, 256), 0x332211u);
        EXPECT_EQ(colorAt(*seen, 260), 0x665544u);
        // The colours do not lie side by side: the four bytes at 264 are skipped, and the pending
        // font colour follows only at 308.
        EXPECT_EQ(colorAt(*seen, 268), 0x998877u);
        EXPECT_EQ(colorAt(*seen, 308), 0xCCBBAAu);
        const auto* bytes = static_cast<const std::uint8_t*>(seen->data());
        int nonZero = 0;
        for (std::size_t i = 0; i < seen->size(); ++i)
            nonZero += bytes[i] != 0;
        EXPECT_EQ(nonZero, 12); // three bytes of each colour, nothing else
    }
    EXPECT_FALSE(SharedMemoryBlock::open(name));
}

TEST(SharedSettingsPublication, ReplacesABlockLeftOverByAnEndedProcess)
{
    const std::int32_t handle = testHandle(2);
    const QString name = sharedSettingsBlockName(handle);
    // What a crashed host leaves: a block of the name, too small and full of old bytes.
    SharedMemoryBlock stale = SharedMemoryBlock::openOrCreate(name, 64);
    // With 0xFF in every old byte, anything carried over into the new block would show, as in the
    // check that byte 0 is 0.
    std::memset(stale.data(), 0xFF, stale.size());
    {
        const SharedSettingsPublication publication(handle, defaultGridColors());
        std::optional<SharedMemoryBlock> seen = SharedMemoryBlock::open(name);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->size(), 352u);
        EXPECT_EQ(static_cast<const std::uint8_t*>(seen->data())[0], 0);
        EXPECT_EQ(colorAt(*seen, 256), colorRef(defaultGridColors().back));
    }
    // The name is gone although stale, which had opened the block before the publication, still
    // exists here.
    EXPECT_FALSE(SharedMemoryBlock::open(name));
}

TEST(SharedSettingsPublication, ColourValuesHaveRedInTheLowByte)
{
    EXPECT_EQ(colorRef(QColor(0x12, 0x34, 0x56)), 0x563412u);
    EXPECT_EQ(colorRef(QColor(0x12, 0x34, 0x56, 0x00)), 0x563412u); // alpha is not stored
    // Hue 0 at full saturation and value is pure red, so only the low byte is set.
    EXPECT_EQ(colorRef(QColor::fromHsv(0, 255, 255)), 0x0000FFu);   // converted to RGB first
}

} // namespace
