#pragma once

#include <QMetaObject>
#include <vector>

// Connections that end with their holder. A widget that listens to its own children must cut
// those connections in its own destructor: Qt disconnects only in ~QObject, after ~QWidget has
// deleted the children, and a child that signals while it dies would call into the part of the
// widget already destroyed. Declared as a member, this cuts them while the widget is still whole.
class ScopedConnections {
public:
    ScopedConnections() = default;
    ScopedConnections(const ScopedConnections&) = delete;
    ScopedConnections& operator=(const ScopedConnections&) = delete;
    ~ScopedConnections() { disconnectAll(); }

    void add(QMetaObject::Connection connection) { m_connections.push_back(std::move(connection)); }
    void disconnectAll()
    {
        for (const QMetaObject::Connection& connection : m_connections)
            QObject::disconnect(connection);
        m_connections.clear();
    }

private:
    std::vector<QMetaObject::Connection> m_connections;
};
