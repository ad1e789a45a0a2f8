#include "app/HeadlessDisplay.h"

#include "core/Exception.h"
#include "service/Passwords.h"
#include "service/SecretFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtGlobal>
#include <csignal>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;

namespace {

const QString XServerProgram = u"Xvfb"_s;
const QString VncServerProgram = u"x11vnc"_s;
constexpr int StartTimeoutMs = 10000;
// VNC's authentication reads the first eight characters of a password only.
constexpr int VncPasswordLength = 8;

// An X authority file with one cookie for every display of this machine (family "wild"), in
// xauth's format: each field a big-endian 16-bit length followed by its bytes.
QByteArray authorityFile()
{
    QByteArray cookie(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(cookie.data()), cookie.size() / 4);
    QByteArray file("\xff\xff", 2);
    for (const QByteArray& field : {QByteArray(), QByteArray(), QByteArray("MIT-MAGIC-COOKIE-1"), cookie})
        file.append(char(field.size() >> 8)).append(char(field.size() & 0xff)).append(field);
    return file;
}

// The servers end with the host, also when it is killed.
void endWithParent()
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

bool startServer(QProcess& process, const QString& program, const QStringList& arguments, const QString& log)
{
    process.setProgram(QStandardPaths::findExecutable(program));
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(log);
    process.setChildProcessModifier(endWithParent);
    process.start(QIODevice::ReadOnly);
    return process.waitForStarted(StartTimeoutMs);
}

// The first capture of the first line of the server's output that matches, once it is ready;
// empty when it ends first or takes too long.
QString awaitReady(QProcess& process, const QRegularExpression& line)
{
    const QDeadlineTimer deadline(StartTimeoutMs);
    while (!deadline.hasExpired()) {
        while (process.canReadLine()) {
            const QRegularExpressionMatch match =
                line.match(QString::fromLocal8Bit(process.readLine()).trimmed());
            if (match.hasMatch())
                return match.captured(1);
        }
        if (process.state() != QProcess::Running)
            return {};
        process.waitForReadyRead(int(deadline.remainingTime()));
    }
    return {};
}

// Why a server did not come up: the last lines of its log, or the process's own error.
QString failure(const QString& program, const QProcess& process, const QString& log)
{
    QFile file(log);
    QStringList lines;
    if (file.open(QIODevice::ReadOnly))
        lines = QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QString reason = !lines.isEmpty() ? lines.mid(lines.size() - 3).join(u' ') : process.errorString();
    return u"无法启动 %1：%2"_s.arg(program, reason.trimmed());
}

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

} // namespace

DisplayChoice chooseDisplay()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return DisplayChoice::Own;
    if (QStandardPaths::findExecutable(XServerProgram).isEmpty() ||
        QStandardPaths::findExecutable(VncServerProgram).isEmpty())
        return DisplayChoice::None;
    return DisplayChoice::Headless;
}

HeadlessDisplay::HeadlessDisplay() : m_folder(QDir::tempPath() + u"/qe-host-display-XXXXXX"_s) {}

HeadlessDisplay::~HeadlessDisplay()
{
    stop(m_vncServer);
    stop(m_xServer);
}

QString HeadlessDisplay::passwordFile() const
{
    return m_folder.filePath(u"vnc-password"_s);
}

QString HeadlessDisplay::cookieFile() const
{
    return m_folder.filePath(u"Xauthority"_s);
}

bool HeadlessDisplay::start(QString& errorText)
{
    // QTemporaryDir makes the folder for its owner alone.
    if (!m_folder.isValid()) {
        errorText = u"无法建立显示用的临时文件夹：%1"_s.arg(m_folder.errorString());
        return false;
    }
    try {
        writeOwnerOnlyFile(cookieFile(), authorityFile());
        writeOwnerOnlyFile(passwordFile(), generatePassword(VncPasswordLength).toUtf8() + '\n');
    } catch (const Exception& error) {
        errorText = error.message();
        return false;
    }
    if (!startXServer(errorText) || !startVncServer(errorText))
        return false;
    qputenv("DISPLAY", m_display.toLocal8Bit());
    qputenv("XAUTHORITY", QFile::encodeName(cookieFile()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

bool HeadlessDisplay::startXServer(QString& errorText)
{
    // -displayfd: the server takes a free display number and writes it on its output.
    const QString log = m_folder.filePath(u"xvfb.log"_s);
    const bool started = startServer(m_xServer, XServerProgram,
                                     {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-auth"_s,
                                      cookieFile(), u"-screen"_s, u"0"_s, u"1280x800x24"_s},
                                     log);
    const QString number = started ? awaitReady(m_xServer, QRegularExpression(u"^(\\d+)$"_s)) : QString();
    if (number.isEmpty()) {
        errorText = failure(XServerProgram, m_xServer, log);
        return false;
    }
    m_display = u':' + number;
    return true;
}

bool HeadlessDisplay::startVncServer(QString& errorText)
{
    // Loopback only, IPv4 only (probing for an IPv6 port costs seconds), the first free port from
    // 5900 on, the password from the file rather than the command line that others may read.
    const QString log = m_folder.filePath(u"x11vnc.log"_s);
    const bool started =
        startServer(m_vncServer, VncServerProgram,
                    {u"-display"_s, m_display, u"-auth"_s, cookieFile(), u"-localhost"_s, u"-no6"_s,
                     u"-noipv6"_s, u"-rfbportv6"_s, u"-1"_s, u"-passwdfile"_s, passwordFile(), u"-forever"_s,
                     u"-shared"_s, u"-quiet"_s, u"-desktop"_s, u"qe-host"_s},
                    log);
    const QString port =
        started ? awaitReady(m_vncServer, QRegularExpression(u"^PORT=(\\d+)$"_s)) : QString();
    if (port.isEmpty()) {
        errorText = failure(VncServerProgram, m_vncServer, log);
        return false;
    }
    m_port = port.toInt();
    return true;
}
