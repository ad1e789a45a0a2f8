/*
 * Tests the module's helper functions without a real host: dictionary lists, the account date,
 * system parameters, parameter text, and the colours read from the shared settings block. Where
 * the business service is involved, a test scripts its answer first, calls the function, and then
 * compares the returned number, the output values and, for parameters, the message boxes. The
 * settings block is state of the whole process: it is attached, read and released, and the fixture
 * releases it after each test so that the next one starts detached.
 */
#include "ModuleTestSupport.h"
#include "Qexmloperate.h"
#include "core/Exception.h"
#include "core/SharedMemoryBlock.h"
#include "shared/ParamText.h"
#include "shared/qePubUtils.h"
#include "tests/support/ScriptedBusinessService.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Builds rows with the keys 1, 2 and so on and the texts 名称1, 名称2; with 0 entries the recordset
// still has its two fields but no rows.
QString dictionaryText(int entries)
{
    std::vector<std::vector<Variant>> rows;
    for (int i = 1; i <= entries; ++i)
        rows.push_back({QString::number(i), u"名称%1"_s.arg(i)});
    return recordsetText({{u"VC_KEY"_s, AdoType::VarWChar, 20}, {u"VC_TEXT"_s, AdoType::VarWChar, 100}},
                         rows);
}

struct DictionaryCase {
    const char* name;
    QString dictionary;
    // Serves both as the number of rows the host sends and as the expected return value. The
    // add-all entry is not counted: with two rows the lists hold three entries and the call still
    // returns 2.
    int entries;
    bool addAll;
    // An empty Variant leaves the choice to the dictionary, a boolean overrides it, and a text
    // such as "no" is treated as if nothing had been given.
    Variant showCode;
    QStringList keys;
    QStringList display;
};

class FillDictionary : public testing::TestWithParam<DictionaryCase> {};

// The same rows are answered whatever the request says, so differences between the cases come from
// the function alone. Both lists start with an old entry, which must be gone afterwards.
TEST_P(FillDictionary, FillsBothListsFromTheHost)
{
    const DictionaryCase& c = GetParam();
    ScriptedBusinessService service;
    service.answerWith(u"qeHost_Dictionary"_s, [&c](const QString&) {
        return ScriptedBusinessService::Answer{0, dictionaryText(c.entries), {}};
    });
    QStringList keys{u"old"_s};
    QStringList display{u"旧"_s};

    EXPECT_EQ(FillDictionaryToItems(c.dictionary, &keys, &display, c.addAll, c.showCode), c.entries);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(display, c.display);
}

// Whether the code is put before the name depends on the dictionary: the user list gives 名称1, the
// fund books give 1_名称1. The add-all entry, with key 0, comes first, but only when there are at
// least two entries to choose from.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillDictionary,
    testing::Values(
        DictionaryCase{"user list shows names only",
                       u"用户列表"_s,
                       2,
                       false,
                       Variant(),
                       {u"1"_s, u"2"_s},
                       {u"名称1"_s, u"名称2"_s}},
        DictionaryCase{"user list with code forced on",
                       u"用户列表"_s,
                       2,
                       false,
                       Variant(true),
                       {u"1"_s, u"2"_s},
                       {u"1_名称1"_s, u"2_名称2"_s}},
        DictionaryCase{"fund books show codes",
                       u"基金账套"_s,
                       2,
                       false,
                       Variant(),
                       {u"1"_s, u"2"_s},
                       {u"1_名称1"_s, u"2_名称2"_s}},
        DictionaryCase{"fund books with code switched off",
                       u"基金账套"_s,
                       2,
                       false,
                       Variant(false),
                       {u"1"_s, u"2"_s},
                       {u"名称1"_s, u"名称2"_s}},
        DictionaryCase{"a text option counts as the default",
                       u"管理账套"_s,
                       1,
                       false,
                       Variant(u"no"_s),
                       {u"1"_s},
                       {u"1_名称1"_s}},
        DictionaryCase{"add-all entry before several",
                       u"用户列表"_s,
                       2,
                       true,
                       Variant(),
                       {u"0"_s, u"1"_s, u"2"_s},
                       {u"<全部>"_s, u"名称1"_s, u"名称2"_s}},
        DictionaryCase{"no add-all entry before a single one",
                       u"用户列表"_s,
                       1,
                       true,
                       Variant(),
                       {u"1"_s},
                       {u"名称1"_s}},
        DictionaryCase{
            "an empty dictionary leaves what the host left", u"用户列表"_s, 0, true, Variant(), {}, {}}),
    [](const testing::TestParamInfo<DictionaryCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "add-all
        // entry before several" becomes addall_entry_before_several.
        return QString::fromLatin1(info.param.name).replace(u' ', u'_').remove(u'-').toStdString();
    });

// A failure differs from an empty dictionary: it returns a negative number and leaves the old
// entries alone, where an empty one clears both lists.
TEST(FillDictionaryFailure, AFailingHostLeavesTheListsAndOneListMayBeMissing)
{
    ScriptedBusinessService service;
    service.fail(u"qeHost_Dictionary"_s, u"不可用"_s);
    QStringList keys{u"k"_s};
    QStringList display{u"d"_s};
    EXPECT_LT(FillDictionaryToItems(u"用户列表"_s, &keys, &display, true), 0);
    EXPECT_EQ(keys, QStringList{u"k"_s});
    EXPECT_EQ(display, QStringList{u"d"_s});

    service.answer(u"qeHost_Dictionary"_s, dictionaryText(2));
    // With no key list the display list is filled just as before, add-all entry included, and the
    // count is still 2.
    EXPECT_EQ(FillDictionaryToItems(u"基金账套"_s, nullptr, &display, true), 2);
    EXPECT_EQ(display, (QStringList{u"<全部>"_s, u"名称1"_s, u"名称2"_s}));
}

// The settings file of the running executable, removed again at the end of the test.
class HostSettingsFile {
public:
    // The file lies beside the executable under its full name with .ini added. It is closed here
    // so that the content is on disk before the code under test reads it.
    explicit HostSettingsFile(const QByteArray& content)
        : m_file(QCoreApplication::applicationFilePath() + u".ini"_s)
    {
        m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        m_file.write(content);
        m_file.close();
    }
    // A file left behind would give its step to the next case and to later runs.
    ~HostSettingsFile() { m_file.remove(); }

private:
    QFile m_file;
};

// The database date keeps its 14:30, while the account date is the day alone plus AccountDateStep.
// From 5 March a step of 3 gives 8 March and -1 gives 4 March. A missing file, a missing key and a
// value that is no number all count as a step of 0.
TEST(AccountDate, AddsTheStepToTheDatabaseDateAndDropsTheTime)
{
    ScriptedBusinessService service;
    service.answer(u"qeHost_DatabaseDate"_s, recordsetText({{u"D_NOW"_s, AdoType::DBTimeStamp}},
                                                           {{TDateTime::fromParts(2024, 3, 5, 14, 30)}}));
    EXPECT_EQ(GetDatabaseDate(), TDateTime::fromParts(2024, 3, 5, 14, 30));

    const std::vector<std::pair<QByteArray, TDateTime>> cases{
        {QByteArray(), TDateTime::fromParts(2024, 3, 5)},
        {"[SysInfo]\nOther=1\n", TDateTime::fromParts(2024, 3, 5)},
        {"[SysInfo]\nAccountDateStep=3\n", TDateTime::fromParts(2024, 3, 8)},
        {"[SysInfo]\nAccountDateStep=-1\n", TDateTime::fromParts(2024, 3, 4)},
        {"[SysInfo]\nAccountDateStep=abc\n", TDateTime::fromParts(2024, 3, 5)},
    };
    for (const auto& [content, expected] : cases) {
        // A null QByteArray stands for no file at all, which an empty content would not test. The
        // optional ends with each round and takes its file with it.
        std::optional<HostSettingsFile> file;
        if (!content.isNull())
            file.emplace(content);
        EXPECT_EQ(GetAccountDate(), expected) << content.constData();
    }
}

class SysParam : public testing::Test {
protected:
    // The output starts as "before", so a call that fails to write it is noticed. The fund is 7
    // and the default 3 unless a test gives another.
    int read(const QString& name, const QString& defaultValue = u"3"_s)
    {
        value = u"before"_s;
        return GetAccountSysParam(7, name, defaultValue, value);
    }

    ScriptedBusinessService service;
    MessageBoxRecorder boxes;
    QString value;
};

// Only the parameter's name is turned into capitals; the default x'y is sent as it was given.
TEST_F(SysParam, SendsTheNameInUpperCaseWithEveryValueEscaped)
{
    service.answer(u"Get_Account_SysParam"_s,
                   recordsetText({{u"VC_VALUE"_s, AdoType::VarWChar, 20}}, {{u"1"_s}}));
    EXPECT_EQ(read(u"jcsz_yhtcbkmszsffh"_s), 0);
    EXPECT_EQ(value, u"1");
    read(u"a\"b<c>&d"_s, u"x'y"_s);

    // Checked with ASSERT because the lines below index into the calls.
    ASSERT_EQ(service.calls().size(), 2u);
    EXPECT_EQ(service.calls()[0].paramXml,
              u"<Param FundID=\"7\" Param=\"JCSZ_YHTCBKMSZSFFH\" Default=\"3\" Desc=\"\"/>");
    // The escaped text is one element whose attributes hold exactly what was given.
    const TXMLOperator sent(service.calls()[1].paramXml);
    // The text is parsed again instead of compared literally, so what counts is the value that
    // arrives, whichever way the characters were escaped.
    EXPECT_EQ(sent.GetElementAttr({}, u"Param"_s).toString(), u"A\"B<C>&D");
    EXPECT_EQ(sent.GetElementAttr({}, u"Default"_s).toString(), u"x'y");
    EXPECT_TRUE(boxes.shown().empty());
}

// The default stands only when there is no record to read. A record holding NULL gives an empty
// text instead, and a number is turned into text, so 42 becomes "42".
TEST_F(SysParam, KeepsTheDefaultWhenThereIsNoValue)
{
    struct Case {
        const char* name;
        QString answer;
        QString expected;
    };
    const FieldDef field{u"VC_VALUE"_s, AdoType::VarWChar, 20};
    const std::vector<Case> cases{
        {"no recordset", QString(), u"3"_s},
        {"no records", recordsetText({field}, {}), u"3"_s},
        {"a NULL value", recordsetText({field}, {{Variant()}}), QString()},
        {"a number", recordsetText({{u"L_VALUE"_s, AdoType::Integer}}, {{42}}), u"42"_s},
    };
    for (const Case& c : cases) {
        // The host's return code is 1 here, and read must hand it on unchanged whether or not a
        // value was found.
        service.answer(u"Get_Account_SysParam"_s, c.answer, 1);
        EXPECT_EQ(read(u"P"_s), 1) << c.name;
        EXPECT_EQ(value, c.expected) << c.name;
    }
}

// The host's code comes back as it is, -3 in the first call, and the value falls back to the
// default both times. Without an error text the call fails silently.
TEST_F(SysParam, AFailureShowsTheHostsTextOnlyWhenThereIsOne)
{
    service.fail(u"Get_Account_SysParam"_s, u"参数表不可用"_s, -3);
    EXPECT_EQ(read(u"P"_s), -3);
    EXPECT_EQ(value, u"3");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, u"获取参数");
    EXPECT_EQ(boxes.shown()[0].text, u"参数表不可用");
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Warning);

    service.fail(u"Get_Account_SysParam"_s, QString());
    EXPECT_EQ(read(u"P"_s), -1);
    EXPECT_EQ(value, u"3");
    // Still the one box from the first failure; the second added none.
    EXPECT_EQ(boxes.shown().size(), 1u);
}

// Characters XML can hold are escaped, while those it cannot hold raise an exception naming the
// character and the value.
TEST(ParamText, RefusesATextXmlCannotCarry)
{
    // Line feed and tab become character references because an XML parser would turn raw ones
    // inside an attribute into spaces.
    EXPECT_EQ(xmlAttributeValue(u"a\"b\nc\t\x7f"), u"a&quot;b&#10;c&#9;&#127;");
    struct Case {
        const char* name;
        QString value;
        QString expected;
    };
    // U+0000 needs the explicit length of 3, or the text would end at the zero. The literal after
    // \x01 is split so that the digits 02 are not read as part of the escape. The long value is
    // 100 ones and one bad character, hence the 101 in its message.
    const Case cases[] = {
        {"U+0000", QStringView(u"a\0b", 3).toString(), u"U+0000"_s},
        {"another control character",
         u"10\x01"
         "02"_s,
         u"字符 U+0001，不能写入参数文本：10\x01"
         "02"_s},
        {"a noncharacter", u"\xFFFF"_s, u"U+FFFF"_s},
        {"a long value is cut", QString(100, u'1') + u"\x1b"_s, u"…（共 101 个字符）"_s},
    };
    for (const Case& c : cases) {
        try {
            xmlAttributeValue(c.value);
            // Reached only when nothing was thrown, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Exception& error) {
            EXPECT_TRUE(error.message().contains(c.expected)) << c.name << ": " << error.what();
        }
    }
}

// Each test attaches under a handle of its own, so that no block of another test or process is met.
class SharedSettingsBlock : public testing::Test {
protected:
    // Runs after a failed assertion too, so no attached block is carried over into the next test.
    ~SharedSettingsBlock() override { ReleaseSharedSettings(); }
    static QString blockName(std::int32_t applicationHandle)
    {
        return u"GlobalMemoryVariantOf%1"_s.arg(applicationHandle);
    }
    // Negative, so that no host's handle (a process id) is met, and apart from other test processes.
    static std::int32_t handle(int k) { return -4 * std::int32_t(QCoreApplication::applicationPid()) - k; }
    // Writes the lowest byte first whatever the machine's own order: 0x00F0E0D0 is stored as D0 E0
    // F0 00. The four bytes from the offset on must lie inside the block.
    static void writeColor(SharedMemoryBlock& block, std::size_t offset, std::uint32_t value)
    {
        auto* bytes = static_cast<std::uint8_t*>(block.data()) + offset;
        for (int i = 0; i < 4; ++i)
            bytes[i] = std::uint8_t(value >> (8 * i));
    }
};

TEST_F(SharedSettingsBlock, WithoutAHostBlockAZeroBlockIsCreatedAndRemovedOnRelease)
{
    EXPECT_EQ(SharedSettings(), nullptr);
    // Handles are spaced four apart for each process id, so k must stay between 0 and 3: process
    // 1000 uses -4000 to -4003 and process 1001 begins at -4004.
    AttachSharedSettings(handle(0));
    const std::uint8_t* attached = SharedSettings();
    ASSERT_NE(attached, nullptr);
    // A new block is all zeros, and zero read as a colour is black.
    for (const QColor& color :
         {GridBackColor(), GridEvenRowColor(), GridSelectedColor(), GridPendingFontColor()})
        EXPECT_EQ(color, QColor(Qt::black));
    // The other handle is ignored while a block is attached; changing blocks takes a release
    // first.
    AttachSharedSettings(handle(1));
    EXPECT_EQ(SharedSettings(), attached) << "a second attach opens nothing new";

    ReleaseSharedSettings();
    EXPECT_EQ(SharedSettings(), nullptr);
    // Opening by name finds nothing, so the release removed the block itself and did not merely
    // let go of it.
    EXPECT_FALSE(SharedMemoryBlock::open(blockName(handle(0))).has_value());
    // Releasing with nothing attached must do no harm, since the fixture's destructor does it
    // again.
    ReleaseSharedSettings();
}

TEST_F(SharedSettingsBlock, ReadsTheHostsColoursAtEachReadAndLeavesItsBlock)
{
    // Created before the attach, which makes the host its owner; the module only joins it and must
    // leave it in place.
    SharedMemoryBlock host = SharedMemoryBlock::openOrCreate(blockName(handle(2)), SharedSettingsSize);
    writeColor(host, GridBackColorOffset, 0x00FFFFFF);
    writeColor(host, GridEvenRowColorOffset, 0x00F0E0D0);
    writeColor(host, GridSelectedColorOffset, 0xFF00000D); // the system's highlight
    writeColor(host, GridPendingFontColorOffset, 0x000000FF);
    AttachSharedSettings(handle(2));

    EXPECT_EQ(GridBackColor(), QColor(255, 255, 255));
    EXPECT_EQ(GridEvenRowColor(), QColor(0xD0, 0xE0, 0xF0));
    EXPECT_EQ(GridSelectedColor(), QGuiApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(GridPendingFontColor(), QColor(Qt::red));
    // Written after the attach and seen without a new one, so colours are not kept from an earlier
    // read. The top colour byte is blue, so 0x00FF0000 is blue and not red.
    writeColor(host, GridBackColorOffset, 0x00FF0000);
    EXPECT_EQ(GridBackColor(), QColor(Qt::blue));

    ReleaseSharedSettings();
    EXPECT_TRUE(SharedMemoryBlock::open(blockName(handle(2))).has_value()) << "the host's block stays";
}

// A Windows host writes the system's colours as their number with the high byte set; they are
// the palette's colours of the same use.
TEST(ColorRef, SystemColoursAreThePalettesOfTheSameUse)
{
    const QPalette palette = QGuiApplication::palette();
    // With a high byte of FF, the low byte picks a system colour. Otherwise the value holds blue,
    // green and red from high to low, so 0x00C08040 is red 40, green 80, blue C0, and a high byte
    // of 02 changes nothing.
    const std::pair<std::uint32_t, QColor> cases[] = {
        {0xFF000005, palette.color(QPalette::Base)}, // window background
        {0xFF000008, palette.color(QPalette::Text)}, // window text
        {0xFF00000D, palette.color(QPalette::Highlight)},
        {0xFF00000E, palette.color(QPalette::HighlightedText)},
        {0xFF00000F, palette.color(QPalette::Button)}, // button face
        {0xFF000012, palette.color(QPalette::ButtonText)},
        {0xFF000018, palette.color(QPalette::ToolTipBase)},
        {0xFF0000C0, QColor(Qt::black)}, // no such system colour: black, as the system answers
        {0x00C08040, QColor(0x40, 0x80, 0xC0)},
        {0x02C08040, QColor(0x40, 0x80, 0xC0)}, // a palette-relative colour is its red, green and blue
    };
    for (const auto& [value, colour] : cases)
        EXPECT_EQ(colorFromColorRef(value), colour) << std::hex << value;
}

// SkinForm works without a block, but SkinDialogForm leaves the dialog untouched until one is
// attached. A plain QWidget does not fill its background by default, so a true value can only come
// from the skin.
TEST_F(SharedSettingsBlock, DialogsAreSkinnedOnlyWhileTheBlockIsAttached)
{
    QWidget form;
    QWidget dialog;
    SkinForm(&form, 0);
    SkinDialogForm(&dialog, 0);
    EXPECT_TRUE(form.autoFillBackground()) << "the host's skin fills the background";
    EXPECT_FALSE(dialog.autoFillBackground());

    AttachSharedSettings(handle(3));
    // The same dialog is skinned again, because attaching the block does not reach back to dialogs
    // that were skipped earlier.
    SkinDialogForm(&dialog, 0);
    EXPECT_TRUE(dialog.autoFillBackground());
}

} // namespace
