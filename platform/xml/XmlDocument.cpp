/*
 * Wraps a pugixml tree behind handles that speak UTF-16, converting to and from UTF-8 at each
 * call. XmlDocument owns the tree, made by parse or withRoot; root hands out an XmlElement through
 * which callers read, append and change, and xml writes the result. Names and texts to be stored
 * are checked before they reach pugixml, and a refused one raises EXmlError.
 */
#include "xml/XmlDocument.h"

#include "core/TextUtils.h"
#include "xml/XmlCharacters.h"

#include <algorithm>
#include <pugixml.hpp>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Works on single UTF-16 units, so a letter beyond U+FFFF arrives as two surrogates and is
// refused. The colon is accepted, which lets prefixed names such as rs:data through.
bool isNameStartChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' ||
           (c.unicode() >= 0x80 && c.isLetter());
}

bool isNameChar(QChar c)
{
    return isNameStartChar(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' ||
           (c.unicode() >= 0x80 && (c.isLetterOrNumber() || c.isMark()));
}

// Names are written to the output unescaped, so a bad one would produce malformed XML.
std::string checkedName(QStringView name)
{
    XmlDocument::requireValidName(name);
    return name.toUtf8().toStdString();
}

// pugixml reports a byte offset into the UTF-8 buffer; people count lines and characters.
std::pair<int, int> lineAndColumn(const QByteArray& utf8, std::ptrdiff_t offset)
{
    int line = 1;
    int column = 1;
    const auto end = std::min<qsizetype>(offset, utf8.size());
    for (qsizetype i = 0; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

// pugixml may hand over its output in several pieces, so write appends.
class StringWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override
    {
        m_text.append(static_cast<const char*>(data), size);
    }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

} // namespace

QString XmlElement::name() const
{
    return QString::fromUtf8(pugi::xml_node(m_node).name());
}

XmlElement XmlElement::firstChild(QStringView name) const
{
    if (isNull())
        return {};
    // A missing child gives a null handle, so lookups can be chained and tested once at the end.
    return XmlElement(pugi::xml_node(m_node).child(name.toUtf8().constData()).internal_object());
}

XmlElement XmlElement::appendChild(QStringView name)
{
    Q_ASSERT(!isNull());
    return XmlElement(pugi::xml_node(m_node).append_child(checkedName(name).c_str()).internal_object());
}

std::optional<QString> XmlElement::attribute(QStringView name) const
{
    if (isNull())
        return std::nullopt;
    const pugi::xml_attribute attr = pugi::xml_node(m_node).attribute(name.toUtf8().constData());
    if (!attr)
        return std::nullopt;
    return fromUtf8Exactly(attr.value()); // a value may begin with U+FEFF
}

void XmlElement::setAttribute(QStringView name, QStringView value)
{
    Q_ASSERT(!isNull());
    // Both checks come before the first change, so that a refusal leaves the element as it was.
    // Refusing U+0000 also matters to set_value, which reads up to the first zero byte.
    const std::string key = checkedName(name);
    XmlDocument::requireValidText(value);
    pugi::xml_node node(m_node);
    pugi::xml_attribute attr = node.attribute(key.c_str());
    if (!attr)
        attr = node.append_attribute(key.c_str());
    attr.set_value(value.toUtf8().constData());
}

void XmlElement::setText(QStringView text)
{
    Q_ASSERT(!isNull());
    XmlDocument::requireValidText(text);
    pugi::xml_node(m_node).text().set(text.toUtf8().constData());
}

struct XmlDocument::Private {
    pugi::xml_document document;
};

XmlDocument::XmlDocument() : d(std::make_unique<Private>()) {}
// Moving passes on the pointer to Private, so the tree stays in place and its XmlElement handles
// remain valid under the new owner. The moved-from document has no tree left, and root or xml must
// not be called on it.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

XmlDocument XmlDocument::parse(QStringView text)
{
    XmlDocument result;
    const QByteArray utf8 = text.toUtf8();
    // Always throws, so the checks below need no return after it. The offset counts bytes in utf8.
    const auto fail = [&utf8](std::ptrdiff_t offset, const QString& reason) {
        const auto [line, column] = lineAndColumn(utf8, offset);
        throw EXmlError(u"XML 文本格式错误（第 %1 行第 %2 列）：%3"_s.arg(QString::number(line),
                                                                          QString::number(column), reason));
    };
    // Fragment mode keeps what pugixml would otherwise drop silently outside the document
    // element (text, further elements), so that such texts are refused rather than half read.
    const pugi::xml_parse_result parsed = result.d->document.load_buffer(
        utf8.constData(), utf8.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    if (!parsed)
        fail(parsed.offset, QString::fromUtf8(parsed.description()));
    bool haveRoot = false;
    // Fragment mode accepts several elements or none, so the rule of one root is enforced here.
    // Whitespace around the root makes no node under parse_default and therefore passes.
    for (const pugi::xml_node node : result.d->document.children()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            fail(node.offset_debug(), u"根元素之外有文本"_s);
        if (node.type() == pugi::node_element) {
            if (haveRoot)
                fail(node.offset_debug(), u"有多个根元素"_s);
            haveRoot = true;
        }
    }
    // A text of nothing but blanks or comments gets this far and is reported at its end.
    if (!haveRoot)
        fail(utf8.size(), u"没有根元素"_s);
    return result;
}

XmlDocument XmlDocument::withRoot(QStringView rootName)
{
    XmlDocument result;
    result.d->document.append_child(checkedName(rootName).c_str());
    return result;
}

void XmlDocument::requireValidName(QStringView name)
{
    // The empty test comes first because front and begin() + 1 need at least one character.
    if (name.isEmpty() || !isNameStartChar(name.front()) ||
        !std::all_of(name.begin() + 1, name.end(), isNameChar))
        throw EXmlError(u"“%1”不是有效的 XML 名称"_s.arg(name));
}

void XmlDocument::requireValidText(QStringView text)
{
    // toUcs4 joins surrogate pairs, so a character beyond U+FFFF is tested whole and not as two
    // forbidden surrogates.
    for (const char32_t c : text.toUcs4()) {
        if (!isXmlChar(c))
            throw EXmlError(u"文本含有 XML 不允许的字符 %1，不能写入 XML"_s.arg(codePointName(c)));
    }
}

XmlElement XmlDocument::root() const
{
    return XmlElement(d->document.document_element().internal_object());
}

QString XmlDocument::xml() const
{
    StringWriter writer;
    d->document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QString::fromUtf8(writer.text().data(), static_cast<qsizetype>(writer.text().size()));
}
