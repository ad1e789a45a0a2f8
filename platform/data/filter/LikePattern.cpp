/*
 * Matches texts against a pattern cut at its wildcards into case-folded runs. The constructor
 * works out the runs and whether each end is fixed, and matches() then checks the fixed runs at
 * the ends of the text and searches for the others in between from left to right. Texts are folded
 * into the shared buffer m_folded, so one object must not match in two threads at once.
 */
#include "data/filter/LikePattern.h"

#include "data/storage/CaseFold.h"

#include <string_view>

namespace {

bool isWildcard(QChar c)
{
    return c == u'%' || c == u'*';
}

void fold(QStringView text, std::u32string& out)
{
    out.clear();
    for (qsizetype i = 0; i < text.size();)
        out.push_back(CaseFold::foldedAt(text, i));
}

} // namespace

LikePattern::LikePattern(QStringView pattern)
{
    std::u32string run;
    for (qsizetype i = 0; i < pattern.size();) {
        if (isWildcard(pattern[i])) {
            m_hasWildcard = true;
            if (!run.empty())
                m_segments.push_back(std::move(run));
            // A moved-from string has no defined content, so it is cleared before the next run is
            // collected.
            run.clear();
            ++i;
            continue;
        }
        run.push_back(CaseFold::foldedAt(pattern, i));
    }
    if (!run.empty())
        m_segments.push_back(std::move(run));
    // An empty pattern is fixed at both ends and has no runs, so it matches only the empty text.
    m_anchoredStart = pattern.isEmpty() || !isWildcard(pattern.front());
    m_anchoredEnd = pattern.isEmpty() || !isWildcard(pattern.back());
}

bool LikePattern::matchesPrefix(QStringView text) const
{
    // Needs at least one run; matches() calls it only when there is exactly one.
    const std::u32string& prefix = m_segments.front();
    qsizetype i = 0;
    for (const char32_t c : prefix) {
        if (i >= text.size() || CaseFold::foldedAt(text, i) != c)
            return false;
    }
    return true;
}

bool LikePattern::matches(QStringView text) const
{
    const std::size_t count = m_segments.size();
    if (m_hasWildcard && m_anchoredStart && !m_anchoredEnd && count == 1)
        return matchesPrefix(text); // "10%", the common case, without folding the whole text
    fold(text, m_folded);
    const std::u32string_view s(m_folded);
    if (!m_hasWildcard)
        return count == 0 ? s.empty() : s == m_segments.front();
    std::size_t begin = 0;
    std::size_t end = s.size();
    std::size_t first = 0;
    std::size_t last = count;
    if (m_anchoredStart && first < last) {
        if (!s.starts_with(m_segments[first]))
            return false;
        begin = m_segments[first++].size();
    }
    if (m_anchoredEnd && first < last) {
        const std::u32string& tail = m_segments[last - 1];
        // The first and last runs must not share characters. For "a%a" against "a" the prefix
        // takes the only character, end - begin is 0, and the match fails although the text does
        // end with "a".
        if (end - begin < tail.size() || !s.ends_with(tail))
            return false;
        end -= tail.size();
        --last;
    }
    // Taking the leftmost find leaves the most text for the runs after it, so no other place has
    // to be tried. The search stops at end, which keeps it out of the last run's characters.
    for (std::size_t i = first; i < last; ++i) {
        const std::size_t at = s.substr(0, end).find(m_segments[i], begin);
        if (at == std::u32string_view::npos)
            return false;
        begin = at + m_segments[i].size();
    }
    return true;
}
