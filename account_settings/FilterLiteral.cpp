/*
 * Doubles inner quotes before adding the outer ones: a'b becomes 'a''b'.
 */
#include "account_settings/FilterLiteral.h"

using namespace Qt::StringLiterals;

QString filterLiteral(QStringView value)
{
    QString literal = value.toString();
    literal.replace(u'\'', u"''"_s);
    return u'\'' + literal + u'\'';
}
