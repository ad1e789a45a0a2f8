/*
 * Shortens text for messages, measuring in UTF-16 units.
 */
#include "core/MessageExcerpt.h"

using namespace Qt::StringLiterals;

QString messageExcerpt(QStringView text)
{
    if (text.size() <= MessageExcerptLength)
        return text.toString();
    qsizetype cut = MessageExcerptLength;
    // A surrogate pair across the cut is left out whole, leaving 63 units.
    if (text[cut - 1].isHighSurrogate() && text[cut].isLowSurrogate())
        --cut;
    return text.first(cut) + u"…（共 %1 个字符）"_s.arg(text.size());
}
