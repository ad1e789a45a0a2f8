/*
 * Speaks just enough of the RFB handshake and of the X11 connection setup to learn how a server on
 * this machine answers a client. The viewer's methods share one socket and keep no record of the
 * stage reached, so they must be called in wire order: greeting, securityTypes, authenticate,
 * desktop. Nothing throws: a failed connect or a short read yields fewer bytes than asked, and
 * sizes are tested before numbers are decoded. The X server probe opens a socket of its own.
 */
#include "VncViewer.h"

#include <QtEndian>
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>

// VNC authentication is DES, which OpenSSL keeps among its older interfaces.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

using namespace Qt::StringLiterals;

namespace {

// The limit counts for each recv call on its own; when it expires, recv returns -1.
void waitAtMostTenSeconds(int socket)
{
    const timeval wait{10, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
}

} // namespace

VncViewer::VncViewer(const char* address, quint16 port)
    : m_socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    ::inet_pton(AF_INET, address, &peer.sin_addr);
    waitAtMostTenSeconds(m_socket.get());
    m_connected = ::connect(m_socket.get(), reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0;
}

// Loops because a stream may deliver a message in pieces, and ends early on a close, an error or a
// timeout. If 10 of 16 bytes come first, the next round asks for 6, so the following message stays
// in the socket.
QByteArray VncViewer::read(qsizetype size)
{
    QByteArray bytes;
    while (m_connected && bytes.size() < size) {
        char buffer[256];
        const ssize_t got =
            ::recv(m_socket.get(), buffer, std::min<std::size_t>(sizeof buffer, size - bytes.size()), 0);
        if (got <= 0)
            break;
        bytes.append(buffer, got);
    }
    return bytes;
}

void VncViewer::write(const QByteArray& bytes)
{
    if (m_connected)
        ::send(m_socket.get(), bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL);
}

QByteArray VncViewer::greeting()
{
    return read(12);
}

QByteArray VncViewer::securityTypes()
{
    write("RFB 003.008\n");
    const QByteArray count = read(1);
    // The unsigned cast keeps a count above 127 from turning negative.
    return count.size() == 1 ? read(static_cast<unsigned char>(count[0])) : QByteArray();
}

bool VncViewer::authenticate(const QByteArray& password)
{
    write(QByteArray(1, '\x02'));
    QByteArray challenge = read(16);
    if (challenge.size() != 16)
        return false;
    // The key is the password's first eight bytes, each with its bits in reverse order.
    DES_cblock key{};
    // The letter a, 0x61, becomes 0x86. A shorter password leaves the remaining key bytes zero.
    for (int i = 0; i < 8 && i < password.size(); ++i) {
        const auto byte = static_cast<unsigned char>(password[i]);
        for (int bit = 0; bit < 8; ++bit)
            key[i] |= ((byte >> bit) & 1) << (7 - bit);
    }
    DES_key_schedule schedule;
    DES_set_key_unchecked(&key, &schedule);
    QByteArray response(16, '\0');
    for (int half = 0; half < 2; ++half)
        DES_ecb_encrypt(reinterpret_cast<const_DES_cblock*>(challenge.data() + 8 * half),
                        reinterpret_cast<DES_cblock*>(response.data() + 8 * half), &schedule, DES_ENCRYPT);
    write(response);
    const QByteArray result = read(4);
    return result.size() == 4 && qFromBigEndian<quint32>(result.constData()) == 0;
}

QString VncViewer::desktop()
{
    write(QByteArray(1, '\x01')); // shared
    // Width is at offset 0, height at 2 and the name's length at 20, all big-endian.
    const QByteArray init = read(24);
    if (init.size() != 24)
        return {};
    const QByteArray name = read(qFromBigEndian<quint32>(init.constData() + 20));
    return u"%1x%2 %3"_s.arg(qFromBigEndian<quint16>(init.constData()))
        .arg(qFromBigEndian<quint16>(init.constData() + 2))
        .arg(QString::fromUtf8(name));
}

int xServerAnswerWithoutCookie(const QString& display)
{
    const FileDescriptor descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int socket = descriptor.get();
    sockaddr_un peer{};
    peer.sun_family = AF_UNIX;
    const QByteArray path = "/tmp/.X11-unix/X" + display.mid(1).toLatin1();
    std::copy(path.begin(), path.end(), peer.sun_path);
    waitAtMostTenSeconds(socket);
    // Stays -1 when the connect, the send or the one-byte read fails.
    int answer = -1;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0) {
        // Little-endian, protocol 11.0, no authorization name or data.
        const char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        char status = 0;
        if (::send(socket, setup, sizeof setup, MSG_NOSIGNAL) == sizeof setup &&
            ::recv(socket, &status, 1, 0) == 1)
            answer = status == 1 ? 1 : 0; // 0 refused, 2 asks for more than nothing
    }
    return answer;
}
