/*
 * Turns the bytes of a settings file into text plus the encoding they were in, and text back into
 * bytes of that encoding. decodeSettingsText tries the strongest evidence first, and the encoding
 * it reports must be handed to encodeSettingsText so that marks are put back. The conversions keep
 * no state between calls; the code page is looked up in the environment each time.
 */
#include "qeLib/SettingsTextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct ByteOrderMark {
    QByteArrayView bytes;
    SettingsEncoding encoding;
    QStringConverter::Encoding converter;
};

// Searched both ways: by leading bytes when decoding, by encoding through markOf when writing.
constexpr ByteOrderMark ByteOrderMarks[] = {
    {"\xEF\xBB\xBF", SettingsEncoding::Utf8WithBom, QStringConverter::Utf8},
    {"\xFF\xFE", SettingsEncoding::Utf16LE, QStringConverter::Utf16LE},
    {"\xFE\xFF", SettingsEncoding::Utf16BE, QStringConverter::Utf16BE},
};

// Null for Utf8 and CodePage, which have no mark. Otherwise it points into the constant table, so
// the pointer stays valid.
const ByteOrderMark* markOf(SettingsEncoding encoding)
{
    const auto* found = std::find_if(std::begin(ByteOrderMarks), std::end(ByteOrderMarks),
                                     [&](const ByteOrderMark& mark) { return mark.encoding == encoding; });
    return found == std::end(ByteOrderMarks) ? nullptr : found;
}

std::optional<QString> decodeStrictly(QStringDecoder&& decoder, QByteArrayView bytes)
{
    if (!decoder.isValid())
        return std::nullopt;
    // The explicit QString matters: decode returns a lazy object that converts only when assigned.
    // With auto, hasError below would be asked before any decoding took place.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> decodeUnicode(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // The mark is taken off already; a second one is a character of the text.
    return decodeStrictly(
        QStringDecoder(encoding, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom),
        bytes);
}

std::optional<QByteArray> encodeCodePage(const QString& text)
{
    // Stateless makes an incomplete sequence at the end an error instead of something kept for a
    // next call.
    QStringEncoder encoder(settingsCodePage().constData(), QStringEncoder::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

// ICU maps many invalid byte sequences to private-use characters without reporting an error,
// so a reading only counts when it encodes back to the bytes it came from.
std::optional<QString> decodeCodePage(const QByteArray& bytes)
{
    std::optional<QString> text = decodeStrictly(
        QStringDecoder(settingsCodePage().constData(), QStringDecoder::Flag::Stateless), bytes);
    // A failed encoding yields nullopt, which also differs from bytes, so both kinds of mismatch
    // reject the reading.
    if (!text || encodeCodePage(*text) != bytes)
        return std::nullopt;
    return text;
}

bool startsWithLine(QByteArrayView bytes, QByteArrayView line)
{
    if (!bytes.startsWith(line))
        return false;
    const QByteArrayView rest = bytes.sliced(line.size());
    // The match must fill the whole line: "; encoding=UTF-8x" is an ordinary comment, while the
    // marker alone without a line end still counts.
    return rest.isEmpty() || rest.startsWith('\n') || rest.startsWith("\r\n");
}

bool startsWithMarker(QByteArrayView bytes)
{
    return startsWithLine(bytes, Utf8SettingsMarker);
}

// Used for reading only. Writing tests for the newer marker alone, so a file that begins with the
// earlier one gets the newer one above it at its next write.
bool startsWithAnyMarker(QByteArrayView bytes)
{
    return startsWithMarker(bytes) ||
           startsWithLine(bytes, QByteArrayView(reinterpret_cast<const char*>(EarlierUtf8SettingsMarker)));
}

} // namespace

QByteArray settingsCodePage()
{
    const QByteArray configured = qgetenv("QE_CODE_PAGE").trimmed();
    // Must precede the digit test, since all_of is true for an empty range and would give a bare
    // "cp".
    if (configured.isEmpty())
        return "GBK"; // Qt reaches it through ICU: the Windows code page 936 of the Chinese hosts
    const bool number =
        std::all_of(configured.begin(), configured.end(), [](char c) { return c >= '0' && c <= '9'; });
    // "936" becomes "cp936"; a name such as "Big5" passes unchanged.
    return number ? "cp" + configured : configured;
}

QString settingsCodePageProblem()
{
    if (QStringDecoder(settingsCodePage().constData()).isValid())
        return {};
    return u"环境变量 QE_CODE_PAGE 的代码页“%1”不可用：没有字节顺序标记也不是 UTF-8 的配置文件将无法读取"_s
        .arg(QString::fromLocal8Bit(qgetenv("QE_CODE_PAGE")));
}

std::optional<DecodedSettingsText> decodeSettingsText(const QByteArray& bytes)
{
    for (const ByteOrderMark& mark : ByteOrderMarks) {
        if (!bytes.startsWith(mark.bytes))
            continue;
        // The mark is cut off here and put back by encodeSettingsText. A file whose content
        // contradicts its mark is rejected without trying other encodings.
        if (auto text = decodeUnicode(mark.converter, QByteArrayView(bytes).sliced(mark.bytes.size())))
            return DecodedSettingsText{std::move(*text), mark.encoding};
        return std::nullopt;
    }
    if (startsWithAnyMarker(bytes)) {
        // The marker stays in the text as its first line, so it survives editing and is not added
        // twice.
        if (auto text = decodeUnicode(QStringConverter::Utf8, bytes))
            return DecodedSettingsText{std::move(*text), SettingsEncoding::Utf8};
        return std::nullopt;
    }
    if (!settingsCodePageProblem().isEmpty())
        return std::nullopt; // any other reading could be a misreading
    // Comes before the UTF-8 attempt because the same bytes can be valid in both. A plain ASCII
    // file such as "a=1" is therefore reported as CodePage under GBK and written back without a
    // marker.
    if (auto text = decodeCodePage(bytes))
        return DecodedSettingsText{std::move(*text), SettingsEncoding::CodePage};
    if (auto text = decodeUnicode(QStringConverter::Utf8, bytes))
        return DecodedSettingsText{std::move(*text), SettingsEncoding::Utf8};
    return std::nullopt;
}

std::optional<QByteArray> encodeSettingsText(const QString& text, SettingsEncoding encoding)
{
    if (encoding == SettingsEncoding::CodePage)
        return encodeCodePage(text);
    if (const ByteOrderMark* mark = markOf(encoding)) {
        QStringEncoder encoder(mark->converter, QStringEncoder::Flag::Stateless);
        QByteArray bytes = mark->bytes.toByteArray();
        // The QByteArray conversion runs the lazy encoder, so it has to stand before hasError.
        bytes += QByteArray(encoder.encode(text));
        if (encoder.hasError())
            return std::nullopt;
        return bytes;
    }
    QByteArray bytes = text.toUtf8();
    // The added line takes the line end the text uses: "[A]\nx=1\n" becomes ";
    // encoding=UTF-8\n[A]\nx=1\n", with CRLF if the text has any.
    if (!startsWithMarker(bytes))
        bytes.prepend(QByteArray(Utf8SettingsMarker) + (text.contains(u"\r\n"_s) ? "\r\n" : "\n"));
    return bytes;
}
