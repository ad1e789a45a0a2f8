#pragma once

#include "xml/XmlCharacters.h"
#include "xml/XmlTextLocator.h"

#include <QStringView>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// One attribute of the start tag just read: its value with references decoded and blanks in it
// turned to spaces, as an XML parser hands it over, and what XML forbids in it.
struct Q_DECL_HIDDEN XmlTokenAttribute {
    QStringView name;
    QStringView value;
    // A character reference to a character XML forbids (&#0;, or one beyond U+10FFFF).
    std::optional<XmlCharFault> referenceFault;
    // A character XML forbids standing in the text itself, or bytes that were no UTF-8.
    std::optional<XmlCharFault> literalFault;
};

// Reads an XML text tag by tag without building a tree: start tags with their attributes and
// end tags, in document order, passing over text, comments, CDATA sections, processing
// instructions and the document type. It checks that the text is well-formed as it goes
// (names, quotes, references, tags that match, one root) and raises EXmlError "recordset XML:
// malformed text at line L, column C: ..." where it is not. A start tag closed by "/>" is
// followed by its end tag like any other. The text ends at a U+0000 character, if it holds one.
//
// Values without references or blanks are views into the text; the others lie in the
// tokenizer's own buffer until releaseValues().
class Q_DECL_HIDDEN XmlTokenizer {
public:
    enum class Token { Start, End, Done };

    // `decodingFaults`: places (in units, ascending) where the text, decoded from bytes, held
    // what XML forbids; values over them get a literal fault. `start`: where to begin, for a
    // second read of an element found well-formed before (it then stands as the whole text).
    XmlTokenizer(QStringView text, std::span<const XmlCharFault> decodingFaults = {}, qsizetype start = 0);
    ~XmlTokenizer();

    Token next();
    // Of the tag just read.
    QStringView name() const { return m_name; }
    qsizetype offset() const { return m_tagOffset; } // of its '<'
    const std::vector<XmlTokenAttribute>& attributes() const { return m_attributes; }
    int depth() const { return int(m_open.size()); } // elements open after the tag
    // Where text (not only blanks) or a CDATA section stands in the element before the tag, as
    // the parser makes a node of; -1 when none does.
    qsizetype textBefore() const { return m_textAt; }

    // Reads on to the end of the element whose start tag was read last.
    void skipElement();
    // Reads on to the end of the text, to check that all of it is well-formed.
    void skipToEnd();
    void releaseValues();

    // Whether the tokenizer raised EXmlError; it is of no more use then.
    bool failed() const { return m_failed; }
    const XmlTextLocator& locator() const { return m_locator; }
    QStringView text() const { return m_text; }

private:
    [[noreturn]] void fail(qsizetype at, const char* description) const;
    bool at(qsizetype i, char16_t c) const { return i < m_end && m_text[i].unicode() == c; }
    bool startsWith(qsizetype i, QStringView s) const;
    qsizetype skipBlanks(qsizetype i) const;
    qsizetype scanName(qsizetype i) const; // the end of a name beginning at i
    qsizetype find(qsizetype from, QStringView what) const;
    qsizetype skipText(qsizetype i) const; // to the next '<'
    qsizetype skipMarkup(qsizetype i);     // after "<!" or "<?": comment, CDATA, PI, document type
    qsizetype skipDocumentType(qsizetype i) const;
    void readStartTag(qsizetype nameEnd);
    qsizetype readValue(qsizetype i, char16_t quote, XmlTokenAttribute& attribute);
    qsizetype decodeReference(qsizetype i, qsizetype close, char16_t* out, std::size_t& length,
                              XmlTokenAttribute& attribute) const;
    char16_t* scratch(std::size_t units);
    std::optional<XmlCharFault> decodingFaultIn(qsizetype begin, qsizetype end) const;

    QStringView m_text;
    qsizetype m_end;
    std::span<const XmlCharFault> m_decodingFaults;
    XmlTextLocator m_locator;
    qsizetype m_at = 0;
    bool m_rootSeen = false;
    mutable bool m_failed = false;
    bool m_pendingEnd = false; // a "/>" tag's end comes next
    std::vector<QStringView> m_open;
    QStringView m_name;
    qsizetype m_tagOffset = 0;
    qsizetype m_textAt = -1;
    std::vector<XmlTokenAttribute> m_attributes;
    std::vector<std::unique_ptr<char16_t[]>> m_chunks; // decoded values
    std::size_t m_chunkUsed = 0;
    std::size_t m_chunkSize = 0;
};
