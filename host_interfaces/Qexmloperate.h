#pragma once

#include "core/Variant.h"
#include "xml/XmlDocument.h"

#include <QString>
#include <QStringList>
#include <vector>

// The host's XML class over one document, for context and parameter texts. The caller creates
// and frees it.
//
// Element paths name elements below the document element, separated by "/" ("Fund/Rights"); at
// each step the first child of that name is taken; an empty path is the document element itself.
class TXMLOperator {
public:
    // Parses the text; malformed text raises EXmlError saying at which line and column.
    explicit TXMLOperator(const QString& xmlText);

    // The attribute's text as a Variant text; Null when the element or the attribute is missing.
    // The flag is reserved; callers pass 0.
    Variant GetElementAttr(const QString& elementPath, const QString& attrName, int flag = 0) const;

    // Sets the attributes names[i] = values[i] on the element, creating the elements of the path
    // that are missing. Values are written as Variant::toString gives them (integers in decimal,
    // Null as ""); the document escapes them. A non-empty text replaces the element's text
    // content. The flag is reserved; callers pass 0. EXmlError for a name that is not a valid XML
    // name or lists of different lengths, EVariantError for an array value; on error nothing
    // has changed.
    void SetElement(const QString& elementPath, const QStringList& names, const std::vector<Variant>& values,
                    const QString& text = {}, int flag = 0);

    // The document; its xml() is the whole text after the changes.
    const XmlDocument& Document() const { return m_document; }

private:
    XmlDocument m_document;
};
