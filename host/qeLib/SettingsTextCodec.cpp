#include "qeLib/SettingsTextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");
// Qt reaches GBK through ICU; "GBK" there is the Windows code page 936 the old hosts wrote.
constexpr const char* gbkName = "GBK";

std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QByteArray> encodeGbk(const QString& text)
{
    QStringEncoder encoder(gbkName, QStringEncoder::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

// ICU maps many invalid byte sequences to private-use characters without reporting an error,
// so a reading only counts when it encodes back to the bytes it came from.
std::optional<QString> decodeGbk(const QByteArray& bytes)
{
    QStringDecoder decoder(gbkName, QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || encodeGbk(text) != bytes)
        return std::nullopt;
    return text;
}

} // namespace

std::optional<DecodedSettingsText> decodeSettingsText(const QByteArray& bytes)
{
    if (bytes.startsWith(utf8Bom)) {
        if (auto text = decodeUtf8(QByteArrayView(bytes).sliced(utf8Bom.size())))
            return DecodedSettingsText{std::move(*text), SettingsEncoding::Utf8WithBom};
        return std::nullopt;
    }
    if (auto text = decodeUtf8(bytes))
        return DecodedSettingsText{std::move(*text), SettingsEncoding::Utf8};
    if (auto text = decodeGbk(bytes))
        return DecodedSettingsText{std::move(*text), SettingsEncoding::Gbk};
    return std::nullopt;
}

std::optional<QByteArray> encodeSettingsText(const QString& text, SettingsEncoding encoding)
{
    switch (encoding) {
    case SettingsEncoding::Gbk:
        return encodeGbk(text);
    case SettingsEncoding::Utf8WithBom:
        return utf8Bom + text.toUtf8();
    case SettingsEncoding::Utf8:
        break;
    }
    return text.toUtf8();
}
