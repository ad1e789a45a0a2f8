/*
 * Writes comma-separated lines and marks cells that would be read as formulas. The two are
 * independent: csvLine quotes but does not mark.
 */
#include "core/CsvLine.h"

QByteArray csvLine(const QStringList& fields)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line.append(',');
        QByteArray field = fields[i].toUtf8();
        if (field.contains(',') || field.contains('"') || field.contains('\n') || field.contains('\r')) {
            // Inner quotes are doubled before the outer pair is added, which would otherwise be
            // doubled too.
            field.replace("\"", "\"\"");
            field = '"' + field + '"';
        }
        line.append(field);
    }
    line.append('\n');
    return line;
}

QString spreadsheetText(const QString& cell)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!cell.isEmpty() && formulaStarts.contains(cell.front()))
        return QLatin1Char('\'') + cell;
    return cell;
}
