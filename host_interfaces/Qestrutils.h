#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The pieces between the separators, in order, empty pieces included: "a||b" gives a, (empty),
// b and "a|" gives a, (empty). An empty text has no pieces. An empty separator gives the
// whole text as one piece.
QStringList StrToArray(QStringView text, QStringView separator);

// True when the text is a decimal number, optionally signed, with an optional fraction and
// exponent ("-12", "3.5", "1e3"); blanks around are allowed. Empty text, "1,000", "0x1F",
// "nan" and "inf" are no numbers.
bool isNumeric(QStringView text);
