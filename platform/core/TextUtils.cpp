/*
 * Splits and joins delimited texts, decodes UTF-8, changes ASCII case and reads numbers, in free
 * functions without shared state. The scanning helpers work on a position or view passed by
 * reference: readQuoted and skipDigits move the caller's position forward, takeSign shortens the
 * caller's view, so their order of calls matters. parseInt32 narrows what parseInt64 reads, and
 * both, like parseDouble, answer unusable text with an empty optional.
 */
#include "core/TextUtils.h"

#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <limits>

namespace {

bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}
// ASCII digits only: QChar::isDigit would also take digits of other scripts, and parseInt64 gets
// the value by subtracting '0'.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A quoted item from the opening quote at `position`; leaves `position` after the closing
// quote, or at the end when the quote is never closed.
QString readQuoted(QStringView text, qsizetype& position)
{
    QString item;
    for (++position; position < text.size(); ++position) {
        if (text[position] == u'"') {
            // Two quotes in a row add one and the item goes on; a lone one ends it.
            if (position + 1 < text.size() && text[position + 1] == u'"') {
                item += u'"';
                ++position;
                continue;
            }
            ++position;
            break;
        }
        item += text[position];
    }
    return item;
}

// Strips one leading sign; true when it was '-'.
bool takeSign(QStringView& text)
{
    if (text.isEmpty() || (text.front() != u'+' && text.front() != u'-'))
        return false;
    const bool negative = text.front() == u'-';
    text = text.mid(1);
    return negative;
}

// Skips ASCII digits from `position`; returns how many.
qsizetype skipDigits(QStringView text, qsizetype& position)
{
    const qsizetype start = position;
    while (position < text.size() && isDigit(text[position]))
        ++position;
    return position - start;
}

} // namespace

QStringList splitDelimited(QStringView text, QChar delimiter)
{
    QStringList items;
    qsizetype position = 0;
    const auto skipBlanks = [&] {
        while (position < text.size() && isBlank(text[position]))
            ++position;
    };
    skipBlanks();
    // Each pass starts on a character that is not blank and takes an item, a delimiter or both, so
    // the loop ends. For "a;;b" the second pass starts on a delimiter, and the zero-length slice
    // gives the empty item.
    while (position < text.size()) {
        if (text[position] == u'"') {
            items.append(readQuoted(text, position));
        } else {
            const qsizetype start = position;
            while (position < text.size() && !isBlank(text[position]) && text[position] != delimiter)
                ++position;
            items.append(text.sliced(start, position - start).toString());
        }
        skipBlanks();
        // A blank delimiter such as a tab is already gone by now, skipped as a blank, so two tabs
        // in a row give no empty item.
        if (position < text.size() && text[position] == delimiter) {
            ++position;
            skipBlanks();
            // A delimiter always ends an item, so a last one leaves an empty item behind it.
            if (position == text.size())
                items.append(QString());
        }
    }
    return items;
}

QString joinDelimited(const QStringList& items, QChar delimiter)
{
    QString text;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += delimiter;
        const QString& item = items[i];
        const bool quoted = std::any_of(item.begin(), item.end(), [delimiter](QChar c) {
            return isBlank(c) || c == delimiter || c == u'"';
        });
        if (!quoted) {
            text += item;
            continue;
        }
        text += u'"';
        for (const QChar c : item) {
            if (c == u'"')
                text += u'"';
            text += c;
        }
        text += u'"';
    }
    return text;
}

QString fromUtf8Exactly(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

QString codePointName(char32_t c)
{
    // rightJustified pads but does not cut: 1 becomes 0001, while 1F600 keeps its five digits.
    return QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
}

QString upperAscii(QStringView text)
{
    QString result = text.toString();
    for (QChar& c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return result;
}

std::optional<std::int64_t> parseInt64(QStringView text)
{
    // trimmed() drops Unicode white space, the ideographic space included, which trimBlanks would
    // keep.
    text = text.trimmed();
    const bool negative = takeSign(text);
    if (text.isEmpty())
        return std::nullopt;
    // The magnitude may reach 2^63 for the most negative value.
    const std::uint64_t limit = std::uint64_t{std::numeric_limits<std::int64_t>::max()} + (negative ? 1 : 0);
    std::uint64_t magnitude = 0;
    for (QChar c : text) {
        if (!isDigit(c))
            return std::nullopt;
        const unsigned digit = c.unicode() - u'0';
        // Tests before multiplying, as the product could wrap. With limit 9223372036854775807 and
        // magnitude 922337203685477580, the digit 8 allows at most 922337203685477579 and is
        // refused; after a '-' the limit is one higher and the same digit passes.
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    // Negated while unsigned: 2^63 does not fit std::int64_t as a positive number, but 0 - 2^63
    // wraps to 2^63, which converts to the minimum.
    return static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
}

std::optional<std::int32_t> parseInt32(QStringView text)
{
    const auto value = parseInt64(text);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

QStringView trimBlanks(QStringView text)
{
    return trimmedWhere(text, isBlank);
}

std::optional<Decimal> parseDecimal(QStringView text)
{
    return Decimal::parse(text);
}

std::optional<double> parseDouble(QStringView text)
{
    text = text.trimmed();
    const QStringView unsignedText = [&] {
        QStringView rest = text;
        takeSign(rest);
        return rest;
    }();
    // digits [. digits] | . digits, then an optional exponent e[sign]digits.
    qsizetype position = 0;
    // The form is checked by hand because from_chars would also take words such as "inf" and
    // "nan". "5." and ".5" pass; "." and "e5" have no mantissa digit and do not.
    qsizetype mantissaDigits = skipDigits(unsignedText, position);
    if (position < unsignedText.size() && unsignedText[position] == u'.') {
        ++position;
        mantissaDigits += skipDigits(unsignedText, position);
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (position < unsignedText.size() &&
        (unsignedText[position] == u'e' || unsignedText[position] == u'E')) {
        ++position;
        if (position < unsignedText.size() &&
            (unsignedText[position] == u'+' || unsignedText[position] == u'-'))
            ++position;
        if (skipDigits(unsignedText, position) == 0)
            return std::nullopt;
    }
    if (position != unsignedText.size())
        return std::nullopt;
    // from_chars takes no '+'; the text is plain ASCII by now.
    const QByteArray ascii = (text.front() == u'+' ? unsignedText : text).toLatin1();
    double value = 0.0;
    const auto [end, error] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value);
    // A value beyond the range of double, such as 1e999, sets error and gives an empty result, not
    // infinity.
    if (error != std::errc() || end != ascii.constData() + ascii.size())
        return std::nullopt;
    return value;
}
