#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The encodings settings files come in: the host's platform writes its code page (GBK on the
// Chinese Windows hosts) or, for a file that has one, the encoding of its byte-order mark; our
// own files are UTF-8 and say so on their first line.
enum class SettingsEncoding { Utf8, Utf8WithBom, Utf16LE, Utf16BE, CodePage };

// The first line of our UTF-8 files. ASCII, so that it reads as the same comment in every code page.
inline constexpr char Utf8SettingsMarker[] = "; encoding=UTF-8";
// The first line of the operator's settings files that qe-host created before the marker, in UTF-8.
inline constexpr char8_t EarlierUtf8SettingsMarker[] = u8"; 操作员的设置（由 qe-host 在登录时创建）";

// The host's code page for files that carry neither a byte-order mark nor our marker: the
// environment variable QE_CODE_PAGE, a name Qt knows ("GBK", "GB18030", "Big5", "windows-1252")
// or a Windows code page number ("936", "950"); GBK when it is unset.
QByteArray settingsCodePage();
// Why the configured code page cannot be used; empty when it can.
QString settingsCodePageProblem();

struct DecodedSettingsText {
    QString text;
    SettingsEncoding encoding = SettingsEncoding::Utf8;
};

// Decides the encoding by a rule that never misreads a file the host's platform writes, whose
// bytes may well form valid UTF-8 too (GBK's 值, D6 B5, is UTF-8's ֵ): a byte-order mark (UTF-8,
// UTF-16) first, then either of our markers (UTF-8), else the host's code page when the bytes read as it
// and write back to the very same bytes. Bytes the code page cannot read are UTF-8 when they are,
// as our files of versions before the marker. Empty when none of these reads the bytes, so that
// such a file is never rewritten from a garbled reading.
std::optional<DecodedSettingsText> decodeSettingsText(const QByteArray& bytes);

// Empty when the text holds a character the encoding cannot store. UTF-8 text gets the marker as
// its first line when it does not begin with it.
std::optional<QByteArray> encodeSettingsText(const QString& text, SettingsEncoding encoding);
