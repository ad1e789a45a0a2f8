#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Without a display the host still shows its window: on an X server of its own (Xvfb), which
// x11vnc serves to VNC viewers of this machine, on the loopback address only and only to a viewer
// that gives the run's one-time password. The X server takes no client without the run's cookie,
// so no other user of the machine reaches the window around that password. Cookie and password
// lie in a folder only the owner may enter, which goes with the display.

enum class DisplayChoice {
    Own,      // a platform was chosen (QT_QPA_PLATFORM) or there is a display (DISPLAY, WAYLAND_DISPLAY)
    Headless, // no display: the host serves one (HeadlessDisplay)
    None      // no display, and Xvfb or x11vnc is missing (Debian packages xvfb, x11vnc)
};

// Decides before the application object exists, which would abort without a platform.
DisplayChoice chooseDisplay();

class HeadlessDisplay {
public:
    HeadlessDisplay();
    // Stops the VNC server and the X server and removes the folder.
    ~HeadlessDisplay();
    HeadlessDisplay(const HeadlessDisplay&) = delete;
    HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

    // Starts the X server and the VNC server, and points DISPLAY, XAUTHORITY and QT_QPA_PLATFORM
    // at them for the application object to come. False, with errorText, when either fails.
    bool start(QString& errorText);

    // Where viewers connect: a port of 127.0.0.1; and the file, readable by its owner alone,
    // whose first line is the password they give.
    int port() const { return m_port; }
    QString passwordFile() const;

private:
    bool startXServer(QString& errorText);
    bool startVncServer(QString& errorText);
    QString cookieFile() const;

    QTemporaryDir m_folder;
    QProcess m_xServer;
    QProcess m_vncServer;
    QString m_display; // ":N"
    int m_port = 0;
};
