// Filtering the list through the find action over 100,000 rows: a "包含" condition on the name
// and a "大于" condition on the amount that together remove half of the rows. The dialog is the
// real one, answered through the modal hook with keys and clicks. The floor evaluates the same two
// conditions over the same rows' texts in a plain loop.
#include "Qectrls.h"
#include "bench/support/RatioReporter.h"
#include "core/Decimal.h"
#include "data/TADODataSet.h"
#include "dialogs/BaseListFrame_Select.h"
#include "list_frame/Base_ListFrame.h"
#include "list_frame/FilterConditions.h"
#include "ui/ModalHook.h"
#include "ui/TButton.h"
#include "ui/TCurrencyEdit.h"
#include "ui/TEdit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <limits>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int RowCount = 100000;
const QString nameContains = u"存款"_s;
const QString amountAbove = u"1000"_s;

FieldDef field(const QString& name, AdoType type, int precision = 0, int scale = 0)
{
    return nullableField(name, type, type == AdoType::VarWChar ? 40 : 0, precision, scale);
}

// Three rows in four are deposits, and of every four rows the first has a small amount: the
// second and third rows of every four pass both conditions.
RecordsetPtr listRows()
{
    RecordsetPtr rs = Recordset::create();
    rs->appendField(field(u"vc_code"_s, AdoType::VarWChar));
    rs->appendField(field(u"vc_name"_s, AdoType::VarWChar));
    rs->appendField(field(u"en_amount"_s, AdoType::Numeric, 18, 2));
    rs->open();
    Recordset::RowAppender rows(*rs);
    rows.reserve(RowCount);
    for (int i = 0; i < RowCount; ++i) {
        rows.setText(0, u"%1"_s.arg(i, 8, 10, QChar(u'0')));
        rows.setText(1, (i % 4 == 3 ? u"库存现金%1"_s : u"银行存款%1"_s).arg(i));
        const int cents = (i % 4 == 0 ? 50000 : 150000) + i % 1000;
        rows.setDecimal(2, Decimal::fromUnits(cents, 2));
        rows.endRow();
    }
    return rs;
}

RecordsetPtr copyOf(const Recordset& source)
{
    RecordsetPtr copy = Recordset::create();
    for (int i = 0; i < source.fieldCount(); ++i)
        copy->appendField(source.fieldDef(i));
    copy->open();
    copy->appendRowsFrom(source);
    return copy;
}

void pick(TqeComboBoxValue* box, int item)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < item; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

// Digits as keys, Chinese text as an input method commits it.
void type(TEdit* editor, const QString& text)
{
    editor->setFocus();
    editor->selectAll();
    if (qobject_cast<TCurrencyEdit*>(editor)) {
        QTest::keyClicks(editor, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(editor, &commit);
}

// A shown list frame whose reload hands over a fresh copy of the rows.
class FilteringFrame {
public:
    FilteringFrame() : m_rows(listRows())
    {
        m_frame = new TBaseListFrame(&m_window, u"ListFrame"_s);
        m_frame->SetAlign(alClient);
        m_frame->SetLookField(u"vc_code"_s);
        m_frame->SetOnRefresh([this](TDataSet*& shown) {
            m_dataSet.SetRecordset(copyOf(*m_rows));
            shown = &m_dataSet;
        });
        m_frame->RefreshData();
        m_window.resize(640, 400);
        m_window.show();
        QCoreApplication::processEvents();
    }

    const Recordset& rows() const { return *m_rows; }
    int recordCount() const { return m_dataSet.RecordCount(); }
    void reload() { m_frame->RefreshData(); }

    // The find action with the name and the amount conditions entered in the dialog.
    void filter()
    {
        const ScopedModalHook hook([](QDialog& window) {
            auto& dialog = static_cast<TSelectForm&>(window);
            pick(dialog.Row(1).zd, 1);
            pick(dialog.Row(1).tj, 5); // 包含
            type(dialog.Row(1).Edit, nameContains);
            QTest::mouseClick(dialog.ToolButton1, Qt::LeftButton);
            pick(dialog.Row(2).zd, 2);
            pick(dialog.Row(2).tj, 3); // 大于
            type(dialog.Row(2).cEdit, amountAbove);
            QTest::mouseClick(dialog.BBtnOK, Qt::LeftButton);
            return dialog.ModalResult();
        });
        m_frame->acFind->Execute();
    }

private:
    RecordsetPtr m_rows;
    QWidget m_window;
    TADODataSet m_dataSet;
    TBaseListFrame* m_frame = nullptr;
};

std::unique_ptr<FilteringFrame> shared;

FilteringFrame& filteringFrame()
{
    if (!shared)
        shared = std::make_unique<FilteringFrame>();
    return *shared;
}

// The floor: the two conditions over the rows' texts, read once beforehand.
class TextEvaluation {
public:
    explicit TextEvaluation(const Recordset& rows)
    {
        for (int position = 1; position <= rows.recordCount(); ++position) {
            m_names.push_back(rows.valueAt(position, 1).toString());
            m_amounts.push_back(rows.valueAt(position, 2).toString());
        }
    }

    int kept() const
    {
        int kept = 0;
        for (std::size_t i = 0; i < m_names.size(); ++i) {
            if (MatchCondition(nameContains, m_names[i], m_contains, false, m_locale) &&
                MatchCondition(amountAbove, m_amounts[i], m_greater, false, m_locale))
                ++kept;
        }
        return kept;
    }

private:
    std::vector<QString> m_names;
    std::vector<QString> m_amounts;
    const int m_contains = conditionCode(u"4");
    const int m_greater = conditionCode(u"6");
    const QLocale m_locale;
};

// Every iteration runs the floor and the filtering twice each, in turns and in alternating order,
// and counts the faster run of the one it times: the two figures then share whatever else the
// machine is doing. The reload before each filtering is not timed.
void sideBySide(benchmark::State& state, bool timeTheFiltering)
{
    FilteringFrame& frame = filteringFrame();
    const TextEvaluation floor(frame.rows());
    for (auto _ : state) {
        double fastest = std::numeric_limits<double>::max();
        for (int turn = 0; turn < 4; ++turn) {
            const bool filtering = (turn + turn / 2) % 2 == 1; // floor, filter, filter, floor
            if (filtering)
                frame.reload();
            const auto start = std::chrono::steady_clock::now();
            const int kept = filtering ? (frame.filter(), frame.recordCount()) : floor.kept();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (kept != RowCount / 2) {
                state.SkipWithError("the conditions did not keep half of the rows");
                return;
            }
            if (filtering == timeTheFiltering)
                fastest = std::min(fastest, took.count());
        }
        state.SetIterationTime(fastest);
    }
}

void BM_EvaluateConditionsOverTexts(benchmark::State& state)
{
    sideBySide(state, false);
}

void BM_FilterThroughTheFindAction(benchmark::State& state)
{
    sideBySide(state, true);
}

BENCHMARK(BM_EvaluateConditionsOverTexts)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FilterThroughTheFindAction)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The dialog remembers conditions only in an operator's settings file: none here.
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    RatioReporter::printTarget(
        "filter", reporter.ratio("BM_FilterThroughTheFindAction", "BM_EvaluateConditionsOverTexts"), 3.0);
    shared.reset();
    return 0;
}
