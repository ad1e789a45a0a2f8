/*
 * Feeds small texts to the CSV reader and a list of awkward fields to the writers, and compares
 * cells, faults and exact output. The reader keeps going after a fault, so the cases check what
 * was still read as well as the fault and its line. The last test sends the writer's output back
 * through the reader, which ties the two halves together.
 */
#include "core/Csv.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct ReadCase {
    const char* text;
    CsvLineEnds lineEnds;
    std::vector<std::vector<QByteArray>> rows;
    std::vector<CsvFaultAt> faults; // of all rows, in order
};

TEST(Csv, ReadsRowsAndNotesWhatIsAmiss)
{
    constexpr auto Strict = CsvLineEnds::LfOrCrLf;
    constexpr auto LoneCr = CsvLineEnds::LoneCrEndsLine;
    const ReadCase cases[] = {
        {"\xEF\xBB\xBF"
         "a,b\r\n\"c,\"\"d\"\"\n\",\n",
         Strict,
         {{"a", "b"}, {"c,\"d\"\n", ""}},
         {}},
        {"a\n\nb", Strict, {{"a"}, {""}, {"b"}}, {}},
        {"a\n,b\r\n\"c\"\n,", Strict, {{"a"}, {"", "b"}, {"c"}, {"", ""}}, {}},
        {"a\rb\n", Strict, {{"ab"}}, {{CsvFault::LoneCarriageReturn, 1}}},
        {"a\rb\n", LoneCr, {{"a"}, {"b"}}, {}},
        {"x\n\"a\"b,c\n", Strict, {{"x"}, {"a", "c"}}, {{CsvFault::TextAfterQuote, 2}}},
        {"a\"b\n", Strict, {{"a\"b"}}, {{CsvFault::QuoteInUnquotedField, 1}}},
        {"x\n\"a\n\nb", Strict, {{"x"}, {"a\n\nb"}}, {{CsvFault::UnclosedQuote, 2}}},
    };
    for (const ReadCase& c : cases) {
        const std::vector<CsvRow> rows = readCsv(c.text, c.lineEnds);
        std::vector<std::vector<QByteArray>> cells;
        std::vector<CsvFaultAt> faults;
        for (const CsvRow& row : rows) {
            cells.emplace_back();
            for (const CsvCell& cell : row.cells)
                cells.back().push_back(cell.utf8);
            faults.insert(faults.end(), row.faults.begin(), row.faults.end());
        }
        EXPECT_EQ(cells, c.rows) << c.text;
        // Fatal, because the loop below indexes both lists by the same position.
        ASSERT_EQ(faults.size(), c.faults.size()) << c.text;
        for (std::size_t i = 0; i < faults.size(); ++i) {
            EXPECT_EQ(faults[i].fault, c.faults[i].fault) << c.text;
            EXPECT_EQ(faults[i].line, c.faults[i].line) << c.text;
        }
    }
}

TEST(Csv, DialectsQuoteWhatTheirReadersNeed)
{
    const QStringList fields = {u"=SUM(A1)"_s, u""_s, u"a,b"_s, u"-1"_s, u"名称"_s};
    // This dialect puts an apostrophe before a leading "=" or "-" and quotes the field, so a
    // spreadsheet shows text instead of evaluating a formula.
    EXPECT_EQ(csvLine(fields), "\"'=SUM(A1)\",,\"a,b\",\"'-1\",名称\n");

    CsvWriter data(DataCsv);
    for (const QString& field : fields)
        data.addField(field);
    data.addEmptyField();
    data.endLine();
    // The data dialect leaves values unchanged and writes an empty text as "" but a missing value
    // as nothing, hence the comma before the line end.
    EXPECT_EQ(data.text(), "=SUM(A1),\"\",\"a,b\",-1,名称,\r\n");

    const std::vector<CsvRow> rows = readCsv(data.text(), CsvLineEnds::LoneCrEndsLine);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].cells.size(), 6u);
    // Both cells hold no bytes; only the quoted flag tells them apart after reading.
    EXPECT_TRUE(rows[0].cells[1].quoted) << "the empty text";
    EXPECT_FALSE(rows[0].cells[5].quoted) << "no value";
}

} // namespace
