#pragma once

#include <QString>

// Without a display the host still shows its window: through Qt's VNC platform plugin, so that a
// VNC viewer on the same machine shows the real window. Qt's plugin listens on every address of
// the machine and asks viewers for no password; the host moves its server to the loopback address
// before any viewer can be served, so only programs on this machine reach the window.

enum class DisplayChoice {
    Own, // a platform was chosen (QT_QPA_PLATFORM) or there is a display (DISPLAY, WAYLAND_DISPLAY)
    Vnc, // no display: QT_QPA_PLATFORM now names the VNC plugin
    None // no display, and Qt's VNC plugin is not installed (Debian package qt6-qpa-plugins)
};

// Decides before the application object exists, which would abort without a platform.
DisplayChoice chooseDisplay();

// Once the application object exists on the VNC platform: starts the VNC server and moves it to a
// port of 127.0.0.1, which it returns; 0 with errorText when it cannot.
int serveVncOnLoopback(QString& errorText);
