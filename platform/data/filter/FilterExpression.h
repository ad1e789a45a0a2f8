#pragma once

#include "core/Decimal.h"

#include <QString>
#include <vector>

// The parsed form of a criteria text, before its names are bound to fields.
enum class FilterOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Like };

struct FilterLiteral {
    enum class Kind { Text, Number, Boolean };
    Kind kind = Kind::Text;
    QString text;   // Text: the value; Number: as written
    Decimal number; // Number
    bool boolean = false;
    int position = 0;
};

struct FilterNode {
    enum class Kind { And, Or, Compare };
    Kind kind = Kind::Compare;
    std::vector<FilterNode> children; // And, Or: two or more, nested and/or of the same kind flattened
    QString field;                    // Compare: the name as written (brackets removed)
    int fieldPosition = 0;
    FilterOp op = FilterOp::Equal;
    FilterLiteral literal;

    // "(and (= [vc_parent] '1002') (= [B_Expand] true))": names in brackets, texts quoted with ''
    // for a quote, numbers with every digit as written after the sign.
    QString print() const;
};

QString filterOpSymbol(FilterOp op); // "=", "<>", "<", ">", "<=", ">=", "like"
