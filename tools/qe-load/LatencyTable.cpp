/*
 * Pools the sessions' latencies and refusals per method, works out percentiles and rates, and
 * writes them as a text table or as JSON. Both outputs take the rows that methodFigures returns. A
 * change call counts under its own method and again under "change", so adding up all rows counts
 * it twice.
 */
#include "LatencyTable.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace {

const QString ChangeRow = u"change"_s;

bool isChange(const QString& method)
{
    return method.endsWith(u"_Add"_s) || method.endsWith(u"_Del"_s) || method.endsWith(u"_Edt"_s);
}

double percentile(const std::vector<qint64>& sorted, double fraction)
{
    if (sorted.empty())
        return 0;
    const auto rank = std::size_t(std::ceil(fraction * double(sorted.size())));
    return double(sorted[std::max<std::size_t>(rank, 1) - 1]) / 1000.0;
}

// The times come by value because they are sorted here. A duration of 0 gives a rate of 0 instead
// of a division by zero.
MethodFigures figuresOf(const QString& method, std::vector<qint64> times, qint64 refused, int seconds)
{
    std::sort(times.begin(), times.end());
    return {method,
            qint64(times.size()),
            refused,
            percentile(times, 0.50),
            percentile(times, 0.95),
            percentile(times, 0.99),
            seconds > 0 ? double(times.size()) / seconds : 0};
}

} // namespace

std::vector<MethodFigures> methodFigures(const std::vector<SessionReport>& reports, int seconds)
{
    std::map<QString, std::vector<qint64>> times;
    std::map<QString, qint64> refused;
    for (const SessionReport& report : reports) {
        for (const auto& [method, values] : report.latencies) {
            for (const QString& row : isChange(method) ? QStringList{method, ChangeRow} : QStringList{method})
                times[row].insert(times[row].end(), values.begin(), values.end());
        }
        for (const auto& [method, texts] : report.refusals) {
            for (const auto& [text, count] : texts) {
                refused[method] += count;
                if (isChange(method))
                    refused[ChangeRow] += count;
            }
        }
    }
    std::vector<MethodFigures> figures;
    // Rows come out in the map's order of names. A method without refusals gets 0 from the map's
    // default, and refused calls are also among the calls.
    for (auto& [method, values] : times)
        figures.push_back(figuresOf(method, std::move(values), refused[method], seconds));
    return figures;
}

void printLatencyTable(const std::vector<MethodFigures>& figures, QTextStream& out)
{
    // A negative width aligns to the left, a positive one to the right; the rows below use the
    // same widths to stay under their headings.
    out << u"%1 %2 %3 %4 %5 %6 %7"_s.arg(u"method"_s, -40)
               .arg(u"calls"_s, 8)
               .arg(u"refused"_s, 8)
               .arg(u"p50 ms"_s, 8)
               .arg(u"p95 ms"_s, 8)
               .arg(u"p99 ms"_s, 8)
               .arg(u"calls/s"_s, 8)
        << Qt::endl;
    for (const MethodFigures& f : figures) {
        out << u"%1 %2 %3 %4 %5 %6 %7"_s.arg(f.method, -40)
                   .arg(f.calls, 8)
                   .arg(f.refused, 8)
                   .arg(f.p50, 8, 'f', 2)
                   .arg(f.p95, 8, 'f', 2)
                   .arg(f.p99, 8, 'f', 2)
                   .arg(f.perSecond, 8, 'f', 1)
            << Qt::endl;
    }
}

QJsonObject figuresJson(const std::vector<MethodFigures>& figures)
{
    QJsonObject json;
    for (const MethodFigures& f : figures)
        json[f.method] =
            QJsonObject{{u"calls"_s, f.calls}, {u"refused"_s, f.refused}, {u"p50"_s, f.p50},
                        {u"p95"_s, f.p95},     {u"p99"_s, f.p99},         {u"perSecond"_s, f.perSecond}};
    return json;
}
