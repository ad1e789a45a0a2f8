/*
 * Writes the screen description to a temporary file and builds the platform argument from that
 * file's name.
 */
#include "app/OffscreenScreen.h"

#include <QTemporaryFile>

QByteArray offscreenPlatformOnDesktopScreen(QTemporaryFile& configFile)
{
    static constexpr char Screen[] = R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1400,
 "height": 900, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    // sizeof counts the terminating zero, which must stay out of the file.
    if (!configFile.open() || configFile.write(Screen) != qint64(sizeof Screen - 1) || !configFile.flush())
        return QByteArrayLiteral("offscreen");
    return QByteArrayLiteral("offscreen:configfile=") + configFile.fileName().toLocal8Bit();
}
