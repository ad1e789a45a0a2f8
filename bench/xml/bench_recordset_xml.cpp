// The account screen's load: the host's recordset text of 100,000 accounts read into a recordset,
// then copied into the screen's own recordset with its four added Boolean columns. The baseline
// is the parser alone on the same text; the load must stay within 3 times of it.
#include "bench/data/SyntheticChart.h"
#include "bench/support/RatioReporter.h"
#include "xml/RecordsetXml.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <pugixml.hpp>
#include <string>

namespace {

constexpr std::size_t AccountCount = 100000;

const std::string& chartText()
{
    static const std::string text =
        writeRecordsetXml(*SyntheticChart::hostRecordset(SyntheticChart::accounts(AccountCount)))
            .toStdString();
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

RecordsetPtr loadForScreen(std::string_view text)
{
    return copyForScreen(readRecordsetXml(text));
}

void BM_LoadForScreen(benchmark::State& state)
{
    const std::string& text = chartText();
    for (auto _ : state) {
        const RecordsetPtr screen = loadForScreen(text);
        benchmark::DoNotOptimize(screen->recordCount());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void BM_ParseOnly(benchmark::State& state)
{
    const std::string& text = chartText();
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(
            document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8).status);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

// The two halves of the load, to show where its time goes.
void BM_ReadOnly(benchmark::State& state)
{
    const std::string& text = chartText();
    for (auto _ : state)
        benchmark::DoNotOptimize(readRecordsetXml(text)->recordCount());
}

void BM_CopyOnly(benchmark::State& state)
{
    const RecordsetPtr result = readRecordsetXml(chartText());
    for (auto _ : state)
        benchmark::DoNotOptimize(copyForScreen(result)->recordCount());
}

BENCHMARK(BM_LoadForScreen)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CopyOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Checks the load once, outside the timing, so that the figures measure a load that works.
    if (loadForScreen(chartText())->recordCount() != int(AccountCount)) {
        std::fprintf(stderr, "the loaded recordset does not hold every account\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    RatioReporter::printTarget("load", reporter.ratio("BM_LoadForScreen", "BM_ParseOnly"), 3.0);
    benchmark::Shutdown();
    return 0;
}
