/*
 * Creates the window driver for its plugin key, in any letter case, and returns null for other
 * keys.
 */
#include "WindowDriverPlugin.h"

#include "WindowDriver.h"

QObject* WindowDriverPlugin::create(const QString& key, const QString& socketPath)
{
    return key.compare(QLatin1StringView("qewindowdriver"), Qt::CaseInsensitive) == 0
               ? new WindowDriver(socketPath)
               : nullptr;
}
