#pragma once

#include <QString>
#include <vector>

// The words of criteria and sort texts. Positions count characters from 1; End sits one past
// the last character.
struct FilterToken {
    enum class Kind { Name, BracketName, Text, Number, Operator, LeftParen, RightParen, Comma, End };
    Kind kind = Kind::End;
    QString text; // the name, the text without its quotes, the number as written, the operator
    int position = 0;

    // A plain name spelling the keyword in any letter case ([and] is a field, not a keyword).
    bool isKeyword(QStringView keyword) const;
};

// EFilterError, quoting the text, for a character that starts no token, a text or a bracketed
// name that is not closed, an empty [] and a malformed number.
std::vector<FilterToken> tokenizeFilter(const QString& text);
