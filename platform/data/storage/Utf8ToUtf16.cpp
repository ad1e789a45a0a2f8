#include "data/storage/Utf8ToUtf16.h"

#include <QStringDecoder>

namespace Utf8ToUtf16Detail {

// Malformed text is rare: Qt's own decoder settles what replaces what.
char16_t* decodeMalformed(std::string_view text, char16_t* out)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString decoded = decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
    Q_ASSERT(std::size_t(decoded.size()) <= text.size());
    std::memcpy(out, decoded.utf16(), std::size_t(decoded.size()) * sizeof(char16_t));
    return out + decoded.size();
}

} // namespace Utf8ToUtf16Detail
