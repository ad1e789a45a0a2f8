// check_screenshot FILE: exits 0 when FILE is a screenshot of the demo database's first screen as
// qe-host draws it, else 1 saying why. For scripts that run an installed qe-host.
#include "tests/support/ScreenshotChecks.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: check_screenshot FILE.png\n");
        return 2;
    }
    const QString fault = demoScreenshotFault(QImage(QString::fromLocal8Bit(argv[1])));
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "check_screenshot: %s: %s\n", argv[1], fault.toUtf8().constData());
        return 1;
    }
    return 0;
}
