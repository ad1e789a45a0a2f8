// The tests of single filter conditions, on texts and numbers alone.
#include "list_frame/FilterConditions.h"

#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A is the text of the condition and B the text of the field tested against it. The code is text
// as well, because MatchCondition has to cope with one that is no integer.
struct ConditionCase {
    const char* A;
    const char* B;
    const char* code;
    bool isDate;
    bool passes;
};

TEST(FilterConditions, MatchCondition)
{
    // As the rows show, 0 is equal, 1 unequal, 2 B begins with A, 3 ends with it, 4 contains it, 5
    // does not, 6 B is greater, 7 B is smaller; other codes pass. Dates lose their dashes first:
    // 2024-01-05 becomes 20240105, but 2024-1-5 becomes 202415 and is not equal. The literals with
    // \x01 are split because the hex escape would otherwise take in the a and b that follow.
    const ConditionCase cases[] = {
        {" ab ", "ab\t", "0", false, true}, // blanks trimmed from both
        {"\x01"
         "ab\x1f",
         "\rab\x7f", "0", false, false}, // control characters up to the blank go; DEL stays
        {"\x01"
         "ab\x1f",
         "\rab\n", "0", false, true},
        {"ab\u3000", "ab", "0", false, false}, // an ideographic space is no blank of the platform
        {"Ab", "ab", "0", false, false},       // letter case counts
        {"", "", "0", false, true},
        {"a", "b", "1", false, true},
        {"a", " a", "1", false, false},
        {"ab", "abc", "2", false, true},
        {"bc", "abc", "2", false, false},
        {"", "abc", "2", false, false}, // an empty text occurs nowhere
        {"bc", "abc", "3", false, true},
        {"ab", "abc", "3", false, false},
        {"", "abc", "3", false, true}, // ... but every text ends with it
        {"b", "abc", "4", false, true},
        {"B", "abc", "4", false, false},
        {"", "abc", "4", false, false},
        {"b", "abc", "5", false, false},
        {"x", "abc", "5", false, true},
        {"", "abc", "5", false, true},
        {"100", "100.5", "6", false, true},
        {"100", "100", "6", false, false},
        {"100", "", "6", false, false},       // not a number: the row fails
        {"abc", "5", "7", false, false},      // either side
        {"1,000", "2000", "6", false, false}, // no group separators
        {"100", "99.5", "7", false, true},
        {"-1", "-2", "7", false, true},
        {"2024-01-05", "2024-1-5", "0", true, false}, // only the "-" go
        {"2024-01-05", " 20240105", "0", true, true},
        {"2024-01-05", "2024-02-01", "6", true, true},
        {"2024-01-05", "2023-12-31", "7", true, true},
        {"", "2024-01-05", "6", true, false}, // an unticked date is no number
        {"a", "b", "99", false, true},        // the blank choice
        {"a", "b", "8", false, true},
        {"a", "b", "x", false, true}, // not an integer: as 99
        {"a", "b", "", false, true},
    };
    for (const ConditionCase& c : cases) {
        EXPECT_EQ(MatchCondition(QString::fromUtf8(c.A), QString::fromUtf8(c.B), QString::fromUtf8(c.code),
                                 c.isDate),
                  c.passes)
            << "A=\"" << c.A << "\" B=\"" << c.B << "\" code " << c.code << (c.isDate ? " date" : "");
    }
}

struct PickListCase {
    QStringList pickList;
    QStringList keyList;
    QString A;
    QString code;
    QString keys;
};

TEST(FilterConditions, MatchPickListKeys)
{
    // Paired with stateKeys by index: the entry at position 1 has the key "1".
    const QStringList states{u"未复核"_s, u"复核"_s, u"新增"_s, u"修改"_s, u"删除"_s, u"作废"_s};
    const QStringList stateKeys{u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s};
    // Each entry is tested like a field text, and the keys of those that pass are strung together,
    // each followed by a semicolon. 核 occurs in entries 0 and 1, so code 4 gives "0;1;" and code 5
    // the other four. In the last row all three entries pass with 99, but only the first has a
    // key.
    const PickListCase cases[] = {
        {states, stateKeys, u"复核"_s, u"0"_s, u"1;"_s},
        {states, stateKeys, u"复核"_s, u"4"_s, u"0;1;"_s},
        {states, stateKeys, u"核"_s, u"4"_s, u"0;1;"_s},
        {states, stateKeys, u"核"_s, u"5"_s, u"2;3;4;5;"_s},
        {states, stateKeys, u""_s, u"4"_s, u""_s},
        {{u"二"_s, u"十二"_s}, {u"2"_s, u"12"_s}, u"二"_s, u"0"_s, u"2;"_s},
        {{u"十二"_s, u"二"_s}, {u"12"_s, u"2"_s}, u"二"_s, u"3"_s, u"12;2;"_s},
        {{u"一"_s, u"二"_s, u"三"_s}, {u"1"_s}, u""_s, u"99"_s, u"1;"_s}, // entries without a key
    };
    for (const PickListCase& c : cases) {
        EXPECT_EQ(MatchPickListKeys(c.pickList, c.keyList, c.A, c.code), c.keys)
            << c.A.toStdString() << " code " << c.code.toStdString();
    }
}

struct NumberCase {
    const char* A;
    const char* B; // nullptr: NULL
    int code;
    bool passes;
};

TEST(FilterConditions, MatchNumber)
{
    // Equality goes by value, so 100.00 equals 100, while code 3 works on the text: 112 ends with
    // 12. NULL fails 0, 6 and 7 but passes 1 and 99.
    const NumberCase cases[] = {
        {"100", "100.5", 6, true},      {"100", "100", 6, false},        {"100", nullptr, 6, false},
        {"1000.00", "1234.5", 6, true}, {"1000.00", "999.99", 6, false}, {"100", "99.5", 7, true},
        {"100", nullptr, 7, false},     {"100.00", "100", 0, true},      {"100", "100.50", 0, false},
        {"100", nullptr, 0, false},     {"100", nullptr, 1, true},       {"100.0", "100", 1, false},
        {"12", "112", 3, true},         {"5", nullptr, 99, true},
    };
    for (const NumberCase& c : cases) {
        // NULL travels as nullopt. The parsed A is dereferenced unchecked below, so each A in the
        // table has to be a valid number.
        const std::optional<Decimal> field = c.B ? Decimal::parse(QString::fromUtf8(c.B)) : std::nullopt;
        EXPECT_EQ(MatchNumber(*Decimal::parse(QString::fromUtf8(c.A)), field, c.code), c.passes)
            << c.A << " against " << (c.B ? c.B : "NULL") << " code " << c.code;
    }
}

} // namespace
