#pragma once

#include "core/AsciiRun.h"

#include <QtGlobal>
#include <cstdint>
#include <string_view>

namespace Utf8ToUtf16Detail {

// Well-formed text only: the end of what was written, or null at the first malformed sequence.
inline char16_t* decodeWellFormed(const unsigned char* in, const unsigned char* end, char16_t* out)
{
    while (in < end) {
        const unsigned lead = *in;
        if (lead < 0x80) {
            widenAsciiRun(in, end, out);
            continue;
        }
        // Continuation bytes are 10xxxxxx: their payload, or 0x40 and more when they are none.
        const std::ptrdiff_t left = end - in;
        if (lead >= 0xE0 && lead <= 0xEF && left >= 3) {
            const unsigned b1 = in[1] ^ 0x80u;
            const unsigned b2 = in[2] ^ 0x80u;
            const unsigned cp = ((lead & 0x0Fu) << 12) | (b1 << 6) | b2;
            if ((b1 | b2) >= 0x40 || cp < 0x800 || (cp & 0xF800u) == 0xD800)
                return nullptr; // overlong, or a surrogate
            *out++ = char16_t(cp);
            in += 3;
        } else if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && (in[1] ^ 0x80u) < 0x40) {
            *out++ = char16_t(((lead & 0x1Fu) << 6) | (in[1] ^ 0x80u));
            in += 2;
        } else if (lead >= 0xF0 && lead <= 0xF4 && left >= 4) {
            const unsigned b1 = in[1] ^ 0x80u;
            const unsigned b2 = in[2] ^ 0x80u;
            const unsigned b3 = in[3] ^ 0x80u;
            const unsigned cp = ((lead & 0x07u) << 18) | (b1 << 12) | (b2 << 6) | b3;
            if ((b1 | b2 | b3) >= 0x40 || cp < 0x10000 || cp > 0x10FFFF)
                return nullptr; // overlong, or beyond Unicode
            *out++ = char16_t(0xD800 + ((cp - 0x10000) >> 10));
            *out++ = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
            in += 4;
        } else {
            return nullptr;
        }
    }
    return out;
}

// The whole text as Qt's decoder reads it.
Q_DECL_HIDDEN char16_t* decodeMalformed(std::string_view text, char16_t* out);

} // namespace Utf8ToUtf16Detail

// Decodes UTF-8 as Qt's stateless UTF-8 decoder does when it keeps an initial byte-order mark:
// well-formed text code point by code point, and a text with malformed sequences as that decoder
// does (U+FFFD in their place). Writes at most text.size() units at `out`; returns their end.
// Values are short: called once for each, Qt's decoder takes four times as long (bench_recordset_xml).
inline char16_t* utf8ToUtf16(std::string_view text, char16_t* out)
{
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    if (char16_t* end = Utf8ToUtf16Detail::decodeWellFormed(in, in + text.size(), out))
        return end;
    return Utf8ToUtf16Detail::decodeMalformed(text, out);
}
