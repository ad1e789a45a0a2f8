/*
 * Cuts a criteria or sort text into tokens in one pass from left to right. The loop in run() skips
 * white space and lets next() pick a scanner from the first character. Each scanner starts with
 * m_at on its token and must leave it just past the token, or the loop would read the same
 * characters again. A failure throws with the whole text and a position counted from 1, so no
 * partial list reaches the caller.
 */
#include "data/filter/FilterLexer.h"

#include "data/DataErrors.h"

using namespace Qt::StringLiterals;

namespace {

bool isNameStart(QChar c)
{
    // A character beyond the 16-bit range arrives as two surrogates, and neither half counts as a
    // letter by itself. Letting surrogates through keeps such a character inside one name.
    return c.isLetter() || c == u'_' || c.isSurrogate();
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c.isSurrogate();
}

bool isDigit(QChar c)
{
    // ASCII digits only: QChar::isDigit would also accept the digits of other scripts.
    return c >= u'0' && c <= u'9';
}

class Lexer {
public:
    explicit Lexer(const QString& text) : m_text(text) {}

    std::vector<FilterToken> run()
    {
        std::vector<FilterToken> tokens;
        for (;;) {
            while (m_at < m_text.size() && m_text[m_at].isSpace())
                ++m_at;
            if (m_at >= m_text.size())
                break;
            tokens.push_back(next());
        }
        // The closing End token lets a parser look at the current token without testing for the
        // end of the list.
        tokens.push_back({FilterToken::Kind::End, QString(), int(m_text.size()) + 1});
        return tokens;
    }

private:
    [[noreturn]] void fail(qsizetype at, const QString& reason) const
    {
        throw EFilterError(m_text, int(at) + 1, reason);
    }

    FilterToken token(FilterToken::Kind kind, qsizetype start, QString text) const
    {
        return {kind, std::move(text), int(start) + 1};
    }

    bool numberAhead() const
    {
        // Looks ahead without moving m_at: an optional sign, an optional point, then a digit.
        // "-.5" is a number, while "-x" is not, and its sign ends up as an unexpected character.
        qsizetype i = m_at;
        if (m_text[i] == u'+' || m_text[i] == u'-')
            ++i;
        if (i < m_text.size() && m_text[i] == u'.')
            ++i;
        return i < m_text.size() && isDigit(m_text[i]);
    }

    FilterToken next()
    {
        const qsizetype start = m_at;
        const QChar c = m_text[m_at];
        if (c == u'\'')
            return text(start);
        if (c == u'[')
            return bracketName(start);
        if (numberAhead())
            return number(start);
        if (isNameStart(c)) {
            while (m_at < m_text.size() && isNamePart(m_text[m_at]))
                ++m_at;
            return token(FilterToken::Kind::Name, start, m_text.mid(start, m_at - start));
        }
        ++m_at;
        switch (c.unicode()) {
        case u'(':
            return token(FilterToken::Kind::LeftParen, start, u"("_s);
        case u')':
            return token(FilterToken::Kind::RightParen, start, u")"_s);
        case u',':
            return token(FilterToken::Kind::Comma, start, u","_s);
        case u'=':
            return token(FilterToken::Kind::Operator, start, u"="_s);
        case u'<':
        case u'>':
            // "<" may be followed by "=" or ">", but ">" only by "=". So "<>" is one operator and
            // "><" becomes two tokens.
            if (m_at < m_text.size() && (m_text[m_at] == u'=' || (c == u'<' && m_text[m_at] == u'>')))
                ++m_at;
            return token(FilterToken::Kind::Operator, start, m_text.mid(start, m_at - start));
        default:
            fail(start, u"unexpected character '%1'"_s.arg(c));
        }
    }

    FilterToken text(qsizetype start)
    {
        QString value;
        for (++m_at; m_at < m_text.size(); ++m_at) {
            if (m_text[m_at] != u'\'') {
                value += m_text[m_at];
                continue;
            }
            // A quote followed by another quote stands for one quote in the value, and a single
            // one closes the text. 'a''' therefore gives a': the pair adds the quote and the last
            // one closes.
            if (m_at + 1 < m_text.size() && m_text[m_at + 1] == u'\'') {
                value += u'\'';
                ++m_at;
                continue;
            }
            ++m_at;
            return token(FilterToken::Kind::Text, start, value);
        }
        fail(start, u"the text is not closed with a quote"_s);
    }

    FilterToken bracketName(qsizetype start)
    {
        // The name runs to the first "]", so it cannot contain one itself. Spaces inside the
        // brackets stay in the name; trimming serves only the test for emptiness.
        const qsizetype close = m_text.indexOf(u']', start + 1);
        if (close < 0)
            fail(start, u"the field name is not closed with ]"_s);
        const QString name = m_text.mid(start + 1, close - start - 1);
        if (name.trimmed().isEmpty())
            fail(start, u"the field name in brackets is empty"_s);
        m_at = close + 1;
        return token(FilterToken::Kind::BracketName, start, name);
    }

    FilterToken number(qsizetype start)
    {
        if (m_text[m_at] == u'+' || m_text[m_at] == u'-')
            ++m_at;
        while (m_at < m_text.size() && isDigit(m_text[m_at]))
            ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == u'.') {
            ++m_at;
            while (m_at < m_text.size() && isDigit(m_text[m_at]))
                ++m_at;
        }
        // A number must end at something that cannot continue it. "12ab" and "1.2.3" are refused
        // here rather than split into two tokens, while "5." and ".5" pass.
        if (m_at < m_text.size() && (isNamePart(m_text[m_at]) || m_text[m_at] == u'.'))
            fail(start, u"malformed number"_s);
        return token(FilterToken::Kind::Number, start, m_text.mid(start, m_at - start));
    }

    // Held by reference, so the text must outlive the lexer.
    const QString& m_text;
    qsizetype m_at = 0;
};

} // namespace

bool FilterToken::isKeyword(QStringView keyword) const
{
    return kind == Kind::Name && text.compare(keyword, Qt::CaseInsensitive) == 0;
}

std::vector<FilterToken> tokenizeFilter(const QString& text)
{
    return Lexer(text).run();
}
