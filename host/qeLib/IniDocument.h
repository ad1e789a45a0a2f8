#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The lines of a settings file, edited in place so that everything a write does not touch
// (comments, spacing, unknown lines, letter case of names) stays as it was.
class IniDocument {
public:
    // Takes the line ends (CRLF when the text has any, else LF) and the final line end from the text.
    static IniDocument parse(const QString& text);

    // The value under section and key, blanks and one pair of enclosing quotes removed.
    std::optional<QString> value(QStringView section, QStringView key) const;
    // Replaces the first matching key's value, or adds the key at the end of its section, or
    // adds the section at the end. Names must be valid (see TqeIniFile) and the value one line.
    void setValue(const QString& section, const QString& key, const QString& value);

    QString toText() const;

private:
    // [first, end) are the lines of the first section of that name, its header excluded.
    struct SectionRange {
        qsizetype first = 0;
        qsizetype end = 0;
    };
    std::optional<SectionRange> findSection(QStringView section) const;
    std::optional<qsizetype> findKey(const SectionRange& range, QStringView key) const;

    QStringList m_lines;
    QString m_lineEnd = QStringLiteral("\n");
    bool m_endsWithLineEnd = true;
};
