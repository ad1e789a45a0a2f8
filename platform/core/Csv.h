#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QStringView>
#include <vector>

// Comma-separated text in UTF-8: fields separated by ',', a field that begins with '"' runs to the
// next lone '"' and may hold commas, line ends and "" for a quote.

// How a writer marks what a reader could misread.
struct CsvDialect {
    const char* lineEnd;
    // "" for the empty text, so that an empty unquoted field can stand for no value (NULL).
    bool quoteEmptyText;
    // A field that begins with "=", "+", "-", "@", a tab or a carriage return would run as a formula
    // in a spreadsheet: it is written quoted with a leading "'" ("'=SUM(A1)"), shown as the text it is.
    bool neutraliseFormulas;
};

// For people who open the file in a spreadsheet.
inline constexpr CsvDialect SpreadsheetCsv{"\n", false, true};
// For data that must come back as it went out (RFC 4180).
inline constexpr CsvDialect DataCsv{"\r\n", true, false};

class CsvWriter {
public:
    explicit CsvWriter(const CsvDialect& dialect) : m_dialect(dialect) {}

    void addField(QStringView text);
    void addEmptyField(); // nothing between the commas
    void endLine();
    const QByteArray& text() const { return m_text; }

private:
    void separate();

    CsvDialect m_dialect;
    QByteArray m_text;
    bool m_lineStarted = false;
};

// One line for a spreadsheet (SpreadsheetCsv), with its line end.
QByteArray csvLine(const QStringList& fields);

// What a reader found amiss, on the line where it is (from 1).
enum class CsvFault { UnclosedQuote, TextAfterQuote, QuoteInUnquotedField, LoneCarriageReturn };
struct CsvFaultAt {
    CsvFault fault;
    int line = 0;
};

struct CsvCell {
    QByteArray utf8; // as written: the caller decides how strictly to decode
    bool quoted = false;
};

struct CsvRow {
    int line = 0;                   // the line the row starts on, from 1
    std::vector<CsvCell> cells;     // a blank line is one empty unquoted cell
    std::vector<CsvFaultAt> faults; // in the order of the text
};

// Lines end with LF or CR LF, and with a carriage return alone where `LoneCrEndsLine`; otherwise a
// lone one is dropped and noted. A leading byte-order mark is skipped. Text after a closing quote is
// dropped and noted; a quote inside an unquoted field is kept and noted; an unclosed quote takes the
// rest of the text.
enum class CsvLineEnds { LfOrCrLf, LoneCrEndsLine };
std::vector<CsvRow> readCsv(QByteArrayView utf8, CsvLineEnds lineEnds);
