#pragma once

#include <QString>
#include <QStringView>

// Business-method parameter texts are one <Param .../> element formatted from a template. Every
// value goes into an attribute through this, so that no value can end the attribute or add markup.

// The value escaped for a double-quoted XML attribute (& < > " ' as entities, control characters
// as character references). Raises Exception for a text holding U+0000, which XML cannot carry.
QString xmlAttributeValue(QStringView value);
