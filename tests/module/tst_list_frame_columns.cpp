/*
 * Checks how a settings string reshapes a grid column and how the frame finds or adds columns by
 * field name. Each layout case loads the same four rows, fetches the name column, hands its string
 * to ApplyColumnSpec and compares the column's printed form with the expected text. Because that
 * text holds seven properties at once, a case also shows which of them the string must leave
 * alone.
 */
#include "ListFrameFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace fixture;

namespace {

// What a column looks like, printed in one line so a case compares it at once.
QString describe(const TColumnEh& column)
{
    // Alignment is a set of flags, so it is tested by bit; a value with neither the centre nor the
    // right bit prints as left.
    const Qt::Alignment align = column.Alignment();
    const QString alignment = align & Qt::AlignHCenter ? u"center"_s
                              : align & Qt::AlignRight ? u"right"_s
                                                       : u"left"_s;
    // The markers are filled from the lowest number up, so the arg calls must keep the order of
    // the markers.
    return u"w=%1 t=%2 a=%3 wrap=%4 box=%5 auto=%6 i=%7"_s.arg(column.Width())
        .arg(column.Title().Caption(), alignment)
        .arg(int(column.WordWrap()))
        .arg(int(column.Checkboxes()))
        .arg(int(column.AutoFitColWidth()))
        .arg(column.Index());
}

struct LayoutCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    QString settings;
    QString expected; // the name column, which starts as "w=64 t=vc_name a=left wrap=0 box=0 auto=1 i=1"
};

// GoogleTest finds this by the argument's namespace, so it must stay beside LayoutCase; without it
// a failure would print the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name;
}

class ColumnLayoutTexts : public ListFrameTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(ColumnLayoutTexts, ShapeTheColumn)
{
    load(fourRows());
    ASSERT_EQ(frame->DBGridEh1->Columns().Count(), 4); // the hidden key has no column
    TColumnEh* column = frame->FindColumn(u"VC_NAME"_s, false);
    ASSERT_NE(column, nullptr);
    frame->ApplyColumnSpec(column, GetParam().settings);
    EXPECT_EQ(describe(*column), GetParam().expected);
}

// The empty first argument leaves out a prefix. An item that can't be used keeps the old value:
// Index=99 and Index=-1 both leave i=1. Widths are clamped instead, so -5 gives 0. Booleans are
// read as numbers, so 2 and 0.5 turn a setting on and 0.0 turns it off.
INSTANTIATE_TEST_SUITE_P(
    , ColumnLayoutTexts,
    testing::Values(
        LayoutCase{"Empty", u""_s, u"w=64 t=vc_name a=left wrap=0 box=0 auto=1 i=1"_s},
        LayoutCase{"AllKeysInAnyCase",
                   u"width=30;Title=选择;Checkbox=true;wordWrap=1;AutoWidth=false;Index=0;align=right"_s,
                   u"w=30 t=选择 a=right wrap=1 box=1 auto=0 i=0"_s},
        LayoutCase{"LatinTitleInCapitals", u"Title=abc"_s, u"w=64 t=ABC a=left wrap=0 box=0 auto=1 i=1"_s},
        LayoutCase{"WidthNotANumber", u"Width=3x;Title=名称"_s,
                   u"w=64 t=名称 a=left wrap=0 box=0 auto=1 i=1"_s},
        LayoutCase{"IndexBeyondTheColumns", u"Index=99"_s,
                   u"w=64 t=vc_name a=left wrap=0 box=0 auto=1 i=1"_s},
        LayoutCase{"NegativeIndex", u"Index=-1"_s, u"w=64 t=vc_name a=left wrap=0 box=0 auto=1 i=1"_s},
        // Summed with the other columns, a width near the int range would overflow the layout.
        LayoutCase{"WidthBeyondAnyScreen", u"Width=2147483647"_s,
                   u"w=32767 t=vc_name a=left wrap=0 box=0 auto=1 i=1"_s},
        LayoutCase{"NegativeWidth", u"Width=-5"_s, u"w=0 t=vc_name a=left wrap=0 box=0 auto=1 i=1"_s},
        LayoutCase{"LastIndex", u"Index=3"_s, u"w=64 t=vc_name a=left wrap=0 box=0 auto=1 i=3"_s},
        LayoutCase{"CommasWithoutSemicolon", u"Width=40,Alignment=taCenter"_s,
                   u"w=40 t=vc_name a=center wrap=0 box=0 auto=1 i=1"_s},
        LayoutCase{"KeyWithoutValueAfterAValue", u"Width=40;Width;Title="_s,
                   u"w=40 t=vc_name a=left wrap=0 box=0 auto=1 i=1"_s},
        LayoutCase{"LaterItemsWin", u"Width=40;Width=50;CheckBoxs=1;Checkbox=0"_s,
                   u"w=50 t=vc_name a=left wrap=0 box=0 auto=1 i=1"_s},
        LayoutCase{"UnreadableBooleanKeepsTheSetting", u"AutoWidth=yes;WordWrap=2"_s,
                   u"w=64 t=vc_name a=left wrap=1 box=0 auto=1 i=1"_s},
        LayoutCase{"BooleansWrittenAsDecimals", u"AutoWidth=0.0;WordWrap=0.5"_s,
                   u"w=64 t=vc_name a=left wrap=1 box=0 auto=0 i=1"_s},
        LayoutCase{"UnknownKeysAndBlanks", u" Colour=red ; Width = 45 ;;"_s,
                   u"w=64 t=vc_name a=left wrap=0 box=0 auto=1 i=1"_s},
        LayoutCase{"QuotedTitleStaysWhole", u"\"Title=a b\";Width=20"_s,
                   u"w=20 t=A B a=left wrap=0 box=0 auto=1 i=1"_s}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(ListFrameTest, FindColumnIgnoresCaseAndAddsAMissingColumnAtTheEnd)
{
    load(fourRows());
    EXPECT_EQ(frame->FindColumn(u"Vc_Code"_s, false), frame->DBGridEh1->Columns()[0]);
    EXPECT_EQ(frame->FindColumn(u"state"_s, false), nullptr);
    // The loaded columns have indexes 0 to 3, so the added one gets 4. Asking again below must
    // return that same column, not a second one.
    TColumnEh* added = frame->FindColumn(u"state"_s, true);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Index(), 4);
    EXPECT_EQ(added->Title().Alignment(), Qt::AlignHCenter);
    EXPECT_EQ(frame->FindColumn(u"STATE"_s, true), added);
}

} // namespace
