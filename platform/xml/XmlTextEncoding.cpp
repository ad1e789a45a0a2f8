#include "xml/XmlTextEncoding.h"

#include "core/AsciiRun.h"
#include "xml/RecordsetXml.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

std::optional<QStringConverter::Encoding> utf16EncodingOf(std::string_view text)
{
    if (text.size() < 2)
        return std::nullopt;
    const auto first = static_cast<unsigned char>(text[0]);
    const auto second = static_cast<unsigned char>(text[1]);
    // No UTF-8 text begins with a zero byte, nor with FF or FE.
    if ((first == 0xFF && second == 0xFE) || (first != 0 && second == 0))
        return QStringConverter::Utf16LE;
    if ((first == 0xFE && second == 0xFF) || (first == 0 && second != 0))
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

// Qt's UTF-16 decoder passes surrogates through as they come.
bool hasUnpairedSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The length check makes a high surrogate in last place count as unpaired.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

DecodedXmlText decodeUtf16(std::string_view text, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding); // drops the byte-order mark
    DecodedXmlText decoded{decoder(QByteArrayView(text.data(), qsizetype(text.size()))), {}};
    // The size is tested separately because a stateful decoder may hold back a trailing odd byte
    // for a next call instead of reporting an error.
    if (decoder.hasError() || text.size() % 2 != 0 || hasUnpairedSurrogate(decoded.text))
        throw EXmlError(u"recordset XML: the text is UTF-16 (%1), but not valid UTF-16: an odd number of "
                        u"bytes or an unpaired surrogate"_s.arg(
                            encoding == QStringConverter::Utf16LE ? u"little-endian"_s : u"big-endian"_s));
    return decoded;
}

// Notes each place where the text is no UTF-8 of XML characters, which Qt's decoder does not say.
DecodedXmlText decodeMalformedUtf8(std::string_view text)
{
    DecodedXmlText decoded;
    decoded.text.resize(qsizetype(text.size())); // UTF-16 never takes more units than UTF-8 bytes
    char16_t* const begin = reinterpret_cast<char16_t*>(decoded.text.data());
    char16_t* out = begin;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = in + text.size();
    while (in < end) {
        if (*in < 0x80) {
            widenAsciiRun(in, end, out);
            continue;
        }
        char32_t character = 0;
        const std::size_t length = decodeUtf8Sequence(in, std::size_t(end - in), character);
        if (length == 0 || (character >= 0xD800 && character <= 0xDFFF)) {
            decoded.faults.push_back(
                {std::size_t(out - begin), length == 0 ? std::nullopt : std::optional<char32_t>(character)});
            *out++ = 0xFFFD;
            in += length == 0 ? 1 : length;
        } else if (character >= 0x10000) {
            *out++ = QChar::highSurrogate(character);
            *out++ = QChar::lowSurrogate(character);
            in += length;
        } else {
            *out++ = char16_t(character);
            in += length;
        }
    }
    decoded.text.truncate(out - begin);
    return decoded;
}

// Qt's decoder, which keeps the byte-order mark here, is twice as fast on well-formed text as a loop
// of our own; the text it refuses is decoded again, noting its faults.
DecodedXmlText decodeUtf8(std::string_view text)
{
    const QByteArrayView bytes(text.data(), qsizetype(text.size()));
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    DecodedXmlText decoded;
    decoded.text.resize(bytes.size());
    const QChar* const end = decoder.appendToBuffer(decoded.text.data(), bytes);
    if (decoder.hasError())
        return decodeMalformedUtf8(text);
    decoded.text.truncate(end - decoded.text.constData());
    return decoded;
}

} // namespace

DecodedXmlText decodeXmlText(std::string_view bytes)
{
    if (const auto encoding = utf16EncodingOf(bytes))
        return decodeUtf16(bytes, *encoding);
    return decodeUtf8(bytes);
}
