#pragma once

#include <QtGlobal>
#include <string_view>

// Decodes UTF-8 as Qt's stateless UTF-8 decoder does when it keeps an initial byte-order mark:
// well-formed text code point by code point, and a text with malformed sequences as that decoder
// does (U+FFFD in their place). Writes at most text.size() units at `out`; returns their end.
Q_DECL_HIDDEN char16_t* utf8ToUtf16(std::string_view text, char16_t* out);
