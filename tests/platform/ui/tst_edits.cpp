/*
 * Types into a currency editor and a plain edit box with simulated keys, then compares the text on
 * screen with the value read back. The fixture shows both editors in one active window, since
 * typing and leaving depend on which of them has the focus. A typical round is typeOver, a look at
 * the text during editing, then leave, after which the final format and the value are checked.
 */
#include "UiTestSupport.h"
#include "ui/TCurrencyEdit.h"
#include "ui/TEdit.h"

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The result of parse is dereferenced unchecked, so the text must be a valid number with a point
// as decimal sign.
Decimal number(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

// An active window with the editor and a second control to take the focus.
class Edits : public testing::Test {
protected:
    Edits()
    {
        window.resize(300, 80);
        currency->SetBounds(10, 10, 129, 20);
        currency->SetMaxLength(21);
        currency->SetFormatOnEditing(true);
        other->SetBounds(10, 40, 129, 21);
        window.show();
        // Keyboard focus takes effect only in the active window, so activation comes before
        // setFocus.
        QApplication::setActiveWindow(&window);
        currency->setFocus();
    }
    // Replaces the whole text by typing.
    void typeOver(const QString& keys)
    {
        // The previous round may have left the focus on the other control. With everything
        // selected, the first accepted key replaces the old text.
        currency->setFocus();
        currency->selectAll();
        QTest::keyClicks(currency, keys);
    }
    void leave()
    {
        other->setFocus();
        QApplication::processEvents();
    }

    // Declared before the editors because their initialisers take its address.
    QWidget window;
    TCurrencyEdit* currency = new TCurrencyEdit(&window, u"cEdit1"_s);
    TEdit* other = new TEdit(&window, u"Edit1"_s);
};

TEST_F(Edits, AnEditBoxLimitsTypingButKeepsWhatTheProgramSets)
{
    other->SetMaxLength(5);
    other->setFocus();
    QTest::keyClicks(other, u"abcdefg"_s);
    EXPECT_EQ(other->Text(), u"abcde");
    other->SetText(u"a longer text"_s);
    EXPECT_EQ(other->Text(), u"a longer text");
}

TEST_F(Edits, TypedNumbersAreGroupedWhileEditingAndFormattedOnLeaving)
{
    struct Case {
        const char* name;
        QString keys;
        QString editing;
        QString shown;
        const char* value;
    };
    // The last case counts the decimals added on leaving: 14 digits, 4 separators and ".00" make
    // 21 characters, while a fifteenth digit would make 22 and is refused.
    const Case cases[] = {
        {"grouped as typed", u"1234567.8"_s, u"1,234,567.8"_s, u"1,234,567.80"_s, "1234567.8"},
        {"a negative number", u"-1234"_s, u"-1,234"_s, u"-1,234.00"_s, "-1234"},
        {"a third decimal is refused", u"12.345"_s, u"12.34"_s, u"12.34"_s, "12.34"},
        {"letters and a second point are refused", u"1a2.3.4"_s, u"12.34"_s, u"12.34"_s, "12.34"},
        {"typed separators are ignored", u"1,,000"_s, u"1,000"_s, u"1,000.00"_s, "1000"},
        {"leading zeros go", u"007"_s, u"7"_s, u"7.00"_s, "7"},
        {"a lone sign reads as zero", u"-"_s, u"-"_s, u"0.00"_s, "0"},
        {"at most 21 characters as shown", u"123456789012345678"_s, u"12,345,678,901,234"_s,
         u"12,345,678,901,234.00"_s, "12345678901234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typeOver(c.keys);
        EXPECT_EQ(currency->Text(), c.editing);
        leave();
        EXPECT_EQ(currency->Text(), c.shown);
        EXPECT_EQ(currency->Value(), number(c.value));
    }
}

TEST_F(Edits, TheCaretStaysAfterTheSameDigit)
{
    currency->SetValue(number("1234"));
    currency->setFocus();
    // The caret belongs to the digit on its left, not to a column. Two nines after "1,2" give the
    // digits 129934, and regrouping moves the separator, so the caret lands at 5; deleting one
    // nine brings it to 4.
    currency->setCursorPosition(3); // after "1,2"
    QTest::keyClicks(currency, u"99"_s);
    EXPECT_EQ(currency->Text(), u"129,934.00");
    EXPECT_EQ(currency->cursorPosition(), 5) << "after 129,9";
    QTest::keyClick(currency, Qt::Key_Backspace);
    EXPECT_EQ(currency->Text(), u"12,934.00");
    EXPECT_EQ(currency->cursorPosition(), 4) << "after 12,9";
}

TEST_F(Edits, TheValueIsTheNumberShownExactly)
{
    // The half is rounded away from zero, and Value gives the rounded number, not the one that was
    // set.
    currency->SetValue(number("-1234.565"));
    EXPECT_EQ(currency->Text(), u"-1,234.57");
    EXPECT_EQ(currency->Value(), number("-1234.57"));
    currency->SetValue(number("12345678901234.56"));
    EXPECT_EQ(currency->Value(), number("12345678901234.56")) << "no double in between";
    currency->SetText(u"abc"_s);
    EXPECT_EQ(currency->Value(), Decimal());
    currency->SetDisplayFormat(u"0.0"_s);
    EXPECT_EQ(currency->Text(), u"0.0");
}

TEST_F(Edits, SeparatorsAreTheLocales)
{
    // The default locale is shared by the whole process, so it is remembered here and put back at
    // the end.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    typeOver(u"1234,5"_s);
    EXPECT_EQ(currency->Text(), u"1.234,5");
    leave();
    EXPECT_EQ(currency->Text(), u"1.234,50");
    EXPECT_EQ(currency->Value(), number("1234.5"));
    QLocale::setDefault(before);
}

} // namespace
