#include "app/VncDisplay.h"

#include "core/SystemErrorText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QtGlobal>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Closes the descriptor at the end of a scope unless released.
class SocketGuard {
public:
    explicit SocketGuard(int fd) : m_fd(fd) {}
    ~SocketGuard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SocketGuard(const SocketGuard&) = delete;
    SocketGuard& operator=(const SocketGuard&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Keeps the plugin from announcing, as a warning, the port it was asked for: that is not where
// the window will be served.
class QuietVncAnnouncement {
public:
    QuietVncAnnouncement() { s_previous = qInstallMessageHandler(&QuietVncAnnouncement::handle); }
    ~QuietVncAnnouncement() { qInstallMessageHandler(s_previous); }
    QuietVncAnnouncement(const QuietVncAnnouncement&) = delete;
    QuietVncAnnouncement& operator=(const QuietVncAnnouncement&) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (!message.startsWith(u"QVncServer created on port"_s) && s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

QString systemError(const QString& what)
{
    return u"%1：%2"_s.arg(what, systemErrorText(errno));
}

// The listening TCP socket of the process, which the VNC server has just opened: the host
// listens on no other.
int listeningSocket()
{
    for (const QString& entry :
         QDir(u"/proc/self/fd"_s).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const int fd = entry.toInt();
        int listening = 0;
        socklen_t size = sizeof listening;
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening)
            continue;
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
            (address.ss_family == AF_INET || address.ss_family == AF_INET6))
            return fd;
    }
    return -1;
}

} // namespace

DisplayChoice chooseDisplay()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return DisplayChoice::Own;
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platforms/libqvnc.so"_s))
        return DisplayChoice::None;
    // Any free port: the server moves to a port of the loopback address at once.
    qputenv("QT_QPA_PLATFORM", "vnc:port=0:size=1280x800");
    return DisplayChoice::Vnc;
}

int serveVncOnLoopback(QString& errorText)
{
    {
        // The server starts listening from a call queued while the application object was made.
        const QuietVncAnnouncement quiet;
        QCoreApplication::sendPostedEvents();
    }
    const int served = listeningSocket();
    if (served < 0) {
        errorText = u"VNC 服务没有启动"_s;
        return 0;
    }
    const SocketGuard local(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (local.get() < 0 || ::bind(local.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(local.get(), SOMAXCONN) != 0 ||
        ::getsockname(local.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        errorText = systemError(u"无法在本机地址上提供 VNC 服务"_s);
        return 0;
    }
    // The server's descriptor now names the loopback socket; the one open to every address closes.
    // The event loop has not run since the server began to listen, so no viewer got through.
    if (::dup2(local.get(), served) < 0 || ::fcntl(served, F_SETFD, FD_CLOEXEC) != 0) {
        errorText = systemError(u"无法把 VNC 服务移到本机地址"_s);
        ::close(served); // rather no server than one open to the network
        return 0;
    }
    return ntohs(address.sin_port);
}
