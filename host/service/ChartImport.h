#pragma once

#include "service/Chart.h"

#include <QByteArrayView>
#include <vector>

class Database;

// Imports accounts into an existing account set from CSV lines "code,name,parent" (parent empty
// for a top-level account; an optional first line "code,name,parent" is a header). Blanks around
// the fields are dropped. All or nothing: with any bad line nothing is imported and every bad line
// is reported. Runs in its own write transaction; database failures raise ServiceError.
struct ChartImportReport {
    int imported = 0;
    std::vector<ChartProblem> badLines; // in line order
};

ChartImportReport importChartCsv(Database& db, int fundId, QByteArrayView csvUtf8);
