#pragma once

#include <QByteArray>
#include <QStringList>

// One line of comma-separated text for a spreadsheet, in UTF-8 with its line end (LF). Fields
// with ',', '"' or line ends are put in double quotes, a quote inside doubled. A field that begins
// with "=", "+", "-", "@", a tab or a carriage return would run as a formula there: it is written
// quoted with a leading "'" inside the quotes ("'=SUM(A1)"), which spreadsheets show as the text
// it is.
QByteArray csvLine(const QStringList& fields);
