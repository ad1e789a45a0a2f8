#pragma once

#include <QImage>
#include <QString>

// Why a screenshot of the demo database's first screen is not what qe-host should draw; empty
// when it is: a picture wider than Qt's default 800-pixel offscreen screen, with the maker's
// pending edits of the demo in blue. Shared by the process tests and the check of the installed
// program (check_screenshot).
QString demoScreenshotFault(const QImage& image);
