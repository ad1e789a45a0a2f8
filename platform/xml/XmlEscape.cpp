/*
 * Escapes text for an XML attribute value, in UTF-8 or UTF-16, and decides whether a name can
 * serve as an attribute name. Both overloads of appendEscapedAttribute return the forbidden
 * character, or nothing on success, but differ on failure: the UTF-8 one checks everything first
 * and leaves out untouched, while the UTF-16 one checks as it goes and leaves the part already
 * written for the caller to cut off.
 */
#include "xml/XmlEscape.h"

#include "xml/XmlCharacters.h"

#include <QChar>

std::optional<char32_t> appendEscapedAttribute(std::string& out, std::string_view utf8)
{
    // Malformed bytes have no character to return, so U+FFFD stands in for them.
    if (const std::optional<XmlCharFault> fault = findXmlCharFault(utf8))
        return fault->character.value_or(0xFFFD);
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // A parser turns a literal tab or line break in an attribute value into a space; a
            // numeric reference, 10 for a line feed, keeps it.
            if (c == '\t' || c == '\n' || c == '\r' || c == 0x7f) {
                out += "&#";
                out += std::to_string(static_cast<unsigned char>(c));
                out += ';';
            } else {
                out += c;
            }
        }
    }
    return std::nullopt;
}

namespace {

// Needs no escape and no check: printable, not markup, no surrogate, no noncharacter.
bool isPlain(char16_t c)
{
    switch (c) {
    case u'&':
    case u'<':
    case u'>':
    case u'\'':
    case u'"':
    case 0x7F:
        return false;
    default:
        return c >= 0x20 && (c < 0xD800 || (c >= 0xE000 && c < 0xFFFE));
    }
}

void appendReference(std::u16string& out, char16_t c)
{
    out += u"&#";
    for (const char digit : std::to_string(int(c)))
        out += char16_t(digit);
    out += u';';
}

} // namespace

std::optional<char32_t> appendEscapedAttribute(std::u16string& out, QStringView text)
{
    const char16_t* const data = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        qsizetype plain = i;
        while (plain < size && isPlain(data[plain]))
            ++plain;
        // Copies the whole run of plain units at once; just the unit that ended it is looked at
        // below.
        out.append(data + i, std::size_t(plain - i));
        if (plain == size)
            break;
        const char16_t c = data[plain];
        i = plain + 1;
        switch (c) {
        case u'&':
            out += u"&amp;";
            continue;
        case u'<':
            out += u"&lt;";
            continue;
        case u'>':
            out += u"&gt;";
            continue;
        case u'\'':
            out += u"&apos;";
            continue;
        case u'"':
            out += u"&quot;";
            continue;
        default:
            break;
        }
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == 0x7F) {
            appendReference(out, c);
        } else if (c < 0x20 || c >= 0xFFFE) {
            return char32_t(c);
        } else if (QChar::isHighSurrogate(c) && i < size && QChar::isLowSurrogate(data[i])) {
            out.append(data + plain, 2);
            // i already pointed at the second half of the pair, which has now been copied.
            ++i;
        } else {
            // A surrogate without its partner is replaced, not reported: the caller sees no fault.
            out += u'?';
        }
    }
    return std::nullopt;
}

// Names starting with xml in any case are reserved by the XML standard. A colon is refused too,
// since it would be read as a namespace prefix. 'Fund ID' fails for its space, '2ndFund' for its
// leading digit.
bool isXmlAttributeName(QStringView name)
{
    if (name.isEmpty() || name.startsWith(u"xml", Qt::CaseInsensitive))
        return false;
    const QChar first = name.front();
    if (first != u'_' && !first.isLetter())
        return false;
    for (const QChar c : name) {
        const bool allowed = c.isLetterOrNumber() || c.isMark() || c == u'_' || c == u'-' || c == u'.';
        if (!allowed || c.isSurrogate())
            return false;
    }
    return true;
}
