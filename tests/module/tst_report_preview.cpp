// What the report takes from one copy, on small recordsets: each switch on its own, ancestors
// as context, tree order where codes do not follow the tree, and rows whose parents are missing
// or run in a loop.
#include "account_settings/ReportPreview.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;

inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{' << texts.join(u", ").toStdString() << '}';
}

namespace {

struct Account {
    QString code;
    QString parent;
    std::optional<int> level;
    std::optional<bool> available; // none: NULL
    std::optional<bool> shown;
};

FieldDef field(const QString& name, AdoType type)
{
    return nullableField(name, type, type == AdoType::VarWChar ? 40 : 0);
}

template <typename T> Variant valueOf(const std::optional<T>& value)
{
    return value ? Variant(*value) : Variant();
}

RecordsetPtr copyOf(const std::vector<Account>& accounts)
{
    RecordsetPtr rows = Recordset::create();
    rows->appendField(field(u"VC_CODE"_s, AdoType::VarWChar));
    rows->appendField(field(u"VC_Name"_s, AdoType::VarWChar));
    rows->appendField(field(u"vc_parent"_s, AdoType::VarWChar));
    rows->appendField(field(u"L_Level"_s, AdoType::Integer));
    rows->appendField(field(u"XZTMP"_s, AdoType::Boolean));
    rows->appendField(field(u"XSTMP"_s, AdoType::Boolean));
    rows->open();
    for (const Account& account : accounts) {
        rows->addNew();
        rows->setValues({{0, Variant(account.code)},
                         {1, Variant(u"科目"_s + account.code)},
                         {2, Variant(account.parent)},
                         {3, valueOf(account.level)},
                         {4, valueOf(account.available)},
                         {5, valueOf(account.shown)}});
    }
    return rows;
}

// A line as "level code", "(context)" after an ancestor that is not taken itself.
QStringList linesOf(const ReportPreview::Section& section)
{
    QStringList lines;
    for (const ReportPreview::Line& line : section.lines) {
        EXPECT_EQ(line.name, u"科目"_s + line.code);
        lines << u"%1 %2%3"_s.arg(line.level).arg(line.code, line.context ? u" (context)"_s : QString());
    }
    return lines;
}

// 1002 > 100201 > 10020101, 10020102; 1021 > 102101. Only 10020101 counts; 10020102 and 1021 are
// shown, 1021 counts without its child.
const std::vector<Account> Chart = {
    {u"1002"_s, u""_s, 0, false, false},         {u"100201"_s, u"1002"_s, 1, false, false},
    {u"10020101"_s, u"100201"_s, 2, true, true}, {u"10020102"_s, u"100201"_s, 2, false, true},
    {u"1021"_s, u""_s, 0, true, true},           {u"102101"_s, u"1021"_s, 1, false, false},
};

TEST(ReportPreview, EachSwitchTakesItsAccountsAloneWithTheirAncestorsAsContext)
{
    const ReportPreview preview(*copyOf(Chart));
    EXPECT_EQ(linesOf(preview.counted()),
              (QStringList{u"0 1002 (context)"_s, u"1 100201 (context)"_s, u"2 10020101"_s, u"0 1021"_s}));
    EXPECT_EQ(preview.counted().taken, 2);
    EXPECT_EQ(linesOf(preview.shown()), (QStringList{u"0 1002 (context)"_s, u"1 100201 (context)"_s,
                                                     u"2 10020101"_s, u"2 10020102"_s, u"0 1021"_s}));
    EXPECT_EQ(preview.shown().taken, 3);
}

TEST(ReportPreview, NothingTakenGivesEmptySections)
{
    const ReportPreview preview(
        *copyOf({{u"1002"_s, u""_s, 0, false, false}, {u"1021"_s, u""_s, 0, {}, {}}}));
    EXPECT_TRUE(preview.counted().lines.empty());
    EXPECT_EQ(preview.counted().taken, 0);
    EXPECT_TRUE(preview.shown().lines.empty());
    EXPECT_EQ(preview.shown().taken, 0);
}

TEST(ReportPreview, LinesFollowTheTreeWhereCodesDoNot)
{
    // 9001 hangs under 1002 although its code sorts last; the rows come out of order, 2001's
    // parent is missing, and a NULL level reads as 0.
    const ReportPreview preview(*copyOf({
        {u"9001"_s, u"1002"_s, 1, true, true},
        {u"2001"_s, u"1999"_s, {}, false, true},
        {u"1002"_s, u""_s, 0, false, false},
        {u"1021"_s, u""_s, 0, false, true},
    }));
    EXPECT_EQ(linesOf(preview.shown()),
              (QStringList{u"0 1002 (context)"_s, u"1 9001"_s, u"0 1021"_s, u"0 2001"_s}));
    EXPECT_EQ(preview.shown().taken, 3);
}

TEST(ReportPreview, AccountsInALoopOfParentsAreListedOnceEach)
{
    const ReportPreview preview(*copyOf({
        {u"1002"_s, u""_s, 0, true, true},
        {u"3001"_s, u"3002"_s, 1, true, true},
        {u"3002"_s, u"3001"_s, 1, false, true},
        {u"4001"_s, u"4001"_s, 0, true, true}, // its own parent
    }));
    EXPECT_EQ(linesOf(preview.counted()), (QStringList{u"0 1002"_s, u"0 4001"_s, u"1 3001"_s}));
    EXPECT_EQ(linesOf(preview.shown()), (QStringList{u"0 1002"_s, u"0 4001"_s, u"1 3001"_s, u"1 3002"_s}));
}

} // namespace
