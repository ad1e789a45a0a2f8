/*
 * Writes and reads comma-separated UTF-8. The writer appends to one buffer: each field puts the
 * comma it needs, then its text, plain or quoted as the dialect asks, and endLine resets the
 * comma. The reader walks the bytes once with a shared position and line counter: readAll opens a
 * row, readRow splits it into cells, and readQuoted and lineEnded move the position on. Malformed
 * input does not stop the reading but is noted on the row.
 */
#include "core/Csv.h"

namespace {

bool wouldRunAsFormula(QStringView text)
{
    return !text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front());
}

bool needsQuotes(QStringView text)
{
    for (const QChar c : text) {
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    }
    return false;
}

class CsvReader {
public:
    CsvReader(QByteArrayView text, CsvLineEnds lineEnds) : m_text(text), m_lineEnds(lineEnds)
    {
        if (m_text.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
    }

    std::vector<CsvRow> readAll()
    {
        std::vector<CsvRow> rows;
        // Each readRow consumes at least one byte, so this ends; a final line end opens no further
        // row, and "a\n" gives one.
        while (m_pos < m_text.size()) {
            rows.push_back({m_line, {}, {}});
            readRow(rows.back());
        }
        return rows;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }

    void note(CsvRow& row, CsvFault fault) { row.faults.push_back({fault, m_line}); }

    // Consumes a line end at m_pos if there is one. A lone carriage return that does not end the line
    // is consumed and noted, and the caller reads on.
    bool lineEnded(CsvRow& row)
    {
        if (m_text[m_pos] == '\n') {
            ++m_pos;
            ++m_line;
            return true;
        }
        if (m_text[m_pos] != '\r')
            return false;
        ++m_pos;
        const bool crLf = !atEnd() && m_text[m_pos] == '\n';
        if (crLf || m_lineEnds == CsvLineEnds::LoneCrEndsLine) {
            // Steps over the LF of a CR LF pair, which thus counts as one line end; a lone CR adds
            // nothing.
            m_pos += crLf;
            ++m_line;
            return true;
        }
        note(row, CsvFault::LoneCarriageReturn);
        return false;
    }

    void readRow(CsvRow& row)
    {
        // Another cell follows only after a comma, so "a," gives two cells, the second empty, even
        // at the end of the text.
        for (bool comma = true; comma;) {
            comma = false;
            CsvCell& cell = row.cells.emplace_back();
            if (!atEnd() && m_text[m_pos] == '"') {
                cell.quoted = true;
                if (!readQuoted(cell.utf8)) {
                    note(row, CsvFault::UnclosedQuote);
                    return;
                }
            }
            bool textAfterQuote = false;
            while (!atEnd()) {
                const char c = m_text[m_pos];
                if (c == ',') {
                    ++m_pos;
                    comma = true;
                    break;
                }
                if (c == '\n' || c == '\r') {
                    if (lineEnded(row))
                        return;
                    continue;
                }
                ++m_pos;
                // One TextAfterQuote covers the whole tail: "ab"cd gives the cell ab and a single
                // fault.
                if (cell.quoted) {
                    if (!textAfterQuote)
                        note(row, CsvFault::TextAfterQuote);
                    textAfterQuote = true;
                    continue;
                }
                if (c == '"')
                    note(row, CsvFault::QuoteInUnquotedField);
                cell.utf8.append(c);
            }
        }
    }

    // From the opening quote past the closing one; false where the text ends first, with m_line where
    // the quote opened.
    bool readQuoted(QByteArray& out)
    {
        const int opened = m_line;
        for (++m_pos; !atEnd(); ++m_pos) {
            const char c = m_text[m_pos];
            if (c == '"') {
                // Steps over the first quote of a doubled pair here and over the second in the
                // loop header.
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"') {
                    out.append('"');
                    ++m_pos;
                    continue;
                }
                ++m_pos;
                return true;
            }
            m_line += c == '\n';
            out.append(c);
        }
        // Makes the caller's fault name the opening line; the text is used up, so no later row
        // needs the count.
        m_line = opened;
        return false;
    }

    QByteArrayView m_text;
    CsvLineEnds m_lineEnds;
    qsizetype m_pos = 0;
    int m_line = 1;
};

} // namespace

void CsvWriter::separate()
{
    // The comma goes before a field, so endLine has none to take back.
    if (m_lineStarted)
        m_text.append(',');
    m_lineStarted = true;
}

void CsvWriter::addField(QStringView text)
{
    separate();
    const bool formula = m_dialect.neutraliseFormulas && wouldRunAsFormula(text);
    // With DataCsv the empty text is written as "" and addEmptyField writes nothing; the reader's
    // quoted flag tells them apart.
    if (!formula && !needsQuotes(text) && !(m_dialect.quoteEmptyText && text.isEmpty())) {
        m_text.append(text.toUtf8());
        return;
    }
    m_text.append(formula ? "\"'" : "\"");
    m_text.append(text.toUtf8().replace("\"", "\"\""));
    m_text.append('"');
}

void CsvWriter::addEmptyField()
{
    separate();
}

void CsvWriter::endLine()
{
    m_text.append(m_dialect.lineEnd);
    m_lineStarted = false;
}

QByteArray csvLine(const QStringList& fields)
{
    CsvWriter writer(SpreadsheetCsv);
    for (const QString& field : fields)
        writer.addField(field);
    writer.endLine();
    return writer.text();
}

std::vector<CsvRow> readCsv(QByteArrayView utf8, CsvLineEnds lineEnds)
{
    return CsvReader(utf8, lineEnds).readAll();
}
