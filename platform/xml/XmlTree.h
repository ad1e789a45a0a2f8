#pragma once

#include "xml/XmlTokenizer.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

// A small element and everything inside it, for the parts of a recordset text that are read
// as a whole (the schema, pending changes); the rows themselves stream past without one.
struct Q_DECL_HIDDEN XmlTreeAttribute {
    QString name;
    QString value;
    std::optional<XmlCharFault> referenceFault;
    std::optional<XmlCharFault> literalFault;
};

struct Q_DECL_HIDDEN XmlTreeNode {
    QString name;
    qsizetype offset = 0; // of its '<' in the text
    std::vector<XmlTreeAttribute> attributes;
    // Elements, and a node without a name where text stands among them (a parser's text node).
    std::vector<XmlTreeNode> children;

    // The first attribute or child element of that name; null when there is none.
    const XmlTreeAttribute* attribute(QStringView attributeName) const;
    const XmlTreeNode* child(QStringView elementName) const;
};

// The element whose start tag the tokenizer read last, read on to its end tag.
Q_DECL_HIDDEN XmlTreeNode readXmlTree(XmlTokenizer& tokenizer);
// The start tag's attributes as the tree keeps them.
Q_DECL_HIDDEN std::vector<XmlTreeAttribute> treeAttributes(const XmlTokenizer& tokenizer);
