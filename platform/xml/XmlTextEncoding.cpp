#include "xml/XmlTextEncoding.h"

#include "xml/RecordsetXml.h"

#include <QStringDecoder>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

std::optional<QByteArray> utf8FromUtf16(std::string_view text)
{
    if (text.size() < 2)
        return std::nullopt;
    const auto first = static_cast<unsigned char>(text[0]);
    const auto second = static_cast<unsigned char>(text[1]);
    // No UTF-8 text begins with a zero byte, nor with FF or FE.
    QStringConverter::Encoding encoding;
    if ((first == 0xFF && second == 0xFE) || (first != 0 && second == 0))
        encoding = QStringConverter::Utf16LE;
    else if ((first == 0xFE && second == 0xFF) || (first == 0 && second != 0))
        encoding = QStringConverter::Utf16BE;
    else
        return std::nullopt;

    QStringDecoder decoder(encoding); // drops the byte-order mark
    const QString decoded = decoder(QByteArrayView(text.data(), qsizetype(text.size())));
    QStringEncoder encoder(QStringConverter::Utf8);
    QByteArray utf8 = encoder(decoded);
    if (decoder.hasError() || encoder.hasError() || text.size() % 2 != 0)
        throw EXmlError(u"recordset XML: the text is UTF-16 (%1), but not valid UTF-16: an odd number of "
                        u"bytes or an unpaired surrogate"_s.arg(
                            encoding == QStringConverter::Utf16LE ? u"little-endian"_s : u"big-endian"_s));
    return utf8;
}
