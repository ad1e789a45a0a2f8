/*
 * Checks the bulk ways of filling a Recordset against slower or independent ones that serve as the
 * reference. UTF-8 texts go in through a RowAppender, row by row and as a batch, and are compared
 * with what Qt's own decoder makes of the same bytes. Batch scripts run on an empty chart and are
 * compared with expected columns, and appendRowsFrom is compared with a copy made cell by cell.
 * Most checks also compare valueBytes, which shows up storage left behind by replaced, refused or
 * cancelled values even when the visible cells are right.
 */
#include "RecordsetFixture.h"

#include <QStringDecoder>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <random>

using namespace Qt::StringLiterals;
using fixture::column;

namespace {

// Stateless makes a sequence cut off at the end decode as an error at once instead of being held
// for a next call. ConvertInitialBom keeps a leading byte-order mark as a character, where the
// decoder would otherwise drop it.
QString decodedByQt(const std::string& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

// Short byte strings over the bytes that decide UTF-8 decoding: ASCII, continuations, every kind
// of lead byte, and the ones no well-formed text holds.
std::vector<std::string> randomBytes(std::size_t count)
{
    // No escape here is followed by a plain hex digit, which the compiler would read as part of
    // the same escape.
    const std::string alphabet =
        "a7 \x80\x8f\x90\x9f\xa0\xbf\xc0\xc1\xc2\xdf\xe0\xe9\xed\xef\xf0\xf4\xf5\xfe\xff";
    // The fixed seed gives the same strings in every run, so a failure can be repeated. Taking
    // remainders instead of using a standard distribution keeps them the same across standard
    // libraries too.
    std::mt19937 random(7);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) {
        // Lengths run from 0 to 23, so sequences are often cut by the end of the string.
        std::string text(random() % 24, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        out.push_back(text);
    }
    return out;
}

TEST(RecordsetBulk, TextsFromUtf8ReadAsQtDecodesThem)
{
    // The byte-order mark literal is split in two because the "b" of "byte" is a hex digit and
    // would otherwise be read into the \xbf escape. The malformed entries cover stray, overlong,
    // out-of-range and truncated sequences, where the number of replacement characters has to
    // agree with Qt as well.
    std::vector<std::string> texts = {
        "1002",
        std::string(37, 'a'),
        "银行存款",
        "1234567银行存款12345678",
        "caf\xc3\xa9",
        "\xf0\x9f\x98\x80 emoji",
        "\xef\xbb\xbf"
        "byte-order mark kept",
        "\xef\xbf\xbe\xef\xbf\xbf\xef\xb7\x90 noncharacters",
        "\xf4\x8f\xbf\xbf largest code point",
        "lone \x80 continuation",
        "\xc0\xaf overlong slash",
        "\xe0\x80\xaf overlong in three",
        "\xed\xa0\x80 surrogate",
        "\xf4\x90\x80\x80 beyond Unicode",
        "\xf5\x80\x80\x80 F5 lead",
        "cut at the end \xe9\x93",
        "\xe9\x93 cut before ASCII",
        "\xff银",
        "",
    };
    for (std::string& text : randomBytes(400))
        texts.push_back(std::move(text));

    RecordsetPtr rowWise = fixture::table({fixture::field(u"t"_s, AdoType::VarWChar)});
    RecordsetPtr batched = fixture::table({fixture::field(u"t"_s, AdoType::VarWChar)});
    // Texts count as UTF-16, two bytes per code unit. The emoji entry has 8 units, a surrogate
    // pair and six plain characters, and so adds 16 bytes.
    std::size_t expectedBytes = 0;
    {
        Recordset::RowAppender rows(*rowWise);
        for (const std::string& text : texts) {
            rows.setTextUtf8(0, text);
            rows.endRow();
            expectedBytes += std::size_t(decodedByQt(text).size()) * 2;
        }
        Recordset::RowAppender batch(*batched);
        batch.beginBatch(texts.size());
        // The views point into the strings of texts, which must stay unchanged until the batch has
        // taken them. The view of an empty std::string has a non-null data pointer, unlike the
        // default-made view that stands for NULL in the batch cases below.
        std::vector<std::string_view> views(texts.begin(), texts.end());
        batch.setTextsUtf8(0, views);
        batch.endBatch();
    }
    ASSERT_EQ(rowWise->recordCount(), int(texts.size()));
    ASSERT_EQ(batched->recordCount(), int(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The bytes are traced as hex because many of the texts are not valid UTF-8 and could not
        // be printed.
        SCOPED_TRACE(QByteArray::fromStdString(texts[i]).toHex().toStdString());
        const QString expected = decodedByQt(texts[i]);
        // Record positions start at 1 while texts is indexed from 0.
        EXPECT_EQ(rowWise->valueAt(int(i) + 1, 0).toString(), expected);
        EXPECT_EQ(batched->valueAt(int(i) + 1, 0).toString(), expected);
    }
    EXPECT_EQ(rowWise->valueBytes(), expectedBytes);
    EXPECT_EQ(batched->valueBytes(), expectedBytes);
}

// Outside a batch, setting a field again before endRow replaces its value, whichever setter is
// used, and setNull can both clear a value and be overwritten by one.
TEST(RecordsetBulk, AFieldSetTwiceInARowKeepsTheLaterValue)
{
    using namespace fixture;
    RecordsetPtr rs = emptyChart();
    {
        Recordset::RowAppender row(*rs);
        row.setText(Code, u"first");
        row.setTextUtf8(Code, "银行");
        row.setInt64(Level, 1);
        // 2 to the power 40 is beyond a 32-bit integer. The throw must leave the row open with
        // Level still 1, since the following calls go on filling the same row.
        EXPECT_THROW(row.setInt64(Level, std::int64_t(1) << 40), EDatabaseError) << "does not fit";
        row.setNull(Name);
        row.setText(Name, u"named");
        row.endRow();
        row.setText(Code, u"2");
        row.setNull(Code);
        row.endRow();
    }
    EXPECT_EQ(column(*rs, Code), u"银行,-"_s);
    EXPECT_EQ(column(*rs, Level), u"1,-"_s) << "the refused value left the one before";
    EXPECT_EQ(column(*rs, Name), u"named,-"_s);
    // The texts 银行 take 4 bytes, the one integer 4 and "named" 10. The replaced "first" and the
    // cleared "2" must no longer count.
    EXPECT_EQ(rs->valueBytes(), std::size_t(4 + 4 + 10));
}

TEST(RecordsetBulk, BatchesTakeTheirCellsFieldByField)
{
    using namespace fixture;
    using Ints = std::vector<std::optional<std::int64_t>>;
    using Texts = std::vector<std::string_view>;
    // The append function scripts the calls on an empty chart. The three strings are the resulting
    // columns as column() renders them, cells joined by commas with "-" for NULL.
    struct Case {
        const char* name;
        std::function<void(Recordset::RowAppender&)> append;
        QString codes, levels, names;
    };
    const std::vector<Case> cases = {
        {"cells not given are NULL",
         [](Recordset::RowAppender& rows) {
             // Three rows are announced, but Level gets two cells and Name one. endBatch fills the
             // rest with NULL, so a field may be given fewer cells than the batch has rows.
             rows.beginBatch(3);
             // A default-made string_view has a null data pointer and is stored as NULL, not as an
             // empty text.
             rows.setTextsUtf8(Code, Texts{"a", std::string_view(), "c"});
             rows.setInt64s(Level, Ints{1, std::nullopt});
             rows.setTextUtf8(Name, "only the first");
             rows.endBatch();
         },
         u"a,-,c"_s, u"1,-,-"_s, u"only the first,-,-"_s},
        {"runs and single cells continue each other",
         [](Recordset::RowAppender& rows) {
             // Inside a batch each field keeps its own next row. For Level, 5 goes to the first
             // row, the run {6} to the second and setNull takes the third, whereas outside a batch
             // a repeated call would overwrite.
             rows.beginBatch(3);
             rows.setInt64(Level, 5);
             rows.setInt64s(Level, Ints{6});
             rows.setNull(Level);
             rows.setTextsUtf8(Code, Texts{"x"});
             rows.setTextsUtf8(Code, Texts{"y", "z"});
             rows.endBatch();
         },
         u"x,y,z"_s, u"5,6,-"_s, u"-,-,-"_s},
        {"converted as setValue does",
         [](Recordset::RowAppender& rows) {
             rows.beginBatch(2);
             // Texts given to an integer field are parsed, and integers given to a text field are
             // written out, so "7" arrives as 7 and 42 as "42".
             rows.setTextsUtf8(Level, Texts{"7", std::string_view()});
             rows.setInt64s(Code, Ints{42, 43});
             rows.endBatch();
         },
         u"42,43"_s, u"7,-"_s, u"-,-"_s},
        {"rows go on row by row after a batch",
         [](Recordset::RowAppender& rows) {
             rows.beginBatch(1);
             rows.setTextsUtf8(Code, Texts{"batch"});
             rows.endBatch();
             rows.setText(Code, u"row");
             rows.endRow();
         },
         u"batch,row"_s, u"-,-"_s, u"-,-"_s},
        {"a cancelled batch leaves nothing",
         [](Recordset::RowAppender& rows) {
             rows.setText(Code, u"kept");
             rows.endRow();
             // Cancelling must go back to the end of the row already finished, so that "after"
             // becomes the second row. The dropped texts must not count in valueBytes either.
             rows.beginBatch(2);
             rows.setTextsUtf8(Code, Texts{"dropped", "too"});
             rows.setTextsUtf8(Name, Texts{"银行存款"});
             rows.cancelBatch();
             rows.setText(Code, u"after");
             rows.endRow();
         },
         u"kept,after"_s, u"-,-"_s, u"-,-"_s},
        {"a batch not ended is dropped",
         [](Recordset::RowAppender& rows) {
             // No endBatch follows, so the appender's destruction at the end of the block below
             // has to discard the row.
             rows.beginBatch(1);
             rows.setTextsUtf8(Code, Texts{"dropped"});
         },
         u""_s, u""_s, u""_s},
        {"refused calls change nothing",
         [](Recordset::RowAppender& rows) {
             EXPECT_THROW(rows.setTextsUtf8(Code, Texts{"no batch"}), EDatabaseError);
             // The first value set begins a row, and a batch cannot start until endRow closes it.
             rows.setText(Code, u"begun");
             EXPECT_THROW(rows.beginBatch(1), EDatabaseError) << "a row is begun";
             rows.endRow();
             rows.beginBatch(2);
             EXPECT_THROW(rows.beginBatch(1), EDatabaseError) << "a batch is begun";
             EXPECT_THROW(rows.endRow(), EDatabaseError);
             EXPECT_THROW(rows.setInt64s(Level, Ints{1, 2, 3}), EDatabaseError) << "more cells than rows";
             // The 1 fits but the second value does not, and the run is refused as a whole. If the
             // 1 had been kept, the run {8, 9} that follows would be one cell too long.
             EXPECT_THROW(rows.setInt64s(Level, Ints{1, std::int64_t(1) << 40}), EDatabaseError)
                 << "a value that does not fit";
             rows.setInt64s(Level, Ints{8, 9});
             // The run before has filled both rows of Level, so a single further cell has nowhere
             // to go.
             EXPECT_THROW(rows.setInt64(Level, 10), EDatabaseError) << "no rows left for the field";
             rows.endBatch();
         },
         u"begun,-,-"_s, u"-,8,9"_s, u"-,-,-"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordsetPtr rs = emptyChart();
        {
            // The block destroys the appender before anything is read, which the case of the batch
            // not ended relies on.
            Recordset::RowAppender rows(*rs);
            c.append(rows);
        }
        EXPECT_EQ(column(*rs, Code), c.codes);
        EXPECT_EQ(column(*rs, Level), c.levels);
        EXPECT_EQ(column(*rs, Name), c.names);
        // Writing the same cells through addNew and setValue gives the byte count a recordset with
        // just these values should have. A difference means that the appender left bytes of
        // dropped values behind or miscounted.
        RecordsetPtr rebuilt = emptyChart();
        for (int position = 1; position <= rs->recordCount(); ++position) {
            rebuilt->addNew();
            for (int field = 0; field < rs->fieldCount(); ++field)
                rebuilt->setValue(field, rs->valueAt(position, field));
        }
        EXPECT_EQ(rs->valueBytes(), rebuilt->valueBytes());
    }
}

// A source of `count` rows with NULLs in every column at different strides, so that they fall
// on both sides of the 64-row words of the NULL flags.
RecordsetPtr patchyChart(int count)
{
    using namespace fixture;
    RecordsetPtr rs = emptyChart();
    Recordset::RowAppender rows(*rs);
    for (int i = 0; i < count; ++i) {
        // Code is NULL at rows 3, 10, 17 and so on. Each of these columns has a different stride,
        // so a mix-up of columns or an offset error changes the picture.
        if (i % 7 != 3)
            rows.setText(Code, u"%1"_s.arg(100000 + i));
        if (i % 5 != 0)
            rows.setText(Name, i % 2 == 0 ? u"银行存款%1"_s.arg(i) : u"account %1"_s.arg(i));
        // Parent is NULL at rows 63 and 127, the last bit of a 64-row word. Its value groups ten
        // rows, so '3' stands for rows 30 to 39.
        if (i % 64 != 63)
            rows.setText(Parent, u"%1"_s.arg(i / 10));
        if (i % 3 != 1)
            rows.setInt64(Level, i % 5);
        // Leaf has a value in every row, so a filter on L_Leaf = 1 keeps exactly the odd ones.
        rows.setInt64(Leaf, i % 2);
        if (i % 11 != 10)
            rows.setBool(Visible, i % 4 == 0);
        // Amounts start at -3.00 for row 0 and grow by 0.07 per row, which makes 10.93 at row 199.
        if (i % 13 != 12)
            rows.setDecimal(Amount, Decimal::fromUnits(i * 7 - 300, 2));
        if (i % 2 == 0)
            rows.setDouble(Rate, i / 4.0);
        rows.endRow();
    }
    return rs;
}

// The view's rows as text, one line per row.
QStringList rowsOf(Recordset& rs, int fields)
{
    QStringList out;
    for (int position = 1; position <= rs.recordCount(); ++position) {
        QStringList cells;
        // NULL is asked for separately so that it cannot pass for an empty text.
        for (int field = 0; field < fields; ++field)
            cells << (rs.isNullAt(position, field) ? u"-"_s : rs.valueAt(position, field).toString());
        out << cells.join(u'|');
    }
    return out;
}

TEST(RecordsetBulk, AppendRowsFromCopiesEveryCellAcrossBlockBoundaries)
{
    using namespace fixture;
    // The rows already in the target decide how far the copied NULL flags are shifted. Behind 37
    // rows, the first 27 source rows finish the target's first word and the other 38 of 65 go into
    // the second.
    struct Case {
        const char* name;
        int targetRows; // already in the target
        int sourceRows;
        std::function<void(Recordset&)> prepare; // of the source's view
    };
    const auto asIs = [](Recordset&) {};
    const std::vector<Case> cases = {
        {"one row into an empty target", 0, 1, asIs},
        {"a word of rows", 0, 64, asIs},
        {"a word and one behind 37 rows", 37, 65, asIs},
        {"many rows behind a full word", 64, 200, asIs},
        {"sorted view", 37, 130, [](Recordset& rs) { rs.setSort(u"VC_Name desc, vc_code"_s); }},
        {"filtered view", 5, 150, [](Recordset& rs) { rs.setFilter(u"L_Leaf = 1"_s); }},
        {"deleted rows", 3, 140,
         [](Recordset& rs) {
             // The positions go from high to low, because deleting a row moves the later ones up
             // and would shift positions still to come.
             for (int position : {100, 64, 63, 1}) {
                 rs.setAbsolutePosition(position);
                 rs.deleteCurrent();
             }
         }},
        {"edited texts and cells made NULL", 37, 100,
         [](Recordset& rs) {
             // Positions 1, 4, 7 up to 100 are edited. Parent becomes "p" at even ones and NULL at
             // odd ones, so both kinds of change lie among untouched rows.
             for (int position = 1; position <= 100; position += 3) {
                 rs.setAbsolutePosition(position);
                 rs.setValue(Name, u"改名 %1"_s.arg(position));
                 rs.setValue(Code, Variant());
                 rs.setValue(Parent, position % 2 == 0 ? Variant(u"p"_s) : Variant());
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordsetPtr source = patchyChart(c.sourceRows);
        c.prepare(*source);
        // The target has one field more than the source, which appendRowsFrom must fill with NULL
        // for the copied rows.
        std::vector<FieldDef> fields = fieldsOf(*source);
        fields.push_back(field(u"B_Extra"_s, AdoType::Boolean));
        RecordsetPtr target = table(fields);
        RecordsetPtr reference = table(fields); // the same rows, cell by cell
        RecordsetPtr before = patchyChart(c.targetRows);
        for (int position = 1; position <= before->recordCount(); ++position) {
            for (Recordset* rs : {target.get(), reference.get()}) {
                rs->addNew();
                for (int f = 0; f < before->fieldCount(); ++f)
                    rs->setValue(f, before->valueAt(position, f));
                // Field 10 is the extra Boolean behind the chart's ten fields. Giving it values in
                // the old rows shows that the append leaves them alone.
                rs->setValue(10, position % 2 == 0);
            }
        }
        // Positions follow the source's sort order and filter, so the reference gets the rows the
        // view shows, in that order.
        for (int position = 1; position <= source->recordCount(); ++position) {
            reference->addNew();
            for (int f = 0; f < source->fieldCount(); ++f)
                reference->setValue(f, source->valueAt(position, f));
        }
        target->appendRowsFrom(*source);
        EXPECT_EQ(rowsOf(*target, 11), rowsOf(*reference, 11));
        EXPECT_EQ(target->valueBytes(), reference->valueBytes());
        // With 37 old and 65 copied rows, the filter must find old rows 30 to 36 and copied rows
        // 30 to 39, 17 in all.
        target->setFilter(u"vc_parent = '3'"_s);
        reference->setFilter(u"vc_parent = '3'"_s);
        EXPECT_EQ(column(*target), column(*reference)) << "the copied texts are indexed";
        // The filter has to go first, since appendRowsFrom copies the rows of the source's view
        // and here the target is its own source.
        target->setFilter(QString());
        reference->setFilter(QString());
        target->appendRowsFrom(*target); // itself, every row
        EXPECT_EQ(target->recordCount(), 2 * reference->recordCount());
        // The second half must equal the reference, which also proves that the append stopped at
        // the rows present when it began.
        EXPECT_EQ(rowsOf(*target, 11).mid(reference->recordCount()), rowsOf(*reference, 11));
        EXPECT_EQ(target->valueBytes(), 2 * reference->valueBytes());
    }
}

TEST(RecordsetBulk, AppendRowsFromThatFailsLeavesEveryColumnAsItWas)
{
    using namespace fixture;
    RecordsetPtr source = patchyChart(200);
    // The bad amount sits at position 150, so many rows that fit come before it and the append has
    // something to undo.
    source->setAbsolutePosition(150);
    source->setValue(Amount, u"123456.78"_s); // fits Numeric(10,2), not Numeric(6,2)
    std::vector<FieldDef> fields = fieldsOf(*source);
    // Six digits with two decimals reach 9999.99. The chart's other amounts stay below 11, so the
    // edited cell alone is refused.
    fields[Amount].precision = 6;
    RecordsetPtr target = table(fields);
    RecordsetPtr fitting = patchyChart(37);
    target->appendRowsFrom(*fitting);
    const QStringList rowsBefore = rowsOf(*target, 10);
    const std::size_t bytesBefore = target->valueBytes();

    EXPECT_THROW(target->appendRowsFrom(*source), EDatabaseError);
    EXPECT_EQ(rowsOf(*target, 10), rowsBefore);
    EXPECT_EQ(target->valueBytes(), bytesBefore);

    // The storage is whole again: more rows go on where the old ones end.
    target->appendRowsFrom(*fitting);
    EXPECT_EQ(rowsOf(*target, 10), rowsBefore + rowsBefore);
    EXPECT_EQ(target->valueBytes(), 2 * bytesBefore);
}

} // namespace
