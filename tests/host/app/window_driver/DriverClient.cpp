/*
 * Runs a host process with the window driver loaded and turns method calls into JSON requests on a
 * local socket, one object per line. The constructor starts the process and retries the connection
 * until the driver listens; after that a call writes its line and blocks until the answer with the
 * same id arrives. Failures are recorded with ADD_FAILURE and not thrown, so a test has to check
 * ready() itself before it goes on.
 */
#include "window_driver/DriverClient.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonDocument>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Milliseconds for one wait; the connection, each request, the shutdown and waitFor() count it
// anew.
constexpr int PatienceMs = 30000;

} // namespace

void addWindowDriver(QProcessEnvironment& environment, const QString& socket)
{
    environment.insert(u"QT_PLUGIN_PATH"_s, QStringLiteral(QE_WINDOW_DRIVER_PLUGIN_PATH));
    environment.insert(u"QT_QPA_GENERIC_PLUGINS"_s, u"qewindowdriver:"_s + socket);
}

DrivenHost::DrivenHost(const QString& program, const QStringList& arguments, QProcessEnvironment environment,
                       const QString& folder, const QString& name)
{
    const QString socket = QDir(folder).filePath(name + u".sock"_s);
    addWindowDriver(environment, socket);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(program, arguments);
    if (!m_process.waitForStarted()) {
        ADD_FAILURE() << "cannot start " << program.toStdString();
        return;
    }
    const QDeadlineTimer deadline(PatienceMs);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        // Attempts fail until the plugin in the new process listens, so a failed one only leads to
        // the next.
        m_socket.connectToServer(socket);
        if (m_socket.waitForConnected(100))
            return;
        // A refused connection returns at once; without the pause the loop would spin.
        QThread::msleep(20);
    }
    ADD_FAILURE() << "the window driver of " << name.toStdString()
                  << " did not answer: " << errors().toStdString();
}

DrivenHost::~DrivenHost()
{
    m_socket.abort();
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(PatienceMs)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString DrivenHost::errors()
{
    // Reading drains the process's buffer, so the text is gathered in m_errors and a later call
    // still returns the earlier output.
    m_errors += m_process.readAllStandardError();
    return QString::fromUtf8(m_errors);
}

QJsonValue DrivenHost::request(const QString& command, const QString& path, QJsonObject arguments)
{
    // Ids start at 1, so a reply without an id, which toInt() reads as 0, matches no request.
    const int id = ++m_lastId;
    arguments[u"id"_s] = id;
    arguments[u"do"_s] = command;
    arguments[u"path"_s] = path;
    m_socket.write(QJsonDocument(arguments).toJson(QJsonDocument::Compact) + '\n');
    m_socket.flush();
    const QDeadlineTimer deadline(PatienceMs);
    while (!deadline.hasExpired() && ready()) {
        // Short waits let the loop notice a lost connection through ready() well before the
        // deadline.
        if (!m_socket.canReadLine() && !m_socket.waitForReadyRead(100))
            continue;
        while (m_socket.canReadLine()) {
            const QJsonObject reply = QJsonDocument::fromJson(m_socket.readLine()).object();
            if (reply[u"id"_s].toInt() != id)
                continue; // the late answer of an action that had opened a modal window
            if (!reply[u"ok"_s].toBool()) {
                ADD_FAILURE() << command.toStdString() << ' ' << path.toStdString() << ": "
                              << reply[u"error"_s].toString().toStdString();
                // The error is a string, so callers that take the value as an object or array get
                // an empty one.
                return reply[u"error"_s];
            }
            return reply[u"value"_s];
        }
    }
    ADD_FAILURE() << command.toStdString() << ' ' << path.toStdString() << ": no answer; "
                  << errors().toStdString();
    return QJsonValue();
}

QStringList DrivenHost::rows(const QString& path)
{
    QStringList lines;
    for (const QJsonValue& line : request(u"rows"_s, path).toArray())
        lines.append(line.toString());
    return lines;
}

QString DrivenHost::click(const QString& path)
{
    return modalOf(request(u"click"_s, path));
}

QString DrivenHost::clickCell(const QString& path, const QString& row, const QString& column)
{
    return modalOf(request(u"click-cell"_s, path, {{u"row"_s, row}, {u"column"_s, column}}));
}

QString DrivenHost::key(const QString& path, const QString& key)
{
    return modalOf(request(u"key"_s, path, {{u"key"_s, key}}));
}

void DrivenHost::type(const QString& path, const QString& text)
{
    request(u"type"_s, path, {{u"text"_s, text}});
}

void DrivenHost::clickTab(const QString& path, const QString& caption)
{
    request(u"click-tab"_s, path, {{u"caption"_s, caption}});
}

bool DrivenHost::waitFor(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(PatienceMs);
    while (!deadline.hasExpired()) {
        // The deadline is looked at only between calls, so a condition that sends requests can run
        // past it.
        if (condition())
            return true;
        QThread::msleep(50);
    }
    return false;
}
