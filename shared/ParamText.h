#pragma once

#include <QString>
#include <QStringView>

// Business-method parameter texts are one <Param .../> element formatted from a template. Every
// value goes into an attribute through this, so that no value can end the attribute or add markup.

// The value escaped for a double-quoted XML attribute (& < > " ' as entities, tab and line breaks
// as character references). Raises Exception for a text holding a character XML cannot carry
// (U+0000 and the other control characters, U+FFFE, U+FFFF).
QString xmlAttributeValue(QStringView value);
