/*
 * Drives the book selector as an operator would, through keys, wheel, mouse and the chooser
 * dialog, against a scripted host. The fixture's service looks up the books of the current
 * operator at the moment of the call, so a test changes booksOf or the operator and then reloads.
 * Results are read from SelectedID, Grant, the inner list and a counter fed by OnChange. Modal
 * windows are answered by a ScopedModalHook that must be in place before the click or key that
 * opens them.
 */
#include "Dllinterface.h"
#include "Qepubedit.h"
#include "Qexmloperate.h"
#include "core/Exception.h"
#include "qefaLib/BookListBox.h"
#include "tests/support/ScriptedBusinessService.h"
#include "ui/ModalHook.h"
#include "ui/TApplication.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Book {
    int id;
    QString code;
    QString name;
    int grant;
};

// Builds the host's answer for the given books. The values of a row have to stand in the order of
// the fields declared below; an empty vector gives a recordset with fields and no rows.
QString bookListText(const std::vector<Book>& books)
{
    std::vector<std::vector<Variant>> rows;
    for (const Book& b : books)
        rows.push_back({b.id, b.code, b.name, b.grant});
    return recordsetText({{u"L_FUNDID"_s, AdoType::Integer},
                          {u"VC_CODE"_s, AdoType::VarWChar, 20},
                          {u"VC_NAME"_s, AdoType::VarWChar, 100},
                          {u"L_GRANT"_s, AdoType::Integer}},
                         rows);
}

// The host's answer depends on who is logged in, as the real service's does.
class ComboBookTest : public testing::Test {
protected:
    ComboBookTest()
    {
        // Evaluated on each call, not here, so later changes of booksOf or of the operator show at
        // the next load. An operator without an entry gets an empty list rather than an error.
        service.answerWith(u"qeHost_BookList"_s, [this](const QString&) {
            const auto it = booksOf.find(CurrentUserID());
            return ScriptedBusinessService::Answer{
                0, bookListText(it == booksOf.end() ? std::vector<Book>{} : it->second), {}};
        });
        setCurrentUserID(7);
        book.setObjectName(u"cbztbh"_s);
        book.SetBookType(u"基金账套"_s);
        // Counts the changes and checks that the selector itself is named as sender, not the combo
        // box inside it. A test that assigns its own handler loses this count.
        book.OnChange = [this](QObject* sender) {
            EXPECT_EQ(sender, &book);
            ++changes;
        };
    }
    // The operator ID is global and would otherwise leak into the next test.
    ~ComboBookTest() override { setCurrentUserID(0); }

    // Finds the inner combo box by its object name; renaming it in the control would give null
    // here.
    QComboBox* list() { return book.findChild<QComboBox*>(u"cbBookList"_s); }
    QStringList captions()
    {
        QStringList result;
        for (int i = 0; i < list()->count(); ++i)
            result.append(list()->itemText(i));
        return result;
    }

    // Declared before the selector, so it is constructed first and destroyed last, and the host is
    // there for the selector's whole life.
    ScriptedBusinessService service;
    // The grants are sets of bits that overlap: 5 is 0101, 13 is 1101 and 1 is 0001. Operator 8
    // has a single book that operator 7 does not have, which serves as the ID to be refused.
    std::map<int, std::vector<Book>> booksOf{
        {7,
         {{1, u"001"_s, u"华夏成长"_s, 5},
          {3, u"003"_s, u"稳健收益"_s, 13},
          {4, u"004"_s, u"货币增利"_s, 1}}},
        {8, {{2, u"002"_s, u"其他账套"_s, 15}}},
    };
    TqeComboBook book;
    int changes = 0;
};

TEST_F(ComboBookTest, OffersTheSetsTheHostAnswersForTheOperator)
{
    book.show();
    EXPECT_EQ(captions(), (QStringList{u"001_华夏成长"_s, u"003_稳健收益"_s, u"004_货币增利"_s}));
    EXPECT_EQ(book.SelectedID(), u"1"_s);
    EXPECT_EQ(book.Grant(), 5);
    EXPECT_EQ(changes, 0); // the first list is no change

    const auto calls = service.callsOf(u"qeHost_BookList"_s);
    // Showing the selector and reading its captions, ID and grant cost one request between them.
    ASSERT_EQ(calls.size(), 1u);
    const TXMLOperator param(calls[0].paramXml);
    EXPECT_EQ(param.GetElementAttr(u""_s, u"BookType"_s), Variant(u"基金账套"_s));
    EXPECT_EQ(param.GetElementAttr(u""_s, u"EntryID"_s), Variant(u"0"_s));

    setCurrentUserID(8);
    // Book 1 is not offered to operator 8, so the selection moves to 2 and counts as a change,
    // unlike the first load.
    ASSERT_TRUE(book.reload());
    EXPECT_EQ(captions(), QStringList{u"002_其他账套"_s});
    EXPECT_EQ(book.SelectedID(), u"2"_s);
    EXPECT_EQ(changes, 1);
}

TEST_F(ComboBookTest, TheTextFitsItsPlaceAndALongNameIsElidedWithATooltip)
{
    const QString longName = u"一个名字很长很长很长很长很长很长的基金账套"_s;
    booksOf[7].front().name = longName;
    // A height of 20 is less than the list may need, so the control has to grow beyond what it was
    // given.
    book.setGeometry(36, 8, 190, 20); // the height a layout asks for
    book.show();
    auto* shown = book.findChild<BookListBox*>(u"cbBookList"_s);
    ASSERT_NE(shown, nullptr);
    EXPECT_GE(book.height(), shown->sizeHint().height()) << "no line cut off at the bottom";
    EXPECT_EQ(shown->height(), book.height());
    const QString caption = u"001_"_s + longName;
    EXPECT_TRUE(shown->shownText().endsWith(u'…')) << shown->shownText().toStdString();
    // With the ellipsis chopped off, the rest must be the start of the caption: the text is cut at
    // its end, not in the middle.
    EXPECT_TRUE(caption.startsWith(shown->shownText().chopped(1)));
    EXPECT_EQ(shown->toolTip(), caption);

    ASSERT_TRUE(book.SelectByID(u"3"_s));
    EXPECT_EQ(shown->shownText(), u"003_稳健收益"_s) << "a short caption is shown whole";
}

TEST_F(ComboBookTest, TheWheelChangesTheSetOnlyWithTheFocus)
{
    QWidget window;
    book.setParent(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    // Focus is given in the active window only, and the test is about focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Sends one notch towards the user (-120) straight to the list, so the event arrives whether
    // or not the list has the focus and the list must decide for itself.
    auto roll = [this] {
        const QPointF at = list()->rect().center();
        QWheelEvent wheel(at, list()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list(), &wheel);
    };
    other->setFocus();
    roll();
    EXPECT_EQ(book.SelectedID(), u"1"_s);
    EXPECT_FALSE(list()->hasFocus()) << "the wheel gives no focus";
    list()->setFocus();
    roll();
    EXPECT_EQ(book.SelectedID(), u"3"_s);
    EXPECT_EQ(changes, 1);
    // The selector is a member of the fixture, not a heap object. Left as a child, it would be
    // deleted by the window at the end of this scope and destroyed again with the fixture.
    book.setParent(nullptr);
}

TEST_F(ComboBookTest, SelectByIDSelectsOfferedSetsOnly)
{
    struct Case {
        QString id;
        bool accepted;
        QString selected;
        int grant;
        int changes;
    };
    // The rows build on each other, since one selector runs through them. A refused ID leaves
    // selection, grant and count as they were: after "3", the IDs "2" and "" both keep 3 with
    // grant 13. Blanks around an ID are ignored, so " 4 " selects 4.
    const Case cases[] = {
        {u"3"_s, true, u"3"_s, 13, 1},  {u"3"_s, true, u"3"_s, 13, 1}, // already selected: no change
        {u"2"_s, false, u"3"_s, 13, 1},                                // another operator's set
        {u""_s, false, u"3"_s, 13, 1},  {u" 4 "_s, true, u"4"_s, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.id));
        EXPECT_EQ(book.SelectByID(c.id), c.accepted);
        EXPECT_EQ(book.SelectedID(), c.selected);
        EXPECT_EQ(book.Grant(), c.grant);
        EXPECT_EQ(changes, c.changes);
        // The list stores the ID as item data, and the visible caption must follow the selection
        // made by code.
        EXPECT_EQ(list()->currentText(), list()->itemText(list()->findData(c.selected)));
    }
}

TEST_F(ComboBookTest, OperatorsPickInTheListRunsOnChange)
{
    book.show();
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(book.SelectedID(), u"3"_s);
    EXPECT_EQ(book.Grant(), 13);
    EXPECT_EQ(changes, 1);
}

TEST_F(ComboBookTest, ErrorOfTheChangeHandlerReachesTheErrorDisplay)
{
    TApplication::instance(); // installs the default error display, as the host does at start
    book.show();
    book.OnChange = [](QObject*) { throw Exception(u"账套数据加载失败"_s); };
    QString shown;
    // Stands in for the operator: it keeps the text of the message box and answers OK, so the test
    // does not wait on a modal window.
    const ScopedModalHook hook([&](QDialog& window) {
        shown = qobject_cast<QMessageBox*>(&window)->text();
        return int(QMessageBox::Ok);
    });
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(shown, u"账套数据加载失败"_s);
    // The selection is made before the handler runs and is not taken back when the handler throws.
    EXPECT_EQ(book.SelectedID(), u"3"_s);
}

// Types the text as key presses carrying it, which also works for Chinese text.
void typeText(QWidget* widget, const QString& text)
{
    // One press for each UTF-16 unit, with an unknown key, so the text it carries is what the
    // field inserts.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
    }
}

// Answers the chooser: types the search text, takes the visible codes, selects them and answers.
struct ChooserScript {
    QString search;
    QStringList pick; // codes to select; empty: keep the current item
    bool accept = true;
    // Filled by the call, as is seen below; the fields above are the input. A script is therefore
    // good for one dialog.
    QStringList visibleCodes;
    bool seen = false;

    // The order matters: the filter is typed first, so that the codes noted afterwards are those
    // the search left visible. Without the expected controls it answers Rejected, and the empty
    // visibleCodes then shows up in the test.
    int operator()(QDialog& window)
    {
        seen = window.objectName() == u"qeBookChooser"_s;
        auto* filter = window.findChild<QLineEdit*>(u"edtFilter"_s);
        auto* tree = window.findChild<QTreeWidget*>(u"tvBooks"_s);
        if (filter == nullptr || tree == nullptr)
            return QDialog::Rejected;
        typeText(filter, search);
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = tree->topLevelItem(i);
            if (!item->isHidden())
                visibleCodes.append(item->text(0));
            // With no pick the selection is left alone, so OK takes whatever the dialog chose
            // itself. Otherwise items outside the pick are deselected, hidden ones included.
            if (!pick.isEmpty())
                item->setSelected(pick.contains(item->text(0)));
        }
        auto* buttons = window.findChild<QDialogButtonBox*>();
        QTest::mouseClick(buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                          Qt::LeftButton);
        return window.result();
    }
};

TEST_F(ComboBookTest, EditButtonOpensASearchableChooser)
{
    book.SetShowEditButton(true);
    book.show();
    auto* edit = book.findChild<QToolButton*>(u"btnEdit"_s);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isVisible());

    struct Case {
        const char* name;
        ChooserScript script;
        QStringList visible;
        QString selected;
        int changes;
    };
    // The cases share one selector, so the expected ID and count carry over: 1 becomes 3, then 4,
    // and stays 4 with two changes after a cancel and after a search without a match. The text
    // "04" fits the code 004 and no other.
    const Case cases[] = {
        {"search by name, OK takes the match", {u"稳健"_s, {}, true, {}, false}, {u"003"_s}, u"3"_s, 1},
        {"search by code", {u"04"_s, {}, true, {}, false}, {u"004"_s}, u"4"_s, 2},
        {"cancel keeps the selection", {u"001"_s, {}, false, {}, false}, {u"001"_s}, u"4"_s, 2},
        {"nothing matches", {u"不存在"_s, {}, true, {}, false}, {}, u"4"_s, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because running the script writes into it and the cases are const.
        ChooserScript script = c.script;
        {
            const ScopedModalHook hook([&](QDialog& window) { return script(window); });
            QTest::mouseClick(edit, Qt::LeftButton);
        }
        EXPECT_TRUE(script.seen);
        EXPECT_EQ(script.visibleCodes, c.visible);
        EXPECT_EQ(book.SelectedID(), c.selected);
        EXPECT_EQ(changes, c.changes);
    }
}

// Latin letters in a code or a name are found whatever their case.
TEST_F(ComboBookTest, TheChooserFindsLettersIgnoringTheirCase)
{
    booksOf[7] = {{1, u"AB01"_s, u"Alpha 成长"_s, 5}, {3, u"cd02"_s, u"稳健 Beta"_s, 13}};
    book.SetShowEditButton(true);
    book.show();
    const std::pair<QString, QStringList> cases[] = {
        {u"ab"_s, {u"AB01"_s}},
        {u"CD"_s, {u"cd02"_s}},
        {u"alpha"_s, {u"AB01"_s}},
        {u"BETA"_s, {u"cd02"_s}},
    };
    for (const auto& [search, visible] : cases) {
        SCOPED_TRACE(search.toStdString());
        // Cancels, so that one search does not alter the selection for the next.
        ChooserScript script{search, {}, false, {}, false};
        {
            const ScopedModalHook hook([&](QDialog& window) { return script(window); });
            QTest::mouseClick(book.findChild<QToolButton*>(u"btnEdit"_s), Qt::LeftButton);
        }
        EXPECT_EQ(script.visibleCodes, visible);
    }
}

TEST_F(ComboBookTest, MultiSelectJoinsIdsAndKeepsTheCommonRights)
{
    book.SetMultiSelect(true);
    book.SetShowEditButton(true);
    book.show();
    ChooserScript script{u""_s, {u"001"_s, u"003"_s}, true, {}, false};
    {
        const ScopedModalHook hook([&](QDialog& window) { return script(window); });
        QTest::mouseClick(book.findChild<QToolButton*>(u"btnEdit"_s), Qt::LeftButton);
    }
    EXPECT_EQ(book.SelectedID(), u"1,3"_s);
    // The grant of several books is what they have in common: 0101 & 1101 is 0101, that is 5.
    EXPECT_EQ(book.Grant(), 5 & 13);
    EXPECT_EQ(changes, 1);

    // Book 2 is not offered and is dropped without failing the call, blanks are ignored, and the
    // IDs come back in list order as "3,4". The common grant is 1101 & 0001, that is 1.
    EXPECT_TRUE(book.SelectByID(u"4, 3, 2"_s));
    EXPECT_EQ(book.SelectedID(), u"3,4"_s);
    EXPECT_EQ(book.Grant(), 13 & 1);

    book.SetMultiSelect(false);
    // Back in single selection the first of the chosen IDs remains.
    EXPECT_EQ(book.SelectedID(), u"3"_s);
}

TEST_F(ComboBookTest, ReloadKeepsTheSelectionWhileItIsOffered)
{
    ASSERT_TRUE(book.SelectByID(u"3"_s));
    ASSERT_EQ(changes, 1);
    ASSERT_TRUE(book.reload());
    EXPECT_EQ(book.SelectedID(), u"3"_s);
    EXPECT_EQ(changes, 1);

    // Takes book 3, the selected one, out of the host's answer. The next reload has to fall back
    // to the first book, which is a change.
    booksOf[7].erase(booksOf[7].begin() + 1);
    ASSERT_TRUE(book.reload());
    EXPECT_EQ(book.SelectedID(), u"1"_s);
    EXPECT_EQ(changes, 2);
}

TEST_F(ComboBookTest, FailedListLeavesTheSelectorEmptyAndSaysWhy)
{
    struct Case {
        const char* name;
        std::function<void()> script;
        QString inError;
    };
    const Case cases[] = {
        {"host refuses", [this] { service.fail(u"qeHost_BookList"_s, u"操作员没有账套权限"_s); },
         u"操作员没有账套权限"_s},
        {"not a recordset", [this] { service.answer(u"qeHost_BookList"_s, u"<rows"_s); },
         u"qeHost_BookList"_s},
        {"field missing",
         [this] {
             // A readable recordset with two of the four fields; the error has to name a field
             // that is missing.
             service.answer(u"qeHost_BookList"_s, recordsetText({{u"L_FUNDID"_s, AdoType::Integer},
                                                                 {u"VC_CODE"_s, AdoType::VarWChar, 20}},
                                                                {{1, u"001"_s}}));
         },
         u"VC_NAME"_s},
    };
    // Makes sure there is a selection to lose; the count at the end depends on it.
    ASSERT_EQ(book.SelectedID(), u"1"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        EXPECT_FALSE(book.reload());
        EXPECT_EQ(book.SelectedID(), QString());
        EXPECT_EQ(book.Grant(), 0);
        EXPECT_EQ(list()->count(), 0);
        EXPECT_TRUE(book.loadError().contains(c.inError)) << qPrintable(book.loadError());
        EXPECT_EQ(list()->placeholderText(), book.loadError());
    }
    // The first failure takes the selection from 1 to empty. The other two find it empty already
    // and add nothing.
    EXPECT_EQ(changes, 1); // only the loss of the first selection was a change
}

TEST_F(ComboBookTest, ItemHeightSetsTheRowsOfTheDropDown)
{
    // Set once before the selector is shown and once after, since the height must reach a list
    // that is already on screen.
    book.SetItemHeight(16);
    book.show();
    EXPECT_EQ(list()->view()->sizeHintForRow(0), 16);
    book.SetItemHeight(24);
    EXPECT_EQ(list()->view()->sizeHintForRow(0), 24);
}

} // namespace
