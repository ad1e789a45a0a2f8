#pragma once

#include "xml/RecordsetXml.h" // EXmlError

#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

namespace pugi {
struct xml_node_struct;
}

// A handle on one element of an XmlDocument; it does not own the element and is valid as long
// as its document is. A default-constructed handle is null: reading it yields nothing, and
// changing it is a programming error.
class XmlElement {
public:
    XmlElement() = default;
    bool isNull() const { return m_node == nullptr; }
    QString name() const;
    // The first child element of that name; null when there is none.
    XmlElement firstChild(QStringView name) const;
    // Appends a child element; EXmlError when the name is not a valid XML name.
    XmlElement appendChild(QStringView name);
    // Empty when the attribute is absent (an attribute set to "" is present).
    std::optional<QString> attribute(QStringView name) const;
    // Creates or replaces the attribute; the value is escaped on output. EXmlError when the name
    // is not a valid XML name or the value holds a character XML forbids; the element is then
    // unchanged.
    void setAttribute(QStringView name, QStringView value);
    // Replaces the element's text content. EXmlError, changing nothing, when it holds a character
    // XML forbids.
    void setText(QStringView text);

private:
    friend class XmlDocument;
    explicit XmlElement(pugi::xml_node_struct* node) : m_node(node) {}
    pugi::xml_node_struct* m_node = nullptr;
};

// A small DOM over pugixml for parameter and context texts: one document element, attributes,
// child elements. Comments and processing instructions are not kept; the XML declaration is
// neither kept nor written.
class XmlDocument {
public:
    // Parses a whole text. EXmlError for malformed text or a text without a document element;
    // the message gives the line and column (from 1) where reading stopped.
    static XmlDocument parse(QStringView text);
    // A new document holding only an empty document element of that name.
    static XmlDocument withRoot(QStringView rootName);
    // Raises EXmlError unless the text can be an element or attribute name.
    static void requireValidName(QStringView name);
    // Raises EXmlError when the text holds a character no XML text can carry: U+0000 and the other
    // control characters but tab and line breaks, U+FFFE, U+FFFF.
    static void requireValidText(QStringView text);

    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    ~XmlDocument();

    XmlElement root() const;
    // The whole document without declaration or indentation, e.g. <param FundID="1"/>.
    QString xml() const;

private:
    XmlDocument();
    struct Private;
    std::unique_ptr<Private> d;
};
