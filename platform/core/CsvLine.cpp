/*
 * Joins the fields with commas, turning each into UTF-8 first so that the tests and the quoting
 * work on bytes.
 */
#include "core/CsvLine.h"

namespace {

bool wouldRunAsFormula(const QByteArray& field)
{
    return !field.isEmpty() && QByteArrayView("=+-@\t\r").contains(field.front());
}

} // namespace

QByteArray csvLine(const QStringList& fields)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line.append(',');
        QByteArray field = fields[i].toUtf8();
        const bool formula = wouldRunAsFormula(field);
        if (formula || field.contains(',') || field.contains('"') || field.contains('\n') ||
            field.contains('\r')) {
            // Doubles the inner quotes before the enclosing ones are added, which must stay
            // single: a"b becomes "a""b".
            field.replace("\"", "\"\"");
            field = (formula ? "\"'" : "\"") + field + '"';
        }
        line.append(field);
    }
    line.append('\n');
    return line;
}
