/*
 * Edits settings text as a list of lines rather than as a parsed tree. parse splits the text,
 * findSection and findKey rescan the lines at each call, and value or setValue works on the line
 * they find; toText joins the list again. No index is kept beside m_lines, so an insertion leaves
 * nothing to update, but line numbers found earlier are no longer valid after it.
 */
#include "qeLib/IniDocument.h"

using namespace Qt::StringLiterals;

namespace {

std::optional<QStringView> sectionNameOf(QStringView line)
{
    line = line.trimmed();
    const qsizetype close = line.indexOf(u']');
    if (!line.startsWith(u'[') || close < 0)
        return std::nullopt;
    // Text after the first ']' is ignored: " [ Main ] x" gives "Main", and "[]" gives an empty
    // name, which still counts as a header.
    return line.sliced(1, close - 1).trimmed();
}

bool isComment(QStringView line)
{
    line = line.trimmed();
    return line.startsWith(u';') || line.startsWith(u'#');
}

// Where the '=' of a key line is, or -1 for any other line.
qsizetype separatorOf(QStringView line)
{
    // Ruled out first because both may hold a '=': "; a=b" and "[a=b]" are not key lines.
    if (isComment(line) || sectionNameOf(line))
        return -1;
    return line.indexOf(u'=');
}

bool isQuoted(QStringView text)
{
    // The size test comes first: front() needs a character, and a lone quote must not count as its
    // own closing partner.
    return text.size() >= 2 && text.front() == text.back() && (text.front() == u'"' || text.front() == u'\'');
}

QString unquote(QStringView raw)
{
    raw = raw.trimmed();
    return (isQuoted(raw) ? raw.sliced(1, raw.size() - 2) : raw).toString();
}

// Quotes what reading would otherwise change, so that every value reads back as written.
QString quoteIfNeeded(const QString& value)
{
    // A value already in quotes gets a second pair, since unquote takes off just one: "a" with its
    // quotes is stored as ""a"" and reads back with one pair.
    if (value.trimmed() != value || isQuoted(value))
        return u'"' + value + u'"';
    return value;
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniDocument IniDocument::parse(const QString& text)
{
    IniDocument document;
    if (text.isEmpty())
        return document;
    const bool crlf = text.contains(u"\r\n"_s);
    document.m_lineEnd = crlf ? u"\r\n"_s : u"\n"_s;
    document.m_lines = text.split(u'\n');
    // Splitting "a\n" gives "a" and an empty piece. That piece stands for the final line end, not
    // for a line, so it is dropped and remembered in the flag.
    document.m_endsWithLineEnd = document.m_lines.back().isEmpty();
    if (document.m_endsWithLineEnd)
        document.m_lines.removeLast();
    if (crlf) {
        for (QString& line : document.m_lines) {
            if (line.endsWith(u'\r'))
                line.chop(1);
        }
    }
    return document;
}

std::optional<IniDocument::SectionRange> IniDocument::findSection(QStringView section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const auto name = sectionNameOf(m_lines[i]);
        if (!name || !sameName(*name, section))
            continue;
        SectionRange range{i + 1, i + 1};
        // Runs to the next header of whatever name or to the end of the text. A later section of
        // the same name is not merged in, so its keys are not found.
        while (range.end < m_lines.size() && !sectionNameOf(m_lines[range.end]))
            ++range.end;
        return range;
    }
    return std::nullopt;
}

std::optional<qsizetype> IniDocument::findKey(const SectionRange& range, QStringView key) const
{
    for (qsizetype i = range.first; i < range.end; ++i) {
        const qsizetype separator = separatorOf(m_lines[i]);
        // Cuts the name before the first '=', so "Port = 80" matches "port". The result is an
        // index into m_lines, not an offset within the section.
        if (separator >= 0 && sameName(QStringView(m_lines[i]).first(separator).trimmed(), key))
            return i;
    }
    return std::nullopt;
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const
{
    const auto range = findSection(section);
    if (!range)
        return std::nullopt;
    const auto line = findKey(*range, key);
    if (!line)
        return std::nullopt;
    const QString& text = m_lines[*line];
    // "Key=" yields an empty string, not nullopt; only a missing section or key does that. findKey
    // returned this line, so the separator exists.
    return unquote(QStringView(text).sliced(separatorOf(text) + 1));
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString stored = quoteIfNeeded(value);
    const auto range = findSection(section);
    if (!range) {
        m_lines.append(u'[' + section + u']');
        m_lines.append(key + u'=' + stored);
        return;
    }
    if (const auto line = findKey(*range, key)) {
        QString& text = m_lines[*line];
        // Keeps everything up to the '=', thus the indentation and spelling of the name; blanks
        // after it go: "Port = 1" set to 2 becomes "Port =2".
        text = text.first(separatorOf(text) + 1) + stored;
        return;
    }
    // After the section's last line that is not blank, so the blank line before the next section stays.
    qsizetype position = range->end;
    // With [A], x=1, a blank line and [B], the range is 1 to 3 and the new key goes in at index 2.
    // Stopping at range->first keeps it below the header when the section is empty.
    while (position > range->first && m_lines[position - 1].trimmed().isEmpty())
        --position;
    m_lines.insert(position, key + u'=' + stored);
}

QString IniDocument::toText() const
{
    QString text = m_lines.join(m_lineEnd);
    // Without the second test, a document with no lines would turn into a lone line end.
    if (m_endsWithLineEnd && !m_lines.isEmpty())
        text += m_lineEnd;
    return text;
}
