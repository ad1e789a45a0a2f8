#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <functional>
#include <memory>

// A test's hand on the windows of a real qe-host: the process started with the window driver
// loaded (WindowDriver.h), and the driver's requests as calls. A request the driver refuses, or
// that gets no answer in time, is a test failure (its error text is returned as the value).
class DrivenHost {
public:
    // Starts `program` with the arguments, the environment given plus the driver's, its socket in
    // `folder`. ready() says whether the driver answered.
    DrivenHost(const QString& program, const QStringList& arguments, QProcessEnvironment environment,
               const QString& folder, const QString& name);
    // Stops the host as a stop signal does, and waits for it.
    ~DrivenHost();
    DrivenHost(const DrivenHost&) = delete;
    DrivenHost& operator=(const DrivenHost&) = delete;

    bool ready() const { return m_socket.state() == QLocalSocket::ConnectedState; }
    // What the host has written to its standard error so far.
    QString errors();

    QJsonValue request(const QString& command, const QString& path, QJsonObject arguments = {});
    QJsonObject describe(const QString& path) { return request(QStringLiteral("describe"), path).toObject(); }
    QString text(const QString& path) { return describe(path)[QStringLiteral("text")].toString(); }
    QString title(const QString& path) { return describe(path)[QStringLiteral("title")].toString(); }
    QStringList rows(const QString& path);
    // Each answers what the driver answered: the title of a modal window that the action opened,
    // empty when none.
    QString click(const QString& path);
    QString clickCell(const QString& path, const QString& row, const QString& column);
    QString key(const QString& path, const QString& key);
    void type(const QString& path, const QString& text);
    void clickTab(const QString& path, const QString& caption);

    // Asks until `condition` holds, up to the driver's patience; false when it never did.
    bool waitFor(const std::function<bool()>& condition);

private:
    static QString modalOf(const QJsonValue& value)
    {
        return value.toObject()[QStringLiteral("modal")].toString();
    }

    QProcess m_process;
    QLocalSocket m_socket;
    QByteArray m_errors;
    int m_lastId = 0;
};

// The environment that loads the driver from the build's plugin folder, listening at `socket`.
void addWindowDriver(QProcessEnvironment& environment, const QString& socket);
