#include "app/ChineseTranslations.h"
#include "app/HostErrors.h"
#include "app/HostOptions.h"
#include "app/HostRun.h"
#include "app/OffscreenScreen.h"
#include "app/VncDisplay.h"
#include "core/LargeAllocations.h"
#include "ui/ApplicationStyle.h"
#include "ui/TApplication.h"

#include <QApplication>
#include <QTemporaryFile>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

const QString NoDisplay = u"qe-host: 没有图形显示（DISPLAY、WAYLAND_DISPLAY 均未设置）"_s;

// Serves the window through VNC on the loopback address and says where, in one line.
bool announceVncDisplay()
{
    QString errorText;
    const int port = serveVncOnLoopback(errorText);
    if (port == 0)
        QTextStream(stderr) << NoDisplay << u"，"_s << errorText << Qt::endl;
    else
        QTextStream(stderr) << NoDisplay << u"，窗口经 VNC 提供于 127.0.0.1:%1"_s.arg(port) << Qt::endl;
    return port != 0;
}

} // namespace

int main(int argc, char** argv)
{
    releaseLargeBlocksWhenFreed(); // a refresh's texts and recordsets go back to the system after it
    QCoreApplication::setApplicationName(u"qe-host"_s);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const ParsedHostOptions parsed = parseHostOptions(arguments);
    if (parsed.helpRequested) {
        QTextStream(stdout) << hostUsage();
        return ExitOk;
    }
    if (!parsed.errorText.isEmpty()) {
        QTextStream(stderr) << u"qe-host: "_s << parsed.errorText << u"\n\n"_s << hostUsage();
        return ExitUsage;
    }
    // A screenshot is rendered offscreen unless the caller chose a platform.
    QTemporaryFile offscreenScreen;
    if (!parsed.options.screenshot.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", offscreenPlatformOnDesktopScreen(offscreenScreen));

    const DisplayChoice display = chooseDisplay();
    if (display == DisplayChoice::None) {
        QTextStream(stderr) << NoDisplay << u"，也没有 Qt 的 VNC 平台插件（软件包 qt6-qpa-plugins）"_s
                            << Qt::endl;
        return ExitFailed;
    }

    QApplication application(argc, argv);
    installApplicationStyle();
    QGuiApplication::setApplicationDisplayName(u"头寸表科目设置"_s);
    // The installed desktop entry (packaging/), by which desktops find the window's icon.
    QGuiApplication::setDesktopFileName(u"org.example.qe_host"_s);
    TApplication::instance();
    if (QString warning; !installChineseTranslations(warning))
        QTextStream(stderr) << u"qe-host: "_s << warning << Qt::endl;
    if (display == DisplayChoice::Vnc && !announceVncDisplay())
        return ExitFailed;
    return runHost(parsed.options);
}
