#pragma once

#include <QJsonObject>
#include <QLocalServer>
#include <QObject>
#include <QPointer>

class QLocalSocket;
class QWidget;

// Drives the windows of the process it is loaded into as a person does, for a test in another
// process: mouse clicks and keys through QTest on the widgets, texts read from them. Requests and
// answers are JSON objects, one per line, on a local socket listening at the path given after the
// plugin's name in QT_QPA_GENERIC_PLUGINS ("qewindowdriver:/tmp/x.sock").
//
// Every request {"id": N, "do": COMMAND, ...} is answered {"id": N, "ok": true, "value": ...} or
// {"id": N, "ok": false, "error": TEXT}. A request runs from the event loop once it is read, so a
// request that opens a modal window is answered as soon as the window is up, with
// {"modal": TITLE} in its value; the next requests then run inside the window's own loop.
//
// Widgets are named by paths of object names, "qeHostMainWindow/CrashAccountItems_wfh/DBGridEh1":
// the first a top-level window (or "modal", the active modal window), each next one found among
// the descendants of the one before.
//
// Commands (arguments besides "path"):
// - describe: {class, name, text, title, enabled, visible} of the widget
// - click: a left click in its middle (refused when it is disabled or hidden)
// - type {text}: focus and type the text, after selecting what the edit holds
// - key {key}: one key ("Plus", "Space", "Return", ... as Qt::Key_ names them) to the focus widget
//   of the path's window, or to the widget itself
// - rows: the item view's rows, cells joined by "|", check boxes as "[x]" and "[ ]", after the
//   header's captions as the first line; its hidden columns left out
// - click-cell {row, column}: a click in the middle of the cell of the row whose cells hold the
//   text `row` under the column captioned `column`, scrolled into view first
// - click-tab {caption}: a click on the tab of a tab widget with that caption
class WindowDriver : public QObject {
    Q_OBJECT
public:
    explicit WindowDriver(const QString& socketPath);
    ~WindowDriver() override;

private:
    void accept();
    void read(QLocalSocket* socket);
    void run(QPointer<QLocalSocket> socket, const QJsonObject& request);
    void answer(QLocalSocket* socket, const QJsonObject& reply);

    QLocalServer m_server;
};
