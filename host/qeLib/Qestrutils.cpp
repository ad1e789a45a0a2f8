/*
 * Splits text at a separator, keeping empty pieces ("a,,b" gives three), and tests whether text
 * reads as a number.
 */
#include "Qestrutils.h"

#include "core/TextUtils.h"

QStringList StrToArray(QStringView text, QStringView separator)
{
    if (text.isEmpty())
        return {};
    if (separator.isEmpty())
        return {text.toString()};
    QStringList pieces;
    for (QStringView piece : text.split(separator))
        pieces.append(piece.toString());
    return pieces;
}

bool isNumeric(QStringView text)
{
    return parseDouble(text).has_value();
}
