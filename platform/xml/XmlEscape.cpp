#include "xml/XmlEscape.h"

#include <QChar>

bool appendEscapedAttribute(std::string& out, std::string_view utf8)
{
    if (utf8.find('\0') != std::string_view::npos)
        return false;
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
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                out += "&#";
                out += std::to_string(static_cast<unsigned char>(c));
                out += ';';
            } else {
                out += c;
            }
        }
    }
    return true;
}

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
