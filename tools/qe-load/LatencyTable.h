#pragma once

#include "DesktopSession.h"

#include <QJsonObject>
#include <QTextStream>
#include <vector>

// The figures of a load per business method, and of the three change methods together
// ("change"): calls, refusals, the 50th, 95th and 99th percentile of the latency in milliseconds
// (nearest rank), calls per second over the load's time.
struct MethodFigures {
    QString method;
    qint64 calls = 0;
    qint64 refused = 0;
    double p50 = 0;
    double p95 = 0;
    double p99 = 0;
    double perSecond = 0;
};

std::vector<MethodFigures> methodFigures(const std::vector<SessionReport>& reports, int seconds);
void printLatencyTable(const std::vector<MethodFigures>& figures, QTextStream& out);
QJsonObject figuresJson(const std::vector<MethodFigures>& figures);
