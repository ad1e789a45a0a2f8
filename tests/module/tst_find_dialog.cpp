/*
 * Checks the find dialog from its layout to its closing, partly through its own methods and partly
 * by typing and clicking in the shown window. The controls are looked up in that window by object
 * name, so renaming one there breaks the tests. Tests that need the window on screen go through
 * runShown, which acts on it in place of the modal loop and reports whether it closed. Finding
 * leaves the window open and calls the handler; cancelling closes it without a find. The layout
 * test derives its expected positions from the main form's font.
 */
#include "Qectrls.h"
#include "list_frame/TqeFindDialog.h"
#include "ui/ModalHook.h"
#include "ui/TApplication.h"
#include "ui/TButton.h"
#include "ui/TForm.h"
#include "ui/TLabel.h"

#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The child must match in both type and object name. A miss is recorded with EXPECT_NE, since
// ASSERT_NE cannot be used in a function that returns a value.
template <class T> T* part(const TqeFindDialog& dialog, const QString& name)
{
    T* found = dialog.Window()->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

QLineEdit* findEdit(const TqeFindDialog& dialog)
{
    return part<QLineEdit>(dialog, u"FFindEdit"_s);
}

TqeComboBoxValue* fieldBox(const TqeFindDialog& dialog)
{
    return part<TqeComboBoxValue>(dialog, u"FFieldBox"_s);
}

// Gives the first pixel row below the control, one more than QRect::bottom() would.
int bottomOf(const QWidget* control)
{
    return control->y() + control->height();
}

// Names a main form for a scope, as the host does for its main window.
class MainFormScope {
public:
    explicit MainFormScope(QWidget* form) { TApplication::instance().SetMainForm(form); }
    // Clears the application's pointer before the form goes away. That holds as long as the scope
    // is declared after the form, since locals are destroyed in reverse order.
    ~MainFormScope() { TApplication::instance().SetMainForm(nullptr); }
    MainFormScope(const MainFormScope&) = delete;
    MainFormScope& operator=(const MainFormScope&) = delete;
};

TEST(FindDialog, TheLayoutFollowsTheMainFormsFont)
{
    for (const int pixels : {12, 20}) {
        SCOPED_TRACE(pixels);
        QWidget mainForm;
        QFont font = mainForm.font();
        font.setPixelSize(pixels);
        mainForm.setFont(font);
        const MainFormScope named(&mainForm);
        // Built after the main form is named, because the layout is expected to use that form's
        // font from construction on.
        const TqeFindDialog dialog(nullptr);
        const TForm& window = *dialog.Window();

        const QFontMetrics metrics(font);
        // The average letter width over the 52 letters, rounded down by the integer division.
        const int x =
            metrics.horizontalAdvance(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_s) / 52;
        const int y = metrics.height();
        // Converts dialog units to pixels: a quarter of the average width across and an eighth of
        // the font height down, rounded to the nearest. With x 6, h(180) is 1082 / 4 = 270; with y
        // 12, v(14) is 172 / 8 = 21.
        auto h = [x](int n) { return (n * x + 2) / 4; };
        auto v = [y](int n) { return (n * y + 4) / 8; };
        // The boxes keep the heights the platform gives them for the font (skinning may change
        // the font afterwards, not the layout).
        QLineEdit editProbe;
        editProbe.setFont(font);
        TqeComboBoxValue boxProbe(nullptr);
        boxProbe.setFont(font);

        EXPECT_EQ(window.Caption(), u"查找"_s);
        EXPECT_EQ(window.BorderStyle(), bsDialog);
        EXPECT_EQ(window.ClientWidth(), h(180));
        const auto* findLabel = part<TLabel>(dialog, u"lblFindText"_s);
        EXPECT_EQ(findLabel->Caption(), u"查找内容"_s);
        EXPECT_EQ(findLabel->pos(), QPoint(h(8), v(12)));
        const QLineEdit* edit = findEdit(dialog);
        // The edit starts 4 pixels above its label. The scope label and its box below keep the
        // same distance, 16 against 12 pixels under the edit.
        EXPECT_EQ(edit->geometry(), QRect(h(48), v(12) - 4, h(124), editProbe.sizeHint().height()));
        const auto* scopeLabel = part<TLabel>(dialog, u"lblFindScope"_s);
        EXPECT_EQ(scopeLabel->Caption(), u"查找范围"_s);
        EXPECT_EQ(scopeLabel->pos(), QPoint(h(8), bottomOf(edit) + 16));
        const TqeComboBoxValue* box = fieldBox(dialog);
        EXPECT_EQ(box->geometry(), QRect(h(48), bottomOf(edit) + 12, h(124), boxProbe.sizeHint().height()));
        EXPECT_EQ(box->DropDownCount(), 24);
        const auto* find = part<TButton>(dialog, u"btnFind"_s);
        const auto* cancel = part<TButton>(dialog, u"btnCancel"_s);
        EXPECT_EQ(find->text(), u"查找"_s);
        EXPECT_EQ(cancel->text(), u"取消"_s);
        EXPECT_EQ(find->geometry(), QRect(h(63), bottomOf(box) + 15, h(50), v(14)));
        EXPECT_EQ(cancel->geometry(), QRect(h(117), bottomOf(box) + 15, h(50), v(14)));
        EXPECT_TRUE(find->Default());
        EXPECT_TRUE(cancel->Cancel());
        EXPECT_EQ(cancel->ModalResult(), mrCancel);
        // The height follows from the controls stacked above, so a larger font makes the window
        // taller without a fixed size.
        EXPECT_EQ(window.ClientHeight(), bottomOf(cancel) + 13);
    }
}

TEST(FindDialog, SelectFieldFallsBackToTheFirstEntryAndEmptiesTheText)
{
    struct Case {
        const char* name;
        QStringList fields;
        QString selected;
        int index;
        QString text;
    };
    // An unknown name selects entry 0 and empties the text, so a text meant for one field is not
    // searched in another. Without entries the index is -1 and the text stays.
    const std::vector<Case> cases{
        {"present", {u"vc_name"_s, u"vc_code"_s}, u"vc_code"_s, 1, u"1002"_s},
        {"missing", {u"vc_name"_s, u"vc_code"_s}, u"vc_none"_s, 0, QString()},
        {"names are matched exactly", {u"vc_name"_s, u"vc_code"_s}, u"VC_CODE"_s, 0, QString()},
        {"no entries", {}, u"vc_code"_s, -1, u"1002"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TqeFindDialog dialog(nullptr);
        // The second argument is the name in capitals, so "VC_CODE" equals it for the second
        // entry. Index 0 in that case shows that the first argument alone is matched.
        for (const QString& field : c.fields)
            dialog.AddField(field, field.toUpper());
        dialog.SetFindText(u"1002"_s);
        dialog.SelectField(c.selected);
        EXPECT_EQ(fieldBox(dialog)->ItemIndex(), c.index);
        EXPECT_EQ(dialog.FindText(), c.text);
    }
}

TEST(FindDialog, FindTextDropsBlanksAndControlCharactersAtBothEnds)
{
    // Covers tabs, line ends, the control character U+0003 and the ideographic space U+3000.
    // Blanks inside the text stay, and a text of blanks alone becomes empty.
    const std::vector<std::pair<QString, QString>> cases{
        {u"1002"_s, u"1002"_s},           {u"  1002 \t"_s, u"1002"_s},
        {u"\u00031002\r\n"_s, u"1002"_s}, {u"\u30001002\u3000"_s, u"1002"_s},
        {u"10 02"_s, u"10 02"_s},         {u"   "_s, QString()},
        {QString(), QString()},
    };
    TqeFindDialog dialog(nullptr);
    for (const auto& [typed, found] : cases) {
        dialog.SetFindText(typed);
        EXPECT_EQ(dialog.FindText(), found) << typed.toStdString();
    }
}

// Shows the dialog through the modal hook and lets `drive` act on the shown window; answers
// whether the window was closed when `drive` returned.
bool runShown(TqeFindDialog& dialog, const std::function<void(TForm&)>& drive)
{
    bool closed = false;
    const ScopedModalHook hook([&](QDialog& window) {
        // The hook passes a plain QDialog. The cast relies on it being the dialog's own window,
        // which the next check confirms.
        auto& form = static_cast<TForm&>(window);
        EXPECT_EQ(&form, dialog.Window());
        drive(form);
        QCoreApplication::processEvents(); // a modal result closes the window once its handler is over
        closed = !window.isVisible();
        return form.ModalResult();
    });
    dialog.Execute();
    return closed;
}

TEST(FindDialog, AtMost255CharactersCanBeTyped)
{
    TqeFindDialog dialog(nullptr);
    // The text is typed key by key, as a user would do it, and the last 45 of the 300 digits have
    // to be refused.
    runShown(dialog, [&](TForm&) { QTest::keyClicks(findEdit(dialog), QString(300, u'7')); });
    EXPECT_EQ(dialog.FindText(), QString(255, u'7'));
}

TEST(FindDialog, TheFindButtonAndEnterFindWhileTheWindowStaysOpen)
{
    TqeFindDialog dialog(nullptr);
    std::vector<QObject*> senders;
    QStringList texts;
    dialog.SetOnFind([&](QObject* sender) {
        senders.push_back(sender);
        texts << dialog.FindText();
    });
    // Return finds 1002, then the typed 01 extends the text to 100201, which the button and the
    // keypad's Enter find once more. That makes three calls with the window still open.
    const bool closed = runShown(dialog, [&](TForm&) {
        QLineEdit* edit = findEdit(dialog);
        edit->setFocus();
        QTest::keyClicks(edit, u"1002"_s);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, u"01"_s);
        QTest::mouseClick(part<TButton>(dialog, u"btnFind"_s), Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    });
    EXPECT_FALSE(closed);
    // The sender is expected to be the dialog object itself, not the button or the window.
    EXPECT_EQ(senders, (std::vector<QObject*>(3, &dialog)));
    EXPECT_EQ(texts, (QStringList{u"1002"_s, u"100201"_s, u"100201"_s}));
}

TEST(FindDialog, EscTheCancelButtonAndTheCloseBoxCloseTheWindow)
{
    // The three ways must end alike, so the close box too has to give mrCancel.
    const std::vector<std::pair<const char*, std::function<void(TqeFindDialog&, TForm&)>>> ways{
        {"Esc", [](TqeFindDialog& dialog, TForm&) { QTest::keyClick(findEdit(dialog), Qt::Key_Escape); }},
        {"cancel button",
         [](TqeFindDialog& dialog, TForm&) {
             QTest::mouseClick(part<TButton>(dialog, u"btnCancel"_s), Qt::LeftButton);
         }},
        {"close box", [](TqeFindDialog&, TForm& window) { window.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        TqeFindDialog dialog(nullptr);
        int finds = 0;
        dialog.SetOnFind([&finds](QObject*) { ++finds; });
        EXPECT_TRUE(runShown(dialog, [&](TForm& window) { way.second(dialog, window); }));
        EXPECT_EQ(dialog.Window()->ModalResult(), mrCancel);
        EXPECT_EQ(finds, 0);
    }
}

TEST(FindDialog, DestroyingTheDialogDestroysItsWindow)
{
    auto dialog = std::make_unique<TqeFindDialog>(nullptr);
    // A QPointer turns null when its object is destroyed, so it can be asked afterwards, which a
    // raw pointer would not allow.
    const QPointer<TForm> window = dialog->Window();
    dialog.reset();
    EXPECT_TRUE(window.isNull());
}

} // namespace
