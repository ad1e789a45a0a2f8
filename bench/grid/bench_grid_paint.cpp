// Rendering a grid of 40 visible rows, laid out as the account screen's, over 1,000,000
// accounts against the same grid over 1,000: painting touches the rows in view only, so the
// two cost the same.
#include "bench/data/SyntheticChart.h"
#include "bench/support/RatioReporter.h"
#include "data/TADODataSet.h"
#include "data/TDataSource.h"
#include "grid/TDBGridEh.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int VisibleRows = 40;
constexpr int RowHeight = 17;

// The grid with the columns and the handlers an owner gives it: alternating row colours and a
// code-and-name text drawn over the first column.
struct PaintedGrid {
    // Members are destroyed in reverse order, so the grid goes before the source and the data set
    // it is connected to.
    TADODataSet dataSet;
    TDataSource source;
    TDBGridEh grid{nullptr, u"DBGridEh1"_s};

    explicit PaintedGrid(std::size_t count)
    {
        dataSet.SetRecordset(SyntheticChart::screenRecordset(SyntheticChart::accounts(count)));
        source.SetDataSet(&dataSet);
        grid.SetDataSource(&source);
        // Starts from an empty column list, so that VC_CODE is column 0, the one the drawing
        // handler looks for.
        grid.Columns().Clear();
        addColumn(u"VC_CODE"_s, u"科目"_s, 240);
        addColumn(u"XZTMP"_s, u"可用头寸"_s, 66)->SetCheckboxes(true);
        addColumn(u"XSTMP"_s, u"显示"_s, 50)->SetCheckboxes(true);
        addColumn(u"L_Level"_s, u"级次"_s, 40);
        grid.SetFrozenCols(1);
        grid.SetDefaultRowHeight(RowHeight);
        // The handlers capture this, so a PaintedGrid must stay at its address; the map holds it
        // through a unique_ptr. Even record numbers get the light blue unless the cell is
        // selected.
        grid.OnGetCellParams = [this](QObject*, TColumnEh*, QFont&, QColor&, QColor& background,
                                      TGridDrawState state) {
            if (!state.testFlag(gdSelected) && grid.PaintingRecNo() % 2 == 0)
                background = QColor(0xEE, 0xF4, 0xFF);
        };
        // Looked up once here instead of at every cell painted. The name has no grid column of its
        // own and is read from the data set.
        TField* code = dataSet.FieldByName(u"VC_CODE");
        TField* name = dataSet.FieldByName(u"VC_Name");
        grid.OnDrawColumnCell = [this, code, name](QObject*, const QRect& rect, int dataCol, TColumnEh*,
                                                   TGridDrawState) {
            if (dataCol != 0)
                return;
            QPainter* canvas = grid.Canvas();
            // Covers the cell with the current brush before the combined text is drawn. The text
            // starts 31 pixels in, which leaves 209 of the column's 240.
            canvas->fillRect(rect, canvas->brush());
            canvas->drawText(rect.adjusted(31, 0, 0, 0), Qt::AlignVCenter,
                             code->AsString() + u'_' + name->AsString());
        };
        grid.resize(420, 100);
        grid.show();
        const int frame = grid.frameWidth();
        // Allows one row more than the 40, each 17 + 1 pixels high: 41 * 18 = 738, plus the frame
        // on both sides.
        grid.resize(420, 2 * frame + (RowHeight + 1) * (VisibleRows + 1));
        // Puts the cursor in the middle, at record 500,000 or 500, so that painting is measured
        // away from the start of the data.
        dataSet.SetRecNo(int(count / 2));
        // Handles the events pending from showing, resizing and moving the cursor now, before any
        // timing begins.
        QCoreApplication::processEvents();
    }

    TColumnEh* addColumn(const QString& field, const QString& title, int width)
    {
        TColumnEh* column = grid.Columns().Add();
        column->SetFieldName(field);
        column->Title().SetCaption(title);
        column->SetWidth(width);
        return column;
    }
};

// Widgets must go before the application object: main clears this.
std::map<std::size_t, std::unique_ptr<PaintedGrid>> grids;

PaintedGrid& paintedGrid(std::size_t count)
{
    // The lookup inserts an empty pointer for a new count, which is filled on first use. The
    // benchmark library may call a benchmark function several times while it settles the iteration
    // count, and later calls reuse the grid.
    std::unique_ptr<PaintedGrid>& grid = grids[count];
    if (!grid)
        grid = std::make_unique<PaintedGrid>(count);
    return *grid;
}

void renderGrid(benchmark::State& state, std::size_t count)
{
    // The grid and the image are made ahead of the loop, so loading up to 1,000,000 accounts is
    // not part of the measured time.
    PaintedGrid& painted = paintedGrid(count);
    QImage image(painted.grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        painted.grid.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_PaintLarge(benchmark::State& state)
{
    renderGrid(state, 1000000);
}

void BM_PaintSmall(benchmark::State& state)
{
    renderGrid(state, 1000);
}

BENCHMARK(BM_PaintSmall)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_PaintLarge)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A platform
    // set by the caller is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    RatioReporter::printTarget("paint", reporter.ratio("BM_PaintLarge", "BM_PaintSmall"), 1.5);
    grids.clear();
    benchmark::Shutdown();
    return 0;
}
