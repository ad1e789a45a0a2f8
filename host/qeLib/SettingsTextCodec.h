#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The encodings settings files come in. Files of the older Windows hosts are GBK; ours are UTF-8.
enum class SettingsEncoding { Utf8, Utf8WithBom, Gbk };

struct DecodedSettingsText {
    QString text;
    SettingsEncoding encoding = SettingsEncoding::Utf8;
};

// Valid UTF-8 (with or without a byte-order mark) is UTF-8; anything else is GBK when it
// reads as GBK and writes back to the very same bytes. Empty when it is neither, so that such
// a file is never rewritten from a garbled reading.
std::optional<DecodedSettingsText> decodeSettingsText(const QByteArray& bytes);

// Empty when the text holds a character the encoding cannot store.
std::optional<QByteArray> encodeSettingsText(const QString& text, SettingsEncoding encoding);
