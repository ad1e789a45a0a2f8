/*
 * Walks a UTF-16 text from tag to tag with one forward cursor, m_at, and hands each tag out as a
 * token. next() jumps to the next '<', passes over markup that is no tag, and either matches an
 * end tag against the stack m_open or lets readStartTag fill the attributes and push the name.
 * Values with something to decode are written to scratch memory, so views of them end with
 * releaseValues(). Malformed input leaves through fail(), which throws; characters XML forbids in
 * attribute values are only recorded and left to the caller.
 */
#include "xml/XmlTokenizer.h"

#include "xml/RecordsetXml.h"

#include <algorithm>
#include <array>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

// The names and blanks of the parsers recordset texts come from: a name begins with a letter,
// '_', ':' or any character beyond ASCII, and goes on with those, digits, '-' and '.'.
enum NameClass : std::uint8_t { NotInName = 0, InName = 1, StartsName = 3 };

constexpr std::array<std::uint8_t, 128> asciiNameClasses()
{
    std::array<std::uint8_t, 128> classes{};
    for (int c = 0; c < 128; ++c) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':')
            classes[std::size_t(c)] = StartsName;
        else if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            classes[std::size_t(c)] = InName;
    }
    return classes;
}
constexpr std::array<std::uint8_t, 128> AsciiNameClasses = asciiNameClasses();

bool isNameStart(char16_t c)
{
    return c >= 0x80 || AsciiNameClasses[c] == StartsName;
}

bool isNameChar(char16_t c)
{
    return c >= 0x80 || AsciiNameClasses[c] != NotInName;
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

int digitValue(char16_t c, int base)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (base == 16 && c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (base == 16 && c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The first value past U+10FFFF, where decodeReference holds a growing number; times 16 plus 15 it
// still fits 32 bits, so the sum cannot wrap.
constexpr char32_t BeyondUnicode = 0x110000;
constexpr std::size_t ChunkUnits = 1 << 16;

// Descriptions as the XML parser of the rest of this layer words them.
constexpr const char* NoDocumentElement = "No document element found";
constexpr const char* UnrecognizedTag = "Could not determine tag type";
constexpr const char* BadPi = "Error parsing document declaration/processing instruction";
constexpr const char* BadComment = "Error parsing comment";
constexpr const char* BadCdata = "Error parsing CDATA section";
constexpr const char* BadDoctype = "Error parsing document type declaration";
constexpr const char* BadStartElement = "Error parsing start element tag";
constexpr const char* BadAttribute = "Error parsing element attribute";
constexpr const char* BadEndElement = "Error parsing end element tag";
constexpr const char* Mismatch = "Start-end tags mismatch";

} // namespace

// Neither the text nor the faults are copied, so both must outlive the tokenizer. Positions in
// messages count from the beginning of the whole text even when start lies further on. A read
// begun at an inner element starts with nothing open, so the caller has to stop once depth() is
// back to 0: the parent's end tag would raise a mismatch.
XmlTokenizer::XmlTokenizer(QStringView text, std::span<const XmlCharFault> decodingFaults, qsizetype start)
    : m_text(text), m_end(text.indexOf(u'\0')), m_decodingFaults(decodingFaults), m_locator(text), m_at(start)
{
    if (m_end < 0)
        m_end = text.size();
}

XmlTokenizer::~XmlTokenizer() = default;

void XmlTokenizer::fail(qsizetype at, const char* description) const
{
    m_failed = true;
    // The parser these messages follow reads the last character of a text as its end, and a text
    // cut short by U+0000 as ending there.
    at = std::min(at, m_end == m_text.size() ? m_end - 1 : m_end);
    throw EXmlError(
        u"recordset XML: malformed text at %1: %2"_s.arg(m_locator.at(at), QString::fromLatin1(description)));
}

bool XmlTokenizer::startsWith(qsizetype i, QStringView s) const
{
    return m_end - i >= s.size() && m_text.sliced(i, s.size()) == s;
}

qsizetype XmlTokenizer::skipBlanks(qsizetype i) const
{
    while (i < m_end && isBlank(m_text[i].unicode()))
        ++i;
    return i;
}

qsizetype XmlTokenizer::scanName(qsizetype i) const
{
    while (i < m_end && isNameChar(m_text[i].unicode()))
        ++i;
    return i;
}

// Gives m_end when nothing is found; a real match begins before it, so callers test for end >=
// m_end.
qsizetype XmlTokenizer::find(qsizetype from, QStringView what) const
{
    const qsizetype found = m_text.first(m_end).indexOf(what, from);
    return found < 0 ? m_end : found;
}

qsizetype XmlTokenizer::skipText(qsizetype i) const
{
    const qsizetype found = m_text.first(m_end).indexOf(u'<', i);
    return found < 0 ? m_end : found;
}

// A tag closed by "/>" gives two tokens: Start, with the element counted by depth(), then End from
// m_pendingEnd without moving the cursor, so offset() stays at the same '<'. attributes() is
// refilled by start tags only and still shows the last one's after an End. Done comes again on a
// further call.
XmlTokenizer::Token XmlTokenizer::next()
{
    m_textAt = -1;
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_name = m_open.back();
        m_open.pop_back();
        return Token::End;
    }
    for (;;) {
        const qsizetype i = skipText(m_at);
        // Plain text outside the root is not noted. The offset kept is where the run begins,
        // blanks included: in "<a>  x</a>" it is 3, not 5. A run of blanks alone leaves -1, and
        // once set the offset stays through comments up to the tag.
        if (m_textAt < 0 && !m_open.empty()) {
            for (qsizetype t = m_at; t < i; ++t) {
                if (!isBlank(m_text[t].unicode())) {
                    m_textAt = m_at;
                    break;
                }
            }
        }
        if (i >= m_end) {
            m_at = m_end;
            if (!m_open.empty())
                fail(m_end, Mismatch);
            if (!m_rootSeen)
                fail(std::max<qsizetype>(m_text.size() - 1, 0), NoDocumentElement);
            return Token::Done;
        }
        const char16_t c = i + 1 < m_end ? m_text[i + 1].unicode() : u'\0';
        if (c == u'!' || c == u'?') {
            m_at = skipMarkup(i);
            continue;
        }
        m_tagOffset = i;
        if (c == u'/') {
            const qsizetype nameStart = i + 2;
            if (m_open.empty())
                fail(nameStart, Mismatch);
            // The whole name is scanned before comparing, so "</ab>" cannot close an element "a".
            const qsizetype nameEnd = scanName(nameStart);
            if (m_text.sliced(nameStart, nameEnd - nameStart) != m_open.back())
                fail(nameStart, Mismatch);
            const qsizetype close = skipBlanks(nameEnd);
            if (!at(close, u'>'))
                fail(close, BadEndElement);
            m_at = close + 1;
            m_name = m_open.back();
            m_open.pop_back();
            return Token::End;
        }
        if (!isNameStart(c))
            fail(i + 1, UnrecognizedTag);
        const qsizetype nameEnd = scanName(i + 1);
        m_name = m_text.sliced(i + 1, nameEnd - i - 1);
        readStartTag(nameEnd);
        m_rootSeen = true;
        return Token::Start;
    }
}

// Takes the text after the element name: '>' or "/>" at once, or a blank and then attributes. The
// cursor and the stack change only after the whole tag has been read, and the name pushed is the
// m_name that next() set just before.
void XmlTokenizer::readStartTag(qsizetype nameEnd)
{
    m_attributes.clear();
    qsizetype i = nameEnd;
    bool empty = false;
    if (at(i, u'>')) {
        ++i;
    } else if (at(i, u'/')) {
        if (!at(i + 1, u'>'))
            fail(i + 1, BadStartElement);
        i += 2;
        empty = true;
    } else if (i < m_end && isBlank(m_text[i].unicode())) {
        for (;;) {
            i = skipBlanks(i);
            if (i < m_end && isNameStart(m_text[i].unicode())) {
                XmlTokenAttribute& attribute = m_attributes.emplace_back();
                const qsizetype end = scanName(i);
                attribute.name = m_text.sliced(i, end - i);
                i = skipBlanks(end);
                if (!at(i, u'='))
                    fail(i + 1, BadAttribute); // past the character, as the parser reports it
                i = skipBlanks(i + 1);
                if (!at(i, u'"') && !at(i, u'\''))
                    fail(i, BadAttribute);
                i = readValue(i + 1, m_text[i].unicode(), attribute);
                // Attributes need a blank between them: a="1"b="2" is refused here, since the next
                // turn of the loop would take b for a new attribute.
                if (i < m_end && isNameStart(m_text[i].unicode()))
                    fail(i, BadAttribute);
            } else if (at(i, u'/')) {
                if (!at(i + 1, u'>'))
                    fail(i + 1, BadStartElement);
                i += 2;
                empty = true;
                break;
            } else if (at(i, u'>')) {
                ++i;
                break;
            } else {
                fail(i, BadStartElement);
            }
        }
    } else {
        fail(i + 1, BadStartElement); // past the character, as the parser reports it
    }
    m_at = i;
    m_open.push_back(m_name);
    m_pendingEnd = empty;
}

// Begins just past the opening quote and returns the place just past the closing one. The first
// pass leaves a plain value where it stands, and stops at '&', a control character or anything
// from U+D800 up; the second then decodes from there into scratch memory.
qsizetype XmlTokenizer::readValue(qsizetype i, char16_t quote, XmlTokenAttribute& attribute)
{
    const qsizetype start = i;
    const QChar* const text = m_text.data();
    // Most values hold nothing to decode or check: they stay where they are.
    for (; i < m_end; ++i) {
        const char16_t c = text[i].unicode();
        if (c == quote) {
            attribute.value = m_text.sliced(start, i - start);
            attribute.literalFault = decodingFaultIn(start, i);
            return i + 1;
        }
        if (c == u'&' || c < 0x20 || c >= 0xD800)
            break;
    }
    const qsizetype close = m_text.first(m_end).indexOf(QChar(quote), i);
    if (close < 0)
        fail(start, BadAttribute);
    // The raw length is room enough, since no branch below writes more units than it reads: even a
    // reference that becomes a surrogate pair, such as &#65536;, is longer than its two units.
    char16_t* const out = scratch(std::size_t(close - start));
    std::size_t length = std::size_t(i - start);
    std::copy(text + start, text + i, reinterpret_cast<QChar*>(out));
    auto literal = [&](qsizetype offset, char32_t c) {
        if (!attribute.literalFault)
            attribute.literalFault = XmlCharFault{std::size_t(offset), c};
    };
    while (i < close) {
        const char16_t c = text[i].unicode();
        // A line break written CR LF becomes one space, a lone CR or LF one each. Breaks written
        // as references, such as &#10;, go through decodeReference and stay breaks.
        if (c == u'\r') {
            out[length++] = u' ';
            i += at(i + 1, u'\n') && i + 1 < close ? 2 : 1;
        } else if (c == u'\n' || c == u'\t') {
            out[length++] = u' ';
            ++i;
        } else if (c == u'&') {
            i = decodeReference(i, close, out, length, attribute);
        } else if (QChar::isHighSurrogate(c) && i + 1 < close &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            out[length++] = c;
            out[length++] = text[i + 1].unicode();
            i += 2;
        } else {
            if (!isXmlChar(c))
                literal(i, c);
            out[length++] = c;
            ++i;
        }
    }
    // Text decoded from bytes shows a bad place as U+FFFD, which passes the scan above, so the
    // noted offsets are looked up as well; the earlier of the two faults is kept.
    if (const std::optional<XmlCharFault> decoding = decodingFaultIn(start, close);
        decoding && (!attribute.literalFault || decoding->offset < attribute.literalFault->offset))
        attribute.literalFault = decoding;
    attribute.value = QStringView(out, qsizetype(length));
    return close + 1;
}

// A reference as XML parsers read them: the five entities, &#N; and &#xN; (a lower-case x); a
// '&' that begins none of them is kept as it stands. A number beyond U+10FFFF is held there, so
// that no number of digits wraps round to another character.
qsizetype XmlTokenizer::decodeReference(qsizetype i, qsizetype close, char16_t* out, std::size_t& length,
                                        XmlTokenAttribute& attribute) const
{
    // Cut at the closing quote, so that a reference never reaches past the value. What is decoded
    // is not scanned again: &amp;lt; gives the four characters &lt; and no '<'.
    const QStringView rest = m_text.sliced(i, close - i);
    static constexpr std::pair<QStringView, char16_t> Entities[] = {
        {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&apos;", u'\''}, {u"&quot;", u'"'}};
    for (const auto& [entity, character] : Entities) {
        if (rest.startsWith(entity)) {
            out[length++] = character;
            return i + entity.size();
        }
    }
    if (rest.size() >= 2 && rest[1] == u'#') {
        // &#65; runs 6, then 6 * 10 + 5 = 65, an 'A'. &#X41; is taken as decimal, finds no digit
        // at the X, and its '&' stays as text.
        const int base = rest.size() > 2 && rest[2] == u'x' ? 16 : 10;
        qsizetype digit = base == 16 ? 3 : 2;
        const qsizetype firstDigit = digit;
        char32_t character = 0;
        for (int value; digit < rest.size() && (value = digitValue(rest[digit].unicode(), base)) >= 0;
             ++digit)
            character = std::min<char32_t>(character * char32_t(base) + char32_t(value), BeyondUnicode);
        if (digit > firstDigit && digit < rest.size() && rest[digit] == u';') {
            if (!isXmlChar(character)) {
                if (!attribute.referenceFault)
                    attribute.referenceFault = XmlCharFault{std::size_t(i), character};
                out[length++] = 0xFFFD;
            } else if (character >= 0x10000) {
                out[length++] = QChar::highSurrogate(character);
                out[length++] = QChar::lowSurrogate(character);
            } else {
                out[length++] = char16_t(character);
            }
            return i + digit + 1;
        }
    }
    out[length++] = u'&';
    return i + 1;
}

// Returns the place just past the construct. The end mark is searched from behind the whole
// opening mark, so "<!-->" is an opened comment and not a complete one. fail() does not return,
// hence no return at the end.
qsizetype XmlTokenizer::skipMarkup(qsizetype i)
{
    if (at(i + 1, u'?')) {
        const qsizetype target = i + 2;
        if (target >= m_end || !isNameStart(m_text[target].unicode()))
            fail(target, BadPi);
        const qsizetype targetEnd = scanName(target);
        const qsizetype end = find(targetEnd, u"?>");
        if (end >= m_end)
            fail(m_end - 1, BadPi);
        return end + 2;
    }
    if (startsWith(i, u"<!--")) {
        const qsizetype end = find(i + 4, u"-->");
        if (end >= m_end)
            fail(m_end - 1, BadComment);
        return end + 3;
    }
    if (startsWith(i, u"<![CDATA[")) {
        // A CDATA section counts as text even when empty or blank; the offset is the one just
        // behind the nine characters of "<![CDATA[".
        if (m_textAt < 0)
            m_textAt = i + 9;
        const qsizetype end = find(i + 9, u"]]>");
        if (end >= m_end)
            fail(m_end - 1, BadCdata);
        return end + 3;
    }
    if (startsWith(i, u"<!DOCTYPE")) {
        if (!m_open.empty())
            fail(i, BadDoctype);
        return skipDocumentType(i + 9);
    }
    if (at(i + 2, u'-'))
        fail(i + 3, BadComment);
    if (at(i + 2, u'['))
        fail(i + 3, BadCdata);
    fail(i + 2, UnrecognizedTag);
}

// Looks for the '>' that closes the declaration, passing over quoted strings and whatever stands
// in brackets. In <!DOCTYPE r [<!ENTITY a ">">]> the first '>' is quoted, the second lies within
// the brackets and the third ends it.
qsizetype XmlTokenizer::skipDocumentType(qsizetype i) const
{
    int brackets = 0;
    for (; i < m_end; ++i) {
        const char16_t c = m_text[i].unicode();
        if (c == u'"' || c == u'\'') {
            const qsizetype close = m_text.first(m_end).indexOf(QChar(c), i + 1);
            if (close < 0)
                break;
            i = close;
        } else if (c == u'[') {
            ++brackets;
        } else if (c == u']') {
            --brackets;
        } else if (c == u'>' && brackets <= 0) {
            return i + 1;
        }
    }
    fail(m_end, BadDoctype);
}

// Hands out room from the last chunk, or from a new one when too little is left; a value longer
// than ChunkUnits gets a chunk of its own size. Earlier chunks stay where they are, so views into
// them hold when m_chunks grows.
char16_t* XmlTokenizer::scratch(std::size_t units)
{
    if (m_chunks.empty() || m_chunkSize - m_chunkUsed < units) {
        m_chunkSize = std::max(units, ChunkUnits);
        m_chunks.push_back(std::make_unique<char16_t[]>(m_chunkSize));
        m_chunkUsed = 0;
    }
    char16_t* const out = m_chunks.back().get() + m_chunkUsed;
    m_chunkUsed += units;
    return out;
}

// Ends the views into decoded values, so copy them first. The chunk kept for reuse must be the
// last, as m_chunkSize describes that one.
void XmlTokenizer::releaseValues()
{
    if (m_chunks.size() > 1) {
        m_chunks.erase(m_chunks.begin(), m_chunks.end() - 1);
    }
    m_chunkUsed = 0;
}

// The first fault in [begin, end). The binary search relies on the faults being in ascending
// order.
std::optional<XmlCharFault> XmlTokenizer::decodingFaultIn(qsizetype begin, qsizetype end) const
{
    if (m_decodingFaults.empty())
        return std::nullopt;
    const auto found =
        std::lower_bound(m_decodingFaults.begin(), m_decodingFaults.end(), std::size_t(begin),
                         [](const XmlCharFault& fault, std::size_t offset) { return fault.offset < offset; });
    if (found == m_decodingFaults.end() || found->offset >= std::size_t(end))
        return std::nullopt;
    return *found;
}

// Call it straight after a Start token, while depth() still counts that element. The loop ends
// when the depth falls below that, which for "<a/>" is the very next token.
void XmlTokenizer::skipElement()
{
    const int inside = depth();
    while (depth() >= inside) {
        if (next() == Token::Done)
            return;
    }
}

void XmlTokenizer::skipToEnd()
{
    while (next() != Token::Done) {
    }
}
