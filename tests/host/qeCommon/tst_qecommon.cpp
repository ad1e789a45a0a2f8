/*
 * Looks up two entry points of a library by name and checks what they return while a scripted
 * service answers in the host's place. A dictionary request goes out as XML carrying the
 * dictionary's name, and the reply comes back as recordset text or as a negative code with a
 * message. The fixture holds the dictionaries, the scripted handler that serves them and two lists
 * already filled with old entries, so a test can tell replaced lists from untouched ones. The date
 * test swaps in one failing answer after another and expects the local clock each time.
 */
#include "Dllinterface.h"
#include "HostLibraries.h"
#include "Qexmloperate.h"
#include "tests/support/ScriptedBusinessService.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The module reaches the library by name, as these tests do.
template <typename Entry> Entry entry(const char* name)
{
    // The cast is unchecked, so Entry must match the exported function's real signature. Tests
    // compare the result with nullptr before their first call, because calling through a null
    // pointer would crash the whole run.
    return reinterpret_cast<Entry>(GetLibProcAddress(u"qeCommon.dll"_s, name));
}

// Builds the reply a dictionary request expects: one row per entry, with the key in VC_KEY and the
// text in VC_TEXT. With no entries the text still describes both fields and has no rows, which is
// a valid empty dictionary and not a failure.
QString dictionaryText(const std::vector<std::pair<QString, QString>>& entries)
{
    std::vector<std::vector<Variant>> rows;
    for (const auto& [key, text] : entries)
        rows.push_back({key, text});
    return recordsetText({{u"VC_KEY"_s, AdoType::VarWChar, 20}, {u"VC_TEXT"_s, AdoType::VarWChar, 100}},
                         rows);
}

class DictionaryTest : public testing::Test {
protected:
    DictionaryTest()
    {
        // The handler runs once per request and looks in the map at that moment. Capturing this is
        // sound because the service is a member and does not outlive the fixture.
        service.answerWith(u"qeHost_Dictionary"_s, [this](const QString& param) {
            const QString name = TXMLOperator(param).GetElementAttr(u""_s, u"Name"_s).toString();
            const auto it = dictionaries.find(name);
            // A name that is not in the map is answered as a host failure with code -1, so a test
            // cannot mistake a mistyped name for an empty dictionary.
            if (it == dictionaries.end())
                return ScriptedBusinessService::Answer{-1, {}, u"没有字典"_s + name};
            return ScriptedBusinessService::Answer{0, dictionaryText(it->second), {}};
        });
    }

    int fill(const QString& name)
    {
        // utf16() points into the string's own buffer, so name has to stay alive for the whole
        // call. Its element type is not char16_t, hence the cast.
        return fillDictionary(reinterpret_cast<const char16_t*>(name.utf16()), &keys, &display);
    }

    ScriptedBusinessService service;
    std::map<QString, std::vector<std::pair<QString, QString>>> dictionaries{
        {u"用户列表"_s, {{u"7"_s, u"张三"_s}, {u"8"_s, u"李四"_s}}},
        {u"基金账套"_s, {{u"001"_s, u"华夏成长"_s}}},
        {u"用户账套"_s, {{u"001"_s, u"华夏成长"_s}, {u"003"_s, u"稳健收益"_s}}},
        {u"管理账套"_s, {}},
    };
    TFillDictionaryToItems fillDictionary = entry<TFillDictionaryToItems>("FillDictionaryToItems");
    // Both lists start with one old entry. A successful fill must drop it, and a failed one must
    // leave it in place.
    QStringList keys{u"old key"_s};
    QStringList display{u"old text"_s};
};

TEST_F(DictionaryTest, FillsKeysAndTextsOfEachHostDictionaryFromPositionZero)
{
    ASSERT_NE(fillDictionary, nullptr);
    for (const auto& [name, entries] : dictionaries) {
        SCOPED_TRACE(qPrintable(name));
        // Put back in each round, so the old entry has to disappear every time. This matters most
        // for the dictionary without entries, where the expected result is 0 and two empty lists.
        keys = {u"old key"_s};
        display = {u"old text"_s};
        QStringList expectedKeys;
        QStringList expectedTexts;
        for (const auto& [key, text] : entries) {
            expectedKeys.append(key);
            expectedTexts.append(text);
        }
        EXPECT_EQ(fill(name), static_cast<int>(entries.size()));
        EXPECT_EQ(keys, expectedKeys);
        EXPECT_EQ(display, expectedTexts);
        // The reply alone would not show that the right name was sent, so the XML of the latest
        // request is read back as well.
        EXPECT_EQ(TXMLOperator(service.calls().back().paramXml).GetElementAttr(u""_s, u"Name"_s),
                  Variant(name));
    }
}

TEST_F(DictionaryTest, EitherListMayBeMissing)
{
    ASSERT_NE(fillDictionary, nullptr);
    const QString name = u"用户列表"_s;
    const auto* text = reinterpret_cast<const char16_t*>(name.utf16());
    EXPECT_EQ(fillDictionary(text, nullptr, &display), 2);
    EXPECT_EQ(display, (QStringList{u"张三"_s, u"李四"_s}));
    EXPECT_EQ(fillDictionary(text, &keys, nullptr), 2);
    EXPECT_EQ(keys, (QStringList{u"7"_s, u"8"_s}));
    // The count does not depend on the lists: with both pointers null the two entries are still
    // counted. A null name gives 0.
    EXPECT_EQ(fillDictionary(text, nullptr, nullptr), 2);
    EXPECT_EQ(fillDictionary(nullptr, &keys, &display), 0);
}

TEST_F(DictionaryTest, UnknownDictionaryOrFailedCallLeavesTheListsAlone)
{
    ASSERT_NE(fillDictionary, nullptr);
    // One failing situation: script prepares the service, expected is the return value, and
    // asksHost says whether a request may reach the service at all.
    struct Case {
        const char* name;
        QString dictionary;
        std::function<void()> script;
        int expected;
        bool asksHost;
    };
    // The cases run in order on one service, and each script takes over from the answer set before
    // it. A host failure passes its own code through, here -3, while a reply that cannot be read
    // as a recordset with both fields gives -1. The unknown name gives 0 without a request.
    const Case cases[] = {
        {"unknown dictionary", u"科目列表"_s, [] {}, 0, false},
        {"host fails", u"用户列表"_s, [this] { service.fail(u"qeHost_Dictionary"_s, u"数据库不可用"_s, -3); },
         -3, true},
        {"not a recordset", u"用户列表"_s, [this] { service.answer(u"qeHost_Dictionary"_s, u"张三,李四"_s); },
         -1, true},
        {"empty result text", u"用户列表"_s, [this] { service.answer(u"qeHost_Dictionary"_s, u""_s); }, -1,
         true},
        {"fields missing", u"用户列表"_s,
         [this] {
             service.answer(u"qeHost_Dictionary"_s,
                            recordsetText({{u"VC_KEY"_s, AdoType::VarWChar, 20}}, {{u"7"_s}}));
         },
         -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        // Cleared just before the fill, so the check on calls below sees this case's request and
        // no earlier one.
        service.clearCalls();
        EXPECT_EQ(fill(c.dictionary), c.expected);
        // The lists are not reset between cases, so a change made by one case would also show in
        // those after it.
        EXPECT_EQ(keys, QStringList{u"old key"_s});
        EXPECT_EQ(display, QStringList{u"old text"_s});
        EXPECT_EQ(service.calls().empty(), !c.asksHost);
    }
}

TEST(GetDatabaseDate, IsTheDatabaseClockOrTheLocalClockWhenThatFails)
{
    const auto databaseDate = entry<TGetDatabaseDate>("GetDatabaseDate");
    ASSERT_NE(databaseDate, nullptr);
    ScriptedBusinessService service;
    const QString clock =
        recordsetText({{u"D_NOW"_s, AdoType::DBTimeStamp}}, {{TDateTime::fromParts(2024, 3, 15, 10, 30, 5)}});
    service.answer(u"qeHost_DatabaseDate"_s, clock);
    // The date is compared as a number of days with a fraction for the time, so equality within
    // rounding of a double is the right test.
    EXPECT_DOUBLE_EQ(databaseDate(), TDateTime::fromParts(2024, 3, 15, 10, 30, 5).days());

    struct Case {
        const char* name;
        std::function<void()> script;
    };
    // Four ways to get no usable date: the call fails, the recordset has no row, its row holds
    // null, or the text is no recordset. The last one looks like a date but is still not accepted
    // as one.
    const Case failures[] = {
        {"host fails", [&] { service.fail(u"qeHost_DatabaseDate"_s, u"数据库不可用"_s); }},
        {"no row",
         [&] {
             service.answer(u"qeHost_DatabaseDate"_s,
                            recordsetText({{u"D_NOW"_s, AdoType::DBTimeStamp}}, {}));
         }},
        {"null value",
         [&] {
             service.answer(u"qeHost_DatabaseDate"_s,
                            recordsetText({{u"D_NOW"_s, AdoType::DBTimeStamp}}, {{Variant()}}));
         }},
        {"not a recordset", [&] { service.answer(u"qeHost_DatabaseDate"_s, u"2024-03-15"_s); }},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        c.script();
        // The local clock moves during the call, so an exact value cannot be expected. Reading it
        // before and after gives the bounds the result must lie between.
        const double before = TDateTime::now().days();
        const double date = databaseDate();
        const double after = TDateTime::now().days();
        EXPECT_GE(date, before);
        EXPECT_LE(date, after);
    }
}

} // namespace
