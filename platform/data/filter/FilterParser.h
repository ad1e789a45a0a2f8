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
// EFilterError quoting the text and the position where it fails.
FilterNode parseFilter(const QString& text);
