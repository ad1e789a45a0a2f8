/*
 * Turns the rows that readCsv() splits from raw bytes into decoded records, or into one error per
 * faulty row. Structural faults outrank bad encoding.
 */
#include "service/CsvText.h"

#include <QStringDecoder>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A quote inside an unquoted field is taken as it stands; an unclosed quote outweighs the rest.
QString errorOf(const CsvRow& row)
{
    const auto has = [&row](CsvFault fault) {
        return std::ranges::any_of(row.faults, [fault](const CsvFaultAt& at) { return at.fault == fault; });
    };
    if (has(CsvFault::UnclosedQuote))
        return u"引号没有结束"_s;
    for (const CsvFaultAt& at : row.faults) {
        if (at.fault == CsvFault::TextAfterQuote)
            return u"右引号后有多余的字符"_s;
        if (at.fault == CsvFault::LoneCarriageReturn)
            return u"行尾只有回车符（CR）：请以 LF 或 CR LF 作行尾保存文件"_s;
    }
    return {};
}

bool isBlank(const CsvRow& row)
{
    // A row with a fault is never blank, so its error is not lost. A row of commas alone has
    // several cells and is kept.
    return row.faults.empty() && row.cells.size() == 1 && row.cells.front().utf8.isEmpty();
}

} // namespace

CsvParse parseCsv(QByteArrayView utf8)
{
    CsvParse result;
    for (const CsvRow& row : readCsv(utf8, CsvLineEnds::LfOrCrLf)) {
        if (isBlank(row))
            continue;
        QString error = errorOf(row);
        CsvRecord record{row.line, {}};
        for (const CsvCell& cell : row.cells) {
            // A fresh stateless decoder per cell reports a sequence cut off at the cell's end as
            // an error instead of waiting for more bytes.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            // Decoding happens on conversion to QString, so hasError() must be asked afterwards.
            record.fields.append(decoder.decode(cell.utf8));
            if (decoder.hasError() && error.isEmpty())
                error = u"不是有效的 UTF-8 文本（请以 UTF-8 编码保存文件）"_s;
        }
        if (error.isEmpty())
            result.records.push_back(std::move(record));
        else
            result.errors.push_back({row.line, error});
    }
    return result;
}
