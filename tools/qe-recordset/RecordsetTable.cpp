/*
 * Renders a recordset as tab-separated text, either its rows or its field definitions. Both
 * formatters send field names through the same escaping, so a tab or line break inside a name
 * cannot add a column or a line. Cell values are turned into text first and escaped afterwards,
 * with null decided before either step.
 */
#include "qe-recordset/RecordsetTable.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Doubling the backslash keeps the result unambiguous: a real line feed becomes \n, while a
// backslash followed by the letter n becomes \\n.
QString escaped(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            result += u"\\\\";
            break;
        case u'\t':
            result += u"\\t";
            break;
        case u'\n':
            result += u"\\n";
            break;
        case u'\r':
            result += u"\\r";
            break;
        default:
            result += c;
        }
    }
    return result;
}

} // namespace

QString valueText(const Variant& value)
{
    switch (value.type()) {
    case Variant::Type::Boolean:
        return value.toBool() ? u"true"_s : u"false"_s;
    case Variant::Type::Bytes:
        return QString::fromLatin1(value.toBytes().toHex());
    default:
        return value.toString();
    }
}

QString formatRecordsetTable(const Recordset& recordset)
{
    QStringList cells;
    for (int field = 0; field < recordset.fieldCount(); ++field)
        cells << escaped(recordset.fieldDef(field).name);
    QString table = cells.join(u'\t') + u'\n';
    // Row positions run from 1 to recordCount() inclusive, whereas field indexes start at 0.
    for (int position = 1; position <= recordset.recordCount(); ++position) {
        cells.clear();
        for (int field = 0; field < recordset.fieldCount(); ++field) {
            const Variant value = recordset.valueAt(position, field);
            cells << (value.isNull() ? u"NULL"_s : escaped(valueText(value)));
        }
        table += cells.join(u'\t') + u'\n';
    }
    return table;
}

QString formatRecordsetSchema(const Recordset& recordset)
{
    QString schema = u"name\ttype\tsize\tattributes\tprecision\tscale\n"_s;
    for (int field = 0; field < recordset.fieldCount(); ++field) {
        const FieldDef& def = recordset.fieldDef(field);
        // The multi-argument arg() replaces all markers in one pass, so a field name containing
        // "%2" is printed as it is.
        schema += u"%1\t%2\t%3\t0x%4\t%5\t%6\n"_s.arg(
            escaped(def.name), QString::number(int(def.type)), QString::number(def.definedSize),
            QString::number(def.attributes, 16), QString::number(def.precision),
            QString::number(def.numericScale));
    }
    return schema;
}
