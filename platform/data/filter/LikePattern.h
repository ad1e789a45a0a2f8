#pragma once

#include <QStringView>
#include <string>
#include <vector>

// A like pattern: "%" and "*" stand for any run of characters, anywhere in the pattern; every
// other character, "_" included, stands for itself. Matching ignores letter case (CaseFold.h).
class LikePattern {
public:
    explicit LikePattern(QStringView pattern);
    bool matches(QStringView text) const;

private:
    bool matchesPrefix(QStringView text) const;

    std::vector<std::u32string> m_segments; // folded runs between wildcards, empty runs left out
    bool m_hasWildcard = false;
    bool m_anchoredStart = true;
    bool m_anchoredEnd = true;
    mutable std::u32string m_folded; // scratch, reused from row to row
};
