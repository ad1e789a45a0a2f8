/*
 * Edits a number as text, with the text as the only store of the value: Value parses it and
 * SetValue formats it, both by m_displayFormat. TEdit hands each user edit to acceptEdit, which
 * strips group separators, checks the rest with readTyped, then rebuilds the text and finds the
 * matching caret position. When it returns false, TEdit puts the previous text back. Leaving the
 * editor writes back the value just read, so 12.5 becomes 12.50 under the default format.
 */
#include "ui/TCurrencyEdit.h"

#include "core/NumberFormat.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// A number being typed: sign, integer digits, and the decimal point with the digits after it.
struct TypedNumber {
    bool negative = false;
    QString integer;
    bool point = false;
    QString fraction;
};

// Group separators are left out before reading.
std::optional<TypedNumber> readTyped(QStringView text, const QString& decimalPoint, int decimals)
{
    TypedNumber typed;
    if (text.startsWith(u'-')) {
        typed.negative = true;
        text = text.mid(1);
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!typed.point && text.mid(i).startsWith(decimalPoint)) {
            if (decimals == 0)
                return std::nullopt;
            typed.point = true;
            // The loop's own increment steps over the last character of the decimal point.
            i += decimalPoint.size() - 1;
            continue;
        }
        // isDigit also accepts digits of other scripts; the upper bound leaves just 0 to 9.
        if (!text[i].isDigit() || text[i].unicode() > u'9')
            return std::nullopt;
        (typed.point ? typed.fraction : typed.integer) += text[i];
    }
    if (typed.fraction.size() > decimals)
        return std::nullopt;
    return typed;
}

} // namespace

TCurrencyEdit::TCurrencyEdit(QWidget* parent, const QString& name) : TEdit(parent, name)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetDisplayFormat(u",0.00;-,0.00"_s);
}

Decimal TCurrencyEdit::Value() const
{
    const QLocale locale;
    QString plain = Text().trimmed().remove(locale.groupSeparator());
    if (plain.isEmpty() || plain == u"-"_s)
        return Decimal();
    if (plain.endsWith(locale.decimalPoint()))
        plain.chop(locale.decimalPoint().size());
    const std::optional<Decimal> number = textToNumber(plain, locale);
    if (!number)
        return Decimal();
    return number->rescaled(numberLayout(m_displayFormat).decimals).value_or(*number);
}

void TCurrencyEdit::SetValue(const Decimal& value)
{
    SetText(formatNumber(value, m_displayFormat));
}

void TCurrencyEdit::SetDisplayFormat(const QString& format)
{
    // Read before the format changes, because Value rounds to the decimals of the current format.
    const Decimal value = Value();
    m_displayFormat = format;
    SetValue(value);
}

bool TCurrencyEdit::acceptEdit(QString& text, int& caret)
{
    const QLocale locale;
    const QString separator = locale.groupSeparator();
    const NumberLayout layout = numberLayout(m_displayFormat);
    // The caret is kept after the same count of characters other than group separators.
    int kept = caret - int(text.left(caret).count(separator) * separator.size());
    const std::optional<TypedNumber> typed =
        readTyped(QString(text).remove(separator), locale.decimalPoint(), layout.decimals);
    if (!typed)
        return false;

    // Leading zeros go, as the formatted number has none.
    QString integer = typed->integer;
    qsizetype zeros = 0;
    // The last digit stays, so 000 becomes 0.
    while (zeros + 1 < integer.size() && integer[zeros] == u'0')
        ++zeros;
    integer.remove(0, zeros);
    // Only the removed zeros left of the caret count, and the minus sign is not one of them. For
    // 0012 with the caret after the 1, kept goes from 3 to 1, which is again after the 1.
    kept -= int(std::clamp<qsizetype>(kept - (typed->negative ? 1 : 0), 0, zeros));

    QString shown = typed->negative ? u"-"_s : QString();
    shown += m_formatOnEditing && layout.grouped ? groupDigits(integer, separator) : integer;
    if (typed->point)
        shown += locale.decimalPoint() + typed->fraction;
    // The limit holds for the text as typed and as it is shown formatted afterwards.
    if (MaxLength() > 0) {
        // Under the default format with a MaxLength of 6, typing 1234 is refused, since it would
        // be shown as 1,234.00, eight characters.
        const QString number = (typed->negative ? u"-"_s : QString()) + integer + u'.' + typed->fraction;
        const qsizetype formatted =
            formatNumber(Decimal::parse(number).value_or(Decimal()), m_displayFormat).size();
        if (std::max(shown.size(), formatted) > MaxLength())
            return false;
    }

    text = shown;
    caret = 0;
    // Separators are stepped over without being counted: in 1,234 a kept of 2 puts the caret at 3,
    // after the 2.
    for (int seen = 0; caret < text.size() && seen < kept; ++caret) {
        if (text.mid(caret, separator.size()) == separator)
            caret += int(separator.size()) - 1;
        else
            ++seen;
    }
    return true;
}

void TCurrencyEdit::focusOutEvent(QFocusEvent* event)
{
    TEdit::focusOutEvent(event);
    SetValue(Value());
}
