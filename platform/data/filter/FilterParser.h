#pragma once

#include "data/filter/FilterExpression.h"

#include <QString>

// Criteria grammar, keywords in any letter case:
//   criteria   := conjunction ("or" conjunction)*
//   conjunction:= primary ("and" primary)*
//   primary    := "(" criteria ")" | field op value
//   field      := name | "[" any characters but "]" "]"
//   op         := "=" | "<>" | "<" | ">" | "<=" | ">=" | "like"
//   value      := 'text' ('' inside for a quote) | number (sign, digits, optional fraction)
//                 | true | false
// Parentheses nest at most MaxFilterNesting deep; the tree's depth follows from it, which bounds
// the recursion of binding, printing and evaluation whatever the text.
// EFilterError quoting the text and the position where it fails (for too deep a nesting, at the
// first parenthesis beyond the bound).
inline constexpr int MaxFilterNesting = 100;
FilterNode parseFilter(const QString& text);
