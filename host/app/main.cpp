#include "app/ChineseTranslations.h"
#include "app/HeadlessDisplay.h"
#include "app/HostErrors.h"
#include "app/HostOptions.h"
#include "app/HostRun.h"
#include "app/OffscreenScreen.h"
#include "core/LargeAllocations.h"
#include "ui/ApplicationStyle.h"
#include "ui/TApplication.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryFile>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

const QString NoDisplay = u"qe-host: 没有图形显示（DISPLAY、WAYLAND_DISPLAY 均未设置）"_s;

// Serves the window on a display of the host's own behind a one-time password, and says where
// and where the password is, in one line.
bool serveHeadless(HeadlessDisplay& display)
{
    QString errorText;
    if (!display.start(errorText)) {
        QTextStream(stderr) << NoDisplay << u"，"_s << errorText << Qt::endl;
        return false;
    }
    QTextStream(stderr) << NoDisplay
                        << u"，窗口经 VNC 提供于 127.0.0.1:%1，一次性密码在 %2（仅所有者可读）"_s.arg(
                               QString::number(display.port()),
                               QDir::toNativeSeparators(display.passwordFile()))
                        << Qt::endl;
    return true;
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
        QTextStream(stderr) << NoDisplay << u"，也没有 Xvfb 和 x11vnc（软件包 xvfb、x11vnc）"_s << Qt::endl;
        return ExitFailed;
    }
    // Outlives the application object, whose connection to it ends first.
    HeadlessDisplay headless;
    if (display == DisplayChoice::Headless && !serveHeadless(headless))
        return ExitFailed;

    QApplication application(argc, argv);
    installApplicationStyle();
    QGuiApplication::setApplicationDisplayName(u"头寸表科目设置"_s);
    // The installed desktop entry (packaging/), by which desktops find the window's icon.
    QGuiApplication::setDesktopFileName(u"org.example.qe_host"_s);
    TApplication::instance();
    if (QString warning; !installChineseTranslations(warning))
        QTextStream(stderr) << u"qe-host: "_s << warning << Qt::endl;
    // A VNC view has no title bar: the window then shows its title inside.
    return runHost(parsed.options, display == DisplayChoice::Headless);
}
