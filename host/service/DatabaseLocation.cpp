#include "service/DatabaseLocation.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::StringLiterals;

DatabaseLocation DatabaseLocation::fromText(const QString& text)
{
    if (text.startsWith(u"postgresql://"_s) || text.startsWith(u"postgres://"_s))
        return postgresUrl(text);
    return sqliteFile(text);
}

QString DatabaseLocation::displayName() const
{
    if (backend == Backend::Sqlite)
        return target;
    QUrl url(target);
    url.setPassword(QString());
    return url.toString();
}

QString defaultSqlitePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(folder).filePath(u"qe-host/business.sqlite"_s);
}
