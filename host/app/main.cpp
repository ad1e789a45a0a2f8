#include "app/HostErrors.h"
#include "app/HostOptions.h"
#include "app/HostRun.h"
#include "core/LargeAllocations.h"
#include "ui/TApplication.h"

#include <QApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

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
    if (!parsed.options.screenshot.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    QGuiApplication::setApplicationDisplayName(u"头寸表科目设置"_s);
    TApplication::instance();
    return runHost(parsed.options);
}
