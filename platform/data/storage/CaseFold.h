#pragma once

#include <QStringView>
#include <cstdint>

// Text comparisons that ignore letter case: every code point is replaced by its simple case
// folding (Unicode CaseFolding.txt, status C and S) before comparing, as Qt's case-insensitive
// comparisons do. Ordering is by folded code point.
namespace CaseFold {

inline char32_t foldedAt(QStringView text, qsizetype& i)
{
    const char16_t c = text[i++].unicode();
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char32_t(c + 32) : char32_t(c);
    char32_t cp = c;
    if (QChar::isHighSurrogate(c) && i < text.size() && QChar::isLowSurrogate(text[i].unicode()))
        cp = QChar::surrogateToUcs4(c, text[i++].unicode());
    return QChar::toCaseFolded(cp);
}

std::uint32_t hash(QStringView text);
bool equal(QStringView a, QStringView b);
int compare(QStringView a, QStringView b);
bool startsWith(QStringView text, QStringView prefix);

} // namespace CaseFold
