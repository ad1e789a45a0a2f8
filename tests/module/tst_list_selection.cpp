// The list frame's selection on its own, over six rows A to F: no frame, no grid, no dataset.
// The harness plays the frame: it reads the clicked row's id and walks the records a range or
// select-all asks for. Each case prints the marks and the anchor after its clicks, "BD@2": B
// and D marked in that order, the anchor on record 2 ("-" without one).
#include "list_frame/ListSelection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// E is refused by the owner; F has no id (Null), as a row without a key.
const std::vector<Variant> Rows = {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, Variant()};

class Harness {
public:
    explicit Harness(bool toggleOnPlainClick = false) : m_toggle(toggleOnPlainClick)
    {
        // Starts as the frame does when multi-selection is switched on: the current row marked, no
        // anchor.
        m_selection.startWith(Rows[0]);
    }

    void click(int recNo, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton,
               bool onSelectColumn = false)
    {
        const ListSelection::Click click{
            .recNo = recNo, .onSelectColumn = onSelectColumn, .button = button, .keys = keys};
        // The selection deals with single marks itself and returns a range only when rows have to
        // be walked. The row's id is handed over as a callback. Record numbers count from 1, hence
        // the subtraction.
        if (const auto range = m_selection.click(click, m_toggle, [recNo] { return Rows[recNo - 1]; }))
            walk(range->first, range->last);
    }
    void titleClick()
    {
        // True asks for a walk over all rows; otherwise the marks have just been cleared and
        // nothing is left to do.
        if (m_selection.titleClick())
            walk(1, int(Rows.size()));
    }
    void prune(const QStringList& kept)
    {
        m_selection.prune([&kept](const Variant& id) { return kept.contains(id.toString()); });
    }
    ListSelection& selection() { return m_selection; }

    QString printed() const
    {
        QString text;
        for (int i = 0; i < m_selection.nodes().Count(); ++i)
            text += m_selection.nodes().Get(i).toString();
        // A negative anchor means that there is none.
        return text + u'@' + (m_selection.anchor() < 0 ? u"-"_s : QString::number(m_selection.anchor()));
    }

private:
    // Counts upwards only, so the range must come with its lower record first, even when the click
    // was above the anchor. Each row is offered, and the selection itself decides whether to take
    // it.
    void walk(int first, int last)
    {
        for (int recNo = first; recNo <= last; ++recNo)
            m_selection.appendIfAllowed(Rows[recNo - 1]);
    }

    bool m_toggle;
    // Refuses E alone. F passes this test, so when F stays out it is the selection that rejects an
    // id of Null.
    ListSelection m_selection{[](const Variant& id) { return id.toString() != u"E"; }};
};

using Step = std::function<void(Harness&)>;

Step plain(int recNo)
{
    return [recNo](Harness& h) { h.click(recNo); };
}
Step keys(int recNo, Qt::KeyboardModifiers modifiers)
{
    return [recNo, modifiers](Harness& h) { h.click(recNo, modifiers); };
}
Step ctrl(int recNo)
{
    return keys(recNo, Qt::ControlModifier);
}
Step shift(int recNo)
{
    return keys(recNo, Qt::ShiftModifier);
}
Step right(int recNo)
{
    return [recNo](Harness& h) { h.click(recNo, {}, Qt::RightButton); };
}
// A click on the _Select column, where the button and the keys should make no difference.
Step box(int recNo, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
{
    return [recNo, button, modifiers](Harness& h) { h.click(recNo, modifiers, button, true); };
}
Step title()
{
    return [](Harness& h) { h.titleClick(); };
}

// The steps run from the starting state "A@-". The last field has a default, so only the case that
// toggles on plain clicks sets it.
struct Case {
    const char* name;
    std::vector<Step> steps;
    QString after;
    bool toggleOnPlainClick = false;
};

// Each case gets a fresh harness, so no marks or anchor carry over to the next one.
void check(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        Harness harness(c.toggleOnPlainClick);
        for (const Step& step : c.steps)
            step(harness);
        EXPECT_EQ(harness.printed(), c.after) << c.name;
    }
}

// With MultiSelectEx, a plain click on 2 adds B and one on 1 removes A, which leaves "B@1". On the
// boxes the anchor stays where the plain click put it: from "B@2", box 4 gives "BD@2" and box 2
// then "D@2". A refused row still takes the anchor, but a plain click on it leaves the old marks
// alone: "A@5".
TEST(ListSelection, ClicksToggleReplaceAndMoveTheAnchor)
{
    check({
        {"switched on: the current row, no anchor", {}, u"A@-"_s},
        {"a plain click selects its row alone", {ctrl(2), plain(3)}, u"C@3"_s},
        {"ctrl adds a row and removes it again", {ctrl(2), ctrl(4), ctrl(2)}, u"AD@2"_s},
        {"with MultiSelectEx a plain click toggles", {plain(2), plain(1)}, u"B@1"_s, true},
        {"any button on a box toggles and leaves the anchor",
         {plain(2), box(4, Qt::RightButton), box(2)},
         u"D@2"_s},
        {"ctrl on a box toggles once", {box(3, Qt::LeftButton, Qt::ControlModifier)}, u"AC@-"_s},
        {"another button elsewhere only forgets the anchor",
         {plain(2), right(4), keys(3, Qt::ShiftModifier)},
         u"B@3"_s},
        {"ctrl with alt is a plain click", {keys(3, Qt::ControlModifier | Qt::AltModifier)}, u"C@3"_s},
        {"the keypad's modifier does not count",
         {keys(3, Qt::ControlModifier | Qt::KeypadModifier)},
         u"AC@3"_s},
        {"a refused row is never marked", {ctrl(5), plain(5)}, u"A@5"_s},
        {"a row without an id is never marked", {ctrl(6), plain(6), box(6)}, u"A@6"_s},
    });
}

// A range replaces the marks and keeps its anchor. In the last case Ctrl on 4 gives "AD@4"; Shift
// on 2 then drops A and marks records 2 to 4, listed from the top although the click went upwards:
// "BCD@4".
TEST(ListSelection, ShiftSelectsTheRangeFromTheAnchorBothEndsIncluded)
{
    check({
        {"the first shift click only sets the anchor", {shift(3)}, u"A@3"_s},
        {"a second one replaces the marks by the range", {shift(2), shift(4)}, u"BCD@2"_s},
        {"upwards from the anchor", {plain(4), shift(2)}, u"BCD@4"_s},
        {"on the anchor itself", {plain(2), shift(2)}, u"B@2"_s},
        {"refused and id-less rows stay out", {plain(3), shift(6)}, u"CD@3"_s},
        {"ctrl with shift is a range",
         {plain(1), keys(3, Qt::ControlModifier | Qt::ShiftModifier)},
         u"ABC@1"_s},
        {"ctrl moves the anchor a range starts from", {ctrl(4), shift(2)}, u"BCD@4"_s},
    });
}

// The title looks at whether anything is marked. Ctrl on 1 removes the mark A has from the start,
// so the title click after it selects all rows but E and F.
TEST(ListSelection, TheTitleSelectsEveryAllowedRowOrNone)
{
    check({
        {"with marks: none", {plain(2), title()}, u"@-"_s},
        {"without: every allowed row", {ctrl(1), title()}, u"ABCD@-"_s},
        {"twice from marks: all", {title(), title()}, u"ABCD@-"_s},
    });
}

TEST(ListSelection, PruningDropsWhatIsGoneOrNoLongerAllowedAndKeepsTheOrder)
{
    Harness harness;
    // Starting with D replaces the A from the harness, and A then comes in last. The order D, B, A
    // differs from the row order, which lets the pruning show that it keeps it.
    harness.selection().startWith(u"D"_s);
    for (const QString& id : {u"B"_s, u"E"_s, u"A"_s})
        harness.selection().appendIfAllowed(id);
    harness.selection().appendIfAllowed(u"B"_s);
    ASSERT_EQ(harness.printed(), u"DBA@-"_s) << "E refused, B listed once";
    harness.prune({u"A"_s, u"D"_s});
    EXPECT_EQ(harness.printed(), u"DA@-"_s);

    // An owner that refuses what it allowed before: the id goes at the next pruning.
    bool allowA = true;
    // The flag is captured by reference, so the owner's answer changes under a selection that
    // already holds A.
    ListSelection selection([&allowA](const Variant& id) { return allowA || id.toString() != u"A"; });
    selection.startWith(u"A"_s);
    selection.appendIfAllowed(u"B"_s);
    allowA = false;
    // This predicate keeps every id, so only the owner's refusal can remove A.
    selection.prune([](const Variant&) { return true; });
    ASSERT_EQ(selection.nodes().Count(), 1);
    EXPECT_EQ(selection.nodes().Get(0).toString(), u"B"_s);
}

} // namespace
