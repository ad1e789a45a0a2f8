#pragma once

#include "core/FileDescriptor.h"

#include <QByteArray>
#include <QString>

// The first steps of a VNC viewer (RFB 3.8) against a server on this machine, far enough to learn
// whether the server lets it in and what it serves. Every read waits ten seconds at most.
class VncViewer {
public:
    VncViewer(const char* address, quint16 port);

    // The server's greeting ("RFB 003.008\n"); empty when nothing accepts at the address.
    QByteArray greeting();
    // After the greeting, answers with the same version: the security types the server offers.
    QByteArray securityTypes();
    // After those, VNC authentication (type 2) with the password; whether the server lets the
    // viewer in.
    bool authenticate(const QByteArray& password);
    // Once in: "WIDTHxHEIGHT NAME" of the desktop the server shares.
    QString desktop();

private:
    QByteArray read(qsizetype size);
    void write(const QByteArray& bytes);

    FileDescriptor m_socket;
    bool m_connected = false;
};

// What an X server on this machine answers a client that brings no authorization: 0 refused,
// 1 accepted, -1 no answer. display as ":N".
int xServerAnswerWithoutCookie(const QString& display);
