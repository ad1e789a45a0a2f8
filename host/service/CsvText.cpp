#include "service/CsvText.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

class CsvReader {
public:
    explicit CsvReader(QByteArrayView text) : m_text(text)
    {
        if (m_text.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
    }

    CsvParse readAll()
    {
        CsvParse result;
        while (m_pos < m_text.size()) {
            const int startLine = m_line;
            QString error;
            std::vector<QByteArray> fields = readRecord(error);
            if (error.isEmpty() && fields.size() == 1 && fields.front().isEmpty())
                continue; // a blank line
            CsvRecord record{startLine, {}};
            for (const QByteArray& field : fields) {
                QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                record.fields.append(decoder.decode(field));
                if (decoder.hasError() && error.isEmpty())
                    error = u"不是有效的 UTF-8 文本（请以 UTF-8 编码保存文件）"_s;
            }
            if (error.isEmpty())
                result.records.push_back(std::move(record));
            else
                result.errors.push_back({startLine, error});
        }
        return result;
    }

private:
    // One record up to and including its line end.
    std::vector<QByteArray> readRecord(QString& error)
    {
        std::vector<QByteArray> fields(1);
        bool quoted = false;
        bool afterQuote = false;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (quoted) {
                if (c == '"' && m_pos < m_text.size() && m_text[m_pos] == '"') {
                    fields.back().append('"');
                    ++m_pos;
                } else if (c == '"') {
                    quoted = false;
                    afterQuote = true;
                } else {
                    m_line += c == '\n';
                    fields.back().append(c);
                }
                continue;
            }
            if (c == '\n') {
                ++m_line;
                break;
            }
            if (c == '\r') {
                // A carriage return alone ends lines in files of old Macs; read on, it would be one line.
                if ((m_pos == m_text.size() || m_text[m_pos] != '\n') && error.isEmpty())
                    error = u"行尾只有回车符（CR）：请以 LF 或 CR LF 作行尾保存文件"_s;
                continue;
            }
            if (c == ',') {
                fields.emplace_back();
                afterQuote = false;
            } else if (afterQuote) {
                if (error.isEmpty())
                    error = u"右引号后有多余的字符"_s;
            } else if (c == '"' && fields.back().isEmpty()) {
                quoted = true;
            } else {
                fields.back().append(c);
            }
        }
        if (quoted)
            error = u"引号没有结束"_s;
        return fields;
    }

    QByteArrayView m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
};

} // namespace

CsvParse parseCsv(QByteArrayView utf8)
{
    return CsvReader(utf8).readAll();
}
