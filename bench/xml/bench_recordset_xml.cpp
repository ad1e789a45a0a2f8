// The account screen's load: the text "qeZEPLO_PLUS_CashAccount_List" returns for 100,000
// accounts, as the module gets it from the host, read into a recordset and copied into the
// screen's own recordset with its four added Boolean columns. The floor is a parser alone on
// the same text in the form that parser reads fastest (pugixml on UTF-8, building its tree); the
// load must stay within 2.5 times of it.
#include "bench/data/SyntheticChart.h"
#include "bench/support/InterleavedRepetitions.h"
#include "bench/support/RatioReporter.h"
#include "data/storage/Utf8ToUtf16.h"
#include "service/AccountSets.h"
#include "service/Operators.h"
#include "service/SqlBusinessService.h"
#include "service/SyntheticChart.h"
#include "service/Transaction.h"
#include "xml/RecordsetXml.h"
#include "xml/XmlTextEncoding.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <pugixml.hpp>

using namespace Qt::StringLiterals;

namespace {

constexpr int AccountCount = 100000;

// The unverified table's list of a synthetic account set, from the service over SQLite.
QString listText()
{
    QTemporaryDir folder;
    const DatabaseLocation location = DatabaseLocation::sqliteFile(folder.filePath(u"bench.sqlite"_s));
    {
        Database db(location);
        generateSyntheticAccountSet(db, 1, AccountCount);
        Transaction transaction(db, Transaction::Kind::Write);
        addOperator(db, u"bench"_s, u"bench-pw"_s, 1000);
        grantRights(db, u"bench"_s, 1, 1);
        transaction.commit();
    }
    SqlBusinessService service(std::make_unique<Database>(location));
    QString error;
    Variant result;
    if (!service.login(u"bench"_s, u"bench-pw"_s, error) ||
        service.call(u"qeZEPLO_PLUS_CashAccount_List"_s, u"<Param FundID=\"1\" vc_fhbz=\"0\"/>"_s, result,
                     error) < 0)
        qFatal("the list failed: %s", qPrintable(error));
    return result.toString();
}

const QString& moduleText()
{
    static const QString text = listText();
    return text;
}

const QByteArray& utf8Text()
{
    static const QByteArray text = moduleText().toUtf8();
    return text;
}

RecordsetPtr copyForScreen(const RecordsetPtr& result)
{
    RecordsetPtr screen = Recordset::create();
    for (int field = 0; field < result->fieldCount(); ++field)
        screen->appendField(result->fieldDef(field));
    SyntheticChart::appendScreenFields(*screen);
    screen->open();
    screen->appendRowsFrom(*result);
    return screen;
}

RecordsetPtr loadForScreen(QStringView text)
{
    return copyForScreen(readRecordsetXml(text));
}

void BM_LoadForScreen(benchmark::State& state)
{
    const QString& text = moduleText();
    for (auto _ : state) {
        const RecordsetPtr screen = loadForScreen(text);
        benchmark::DoNotOptimize(screen->recordCount());
    }
}

void BM_ParseOnly(benchmark::State& state)
{
    const QByteArray& text = utf8Text();
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document
                                     .load_buffer(text.constData(), std::size_t(text.size()),
                                                  pugi::parse_default, pugi::encoding_utf8)
                                     .status);
    }
}

// The same text through Qt's stream reader, every attribute looked at: the floor if the layer read
// with Qt instead of pugixml.
void BM_ParseOnlyQt(benchmark::State& state)
{
    const QByteArray& text = utf8Text();
    for (auto _ : state) {
        QXmlStreamReader reader(text);
        qsizetype attributes = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement)
                attributes += reader.attributes().size();
        }
        if (reader.hasError())
            state.SkipWithError("Qt's reader refused the text");
        benchmark::DoNotOptimize(attributes);
    }
}

// A UTF-8 text decoded as the layer decodes it, against Qt's decoder alone into a buffer as large.
void BM_DecodeXmlText(benchmark::State& state)
{
    const QByteArray& text = utf8Text();
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeXmlText(std::string_view(text.constData(), std::size_t(text.size()))));
}

void BM_DecodeUtf8Qt(benchmark::State& state)
{
    const QByteArray& text = utf8Text();
    for (auto _ : state) {
        QString decoded(text.size(), Qt::Uninitialized);
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QChar* end = decoder.appendToBuffer(decoded.data(), text);
        decoded.truncate(end - decoded.constData());
        benchmark::DoNotOptimize(decoder.hasError());
        benchmark::DoNotOptimize(decoded);
    }
}

// The list's attribute values one by one, as the value codecs decode them into their columns.
const std::vector<std::string>& listValues()
{
    static const std::vector<std::string> values = [] {
        std::vector<std::string> all;
        pugi::xml_document document;
        document.load_buffer(utf8Text().constData(), std::size_t(utf8Text().size()));
        for (const pugi::xpath_node& row : document.select_nodes("//z:row")) {
            for (const pugi::xml_attribute& attribute : row.node().attributes())
                all.emplace_back(attribute.value());
        }
        return all;
    }();
    return values;
}

void BM_DecodeValuesOwn(benchmark::State& state)
{
    std::vector<char16_t> buffer(4096);
    for (auto _ : state) {
        for (const std::string& value : listValues())
            benchmark::DoNotOptimize(utf8ToUtf16(value, buffer.data()));
    }
}

void BM_DecodeValuesQt(benchmark::State& state)
{
    std::vector<QChar> buffer(4096);
    for (auto _ : state) {
        for (const std::string& value : listValues()) {
            QStringDecoder decoder(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            benchmark::DoNotOptimize(decoder.appendToBuffer(buffer.data(), QByteArrayView(value)));
        }
    }
}

// The two halves of the load, to show where its time goes.
void BM_ReadOnly(benchmark::State& state)
{
    const QString& text = moduleText();
    for (auto _ : state)
        benchmark::DoNotOptimize(readRecordsetXml(QStringView(text))->recordCount());
}

void BM_CopyOnly(benchmark::State& state)
{
    const RecordsetPtr result = readRecordsetXml(QStringView(moduleText()));
    for (auto _ : state)
        benchmark::DoNotOptimize(copyForScreen(result)->recordCount());
}

BENCHMARK(BM_LoadForScreen)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ParseOnly)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ParseOnlyQt)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Apply(medianOfFive);
BENCHMARK(BM_DecodeXmlText)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Apply(medianOfFive);
BENCHMARK(BM_DecodeUtf8Qt)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Apply(medianOfFive);
BENCHMARK(BM_DecodeValuesOwn)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Apply(medianOfFive);
BENCHMARK(BM_DecodeValuesQt)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Apply(medianOfFive);
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CopyOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initializeInterleaved(argc, argv);
    // Checks the load once, outside the timing, so that the figures measure a load that works.
    if (loadForScreen(moduleText())->recordCount() != AccountCount) {
        std::fprintf(stderr, "the loaded recordset does not hold every account\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    RatioReporter::printTarget("load", reporter.ratio("BM_LoadForScreen", "BM_ParseOnly"), 2.5);
    std::printf("Qt's stream reader over pugixml: %.2f; the layer's UTF-8 decoding over Qt's alone: %.2f\n",
                reporter.ratio("BM_ParseOnlyQt", "BM_ParseOnly"),
                reporter.ratio("BM_DecodeXmlText", "BM_DecodeUtf8Qt"));
    benchmark::Shutdown();
    return 0;
}
