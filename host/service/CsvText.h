#pragma once

#include "core/Csv.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

// Comma-separated text as spreadsheets write it: UTF-8 (a leading byte-order mark is skipped),
// fields separated by ',', a field in double quotes may hold commas, line ends and "" for a quote.
// Lines end with LF or CR LF; blank lines are skipped. A carriage return alone, outside quotes,
// makes its record an error that says so.

struct CsvRecord {
    int line = 0; // the line the record starts on, from 1
    QStringList fields;
};

struct CsvLineError {
    int line = 0;
    QString reason;
};

struct CsvParse {
    std::vector<CsvRecord> records;
    std::vector<CsvLineError> errors; // records that could not be read; they are not in `records`
};

CsvParse parseCsv(QByteArrayView utf8);
