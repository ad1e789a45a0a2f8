#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One line of comma-separated text as spreadsheets read it, in UTF-8 with its line end (LF);
// fields with ',', '"' or line ends are put in double quotes, a quote inside doubled.
QByteArray csvLine(const QStringList& fields);

// A cell for a file meant to be opened in a spreadsheet: a text that begins with "=", "+", "-",
// "@", a tab or a carriage return would be read there as a formula, so it gets a leading "'"
// and is shown as the text it is.
QString spreadsheetText(const QString& cell);
