#pragma once

#include <QString>
#include <QStringView>

// A text as a quoted literal of a filter expression: enclosed in single quotes, each single quote
// inside doubled, so that no value can end the literal and add criteria of its own.
QString filterLiteral(QStringView value);
