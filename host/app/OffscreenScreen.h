#pragma once

#include <QByteArray>

class QTemporaryFile;

// The platform name that renders offscreen on a 1400×900 screen: Qt's offscreen default of
// 800×600 would cut the window, which fits the screen it opens on. The screen is described in
// configFile, which must outlive the application's start; plain "offscreen" when it cannot be
// written.
QByteArray offscreenPlatformOnDesktopScreen(QTemporaryFile& configFile);
