/*
 * Finds a line and column by counting from the start of the text on each call, so its cost grows
 * with the offset.
 */
#include "xml/XmlTextLocator.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString XmlTextLocator::at(qsizetype offset) const
{
    // An offset outside the text is clamped.
    const qsizetype end = std::clamp<qsizetype>(offset, 0, m_text.size());
    int line = 1;
    int column = 1;
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = m_text[i];
        if (c == u'\n') {
            ++line;
            column = 1;
        } else if (!c.isLowSurrogate() || i == 0 || !m_text[i - 1].isHighSurrogate()) {
            ++column;
        }
    }
    return u"line %1, column %2"_s.arg(line).arg(column);
}
