/*
 * Works out the account date: the database date from the host's library, or the local clock when
 * that function is not found, moved by a step of days from the host's settings file.
 */
#include "Dllinterface.h"
#include "HostLibraries.h"
#include "Qeiniutils.h"
#include "shared/qePubUtils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Linux executables usually have no extension to replace; the settings file then follows the name.
QString hostSettingsFile()
{
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    // "host" and "host.bin" both give "host.ini"; "my.host.bin" gives "my.host.ini".
    if (executable.suffix().isEmpty())
        return executable.filePath() + u".ini"_s;
    return executable.path() + u'/' + executable.completeBaseName() + u".ini"_s;
}

} // namespace

TDateTime GetDatabaseDate()
{
    const auto databaseDate =
        reinterpret_cast<TGetDatabaseDate>(GetLibProcAddress(u"qeCommon.dll"_s, "GetDatabaseDate"));
    return databaseDate ? TDateTime(databaseDate()) : TDateTime::now();
}

TDateTime GetAccountDate()
{
    int step = 0;
    ReadIniValue(hostSettingsFile(), u"SysInfo"_s, u"AccountDateStep"_s, step);
    // Truncating drops the time of day: 45000.75 with step -1 gives 44999.
    return TDateTime(std::trunc(GetDatabaseDate().days() + step));
}
