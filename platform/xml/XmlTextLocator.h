#pragma once

#include <QString>
#include <QStringView>

// Turns offsets into a text (in UTF-16 units) into "line L, column C" for messages; columns count
// characters.
class XmlTextLocator {
public:
    explicit XmlTextLocator(QStringView text) : m_text(text) {}
    QString at(qsizetype offset) const; // "line 3, column 14"

private:
    QStringView m_text;
};
