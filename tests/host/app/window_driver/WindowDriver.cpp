/*
 * Carries out a test's requests on the widgets of its own process. accept() hooks up each
 * connection, read() cuts the input into lines and queues a run() for each, and run() passes the
 * request to carryOut(), which finds the widget and calls the helper for the command. Helpers
 * report a request they cannot fulfil by throwing Refusal, which run() turns into an error answer.
 * Since an action may block inside a modal window's event loop, a timer in run() can answer while
 * carryOut() is still on the stack.
 */
#include "WindowDriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMessageBox>
#include <QMetaEnum>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A request that cannot be carried out; its text goes back as the answer's error.
struct Refusal {
    QString text;
};

// Hidden windows are passed over, so a closed window that still exists does not shadow a visible
// one of the same name. Null when nothing matches.
QWidget* topLevel(const QString& name)
{
    if (name == u"modal"_s)
        return QApplication::activeModalWidget();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    }
    return nullptr;
}

QWidget* widgetAt(const QString& path)
{
    const QStringList names = path.split(u'/');
    QWidget* widget = topLevel(names.first());
    // findChild() searches the whole subtree, so a path may leave out levels: "A/C" finds C even
    // when it sits inside a B within A. A null widget ends the walk and leads to the refusal
    // below.
    for (qsizetype i = 1; widget && i < names.size(); ++i)
        widget = widget->findChild<QWidget*>(names[i]);
    if (!widget)
        throw Refusal{u"no widget %1"_s.arg(path)};
    return widget;
}

QString textOf(const QWidget* widget)
{
    if (const auto* box = qobject_cast<const QMessageBox*>(widget))
        return box->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    // Other kinds of widget have no text here, which describe() reports as an empty string, not as
    // a refusal.
    return {};
}

QJsonObject describe(const QWidget* widget)
{
    return {{u"class"_s, QString::fromLatin1(widget->metaObject()->className())},
            {u"name"_s, widget->objectName()},
            {u"text"_s, textOf(widget)},
            {u"title"_s, widget->window()->windowTitle()},
            {u"enabled"_s, widget->isEnabled()},
            {u"visible"_s, widget->isVisible()}};
}

void clickAt(QWidget* widget, QPoint point)
{
    // A child drawn over the point (a frozen-columns view over a grid) takes the click, as it would
    // take a person's.
    QWidget* target = widget->childAt(point);
    if (!target)
        target = widget;
    // The point is given in the coordinates of `widget`; the event needs it in those of the child
    // that takes it.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, point));
}

void click(QWidget* widget)
{
    // A simulated event goes straight to the widget, so a state in which a person could not click
    // is refused first, with both flags in the text to show which one was the reason.
    if (!widget->isVisible() || !widget->isEnabled())
        throw Refusal{u"%1 is not there to click (visible %2, enabled %3)"_s.arg(
            widget->objectName(), widget->isVisible() ? u"yes"_s : u"no"_s,
            widget->isEnabled() ? u"yes"_s : u"no"_s)};
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

QAbstractItemView* itemView(QWidget* widget)
{
    auto* view = qobject_cast<QAbstractItemView*>(widget);
    if (!view || !view->model())
        throw Refusal{u"%1 is no item view with a model"_s.arg(widget->objectName())};
    return view;
}

// Only a table view is asked about hidden columns; in other item views each column counts as
// shown.
bool columnShown(const QAbstractItemView* view, int column)
{
    const auto* table = qobject_cast<const QTableView*>(view);
    return !table || !table->isColumnHidden(column);
}

QString cellText(const QModelIndex& index)
{
    // A valid check state wins over the cell's text. Anything but Checked, a partial check
    // included, reads as "[ ]".
    const QVariant check = index.data(Qt::CheckStateRole);
    if (!check.isValid())
        return index.data(Qt::DisplayRole).toString();
    return check.value<Qt::CheckState>() == Qt::Checked ? u"[x]"_s : u"[ ]"_s;
}

QJsonArray rows(QAbstractItemView* view)
{
    const QAbstractItemModel& model = *view->model();
    QStringList header;
    for (int column = 0; column < model.columnCount(); ++column) {
        if (columnShown(view, column))
            header.append(model.headerData(column, Qt::Horizontal).toString());
    }
    // The header is the first line, so a model without rows still gives one. With the captions
    // Name and Used, a checked row reads "Name|Used", then "abc|[x]".
    QJsonArray lines{header.join(u'|')};
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column) {
            if (columnShown(view, column))
                cells.append(cellText(model.index(row, column)));
        }
        lines.append(cells.join(u'|'));
    }
    return lines;
}

// The column must be shown, but the row is searched by the display text of its hidden columns too.
// Texts must be equal, not merely contained, and the first matching row wins.
QModelIndex cell(QAbstractItemView* view, const QString& rowText, const QString& columnCaption)
{
    const QAbstractItemModel& model = *view->model();
    int column = -1;
    for (int c = 0; c < model.columnCount() && column < 0; ++c) {
        if (columnShown(view, c) && model.headerData(c, Qt::Horizontal).toString() == columnCaption)
            column = c;
    }
    // With no such caption `column` stays -1, the loop does not start and the request is refused.
    for (int row = 0; column >= 0 && row < model.rowCount(); ++row) {
        for (int c = 0; c < model.columnCount(); ++c) {
            if (model.index(row, c).data(Qt::DisplayRole).toString() == rowText)
                return model.index(row, column);
        }
    }
    throw Refusal{u"no cell of row %1 under column %2"_s.arg(rowText, columnCaption)};
}

void clickCell(QAbstractItemView* view, const QString& rowText, const QString& columnCaption)
{
    const QModelIndex index = cell(view, rowText, columnCaption);
    // Scrolling comes first, because visualRect() gives the place the cell has at that moment.
    view->scrollTo(index);
    // visualRect() is in viewport coordinates. The point is mapped to the view, so that clickAt()
    // can also find a child of the view that lies over the viewport.
    const QPoint point = view->viewport()->mapTo(view, view->visualRect(index).center());
    clickAt(view, point);
}

void clickTab(QWidget* widget, const QString& caption)
{
    // The search covers descendants only, so the path names the tab widget and not its bar.
    // Without a bar the loop is skipped and the caption is refused.
    auto* tabs = widget->findChild<QTabBar*>();
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        if (tabs->tabText(i) == caption) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            return;
        }
    }
    throw Refusal{u"no tab %1"_s.arg(caption)};
}

void pressKey(QWidget* widget, const QString& name)
{
    bool known = false;
    // The name is completed to the enumerator's: "Plus" is looked up as "Key_Plus".
    const int key =
        QMetaEnum::fromType<Qt::Key>().keyToValue(QByteArray("Key_" + name.toLatin1()).constData(), &known);
    if (!known)
        throw Refusal{u"no key %1"_s.arg(name)};
    // A path to a window sends the key to whatever has the focus inside it; a path to an inner
    // widget sends it to that widget, focused or not.
    QWidget* target = widget->isWindow() && widget->focusWidget() ? widget->focusWidget() : widget;
    QTest::keyClick(target, Qt::Key(key));
}

void type(QWidget* widget, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (!edit)
        throw Refusal{u"%1 is no line edit"_s.arg(widget->objectName())};
    edit->setFocus();
    // The first typed character replaces the selection. An empty text sends no key, so the old
    // content stays.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

QJsonValue carryOut(const QJsonObject& request)
{
    const QString command = request[u"do"_s].toString();
    // The widget is looked up before the command is compared, so a wrong path is reported first.
    QWidget* widget = widgetAt(request[u"path"_s].toString());
    if (command == u"describe"_s)
        return describe(widget);
    if (command == u"rows"_s)
        return rows(itemView(widget));
    if (command == u"click"_s)
        click(widget);
    else if (command == u"type"_s)
        type(widget, request[u"text"_s].toString());
    else if (command == u"key"_s)
        pressKey(widget, request[u"key"_s].toString());
    else if (command == u"click-cell"_s)
        clickCell(itemView(widget), request[u"row"_s].toString(), request[u"column"_s].toString());
    else if (command == u"click-tab"_s)
        clickTab(widget, request[u"caption"_s].toString());
    else
        throw Refusal{u"unknown command %1"_s.arg(command)};
    // Actions have no value of their own; the title of a modal window is added by the timer in
    // run(). The client reads null as an empty title.
    return QJsonValue();
}

} // namespace

WindowDriver::WindowDriver(const QString& socketPath)
{
    // A socket file left by a process that ended abruptly would make listen() fail.
    QLocalServer::removeServer(socketPath);
    if (!m_server.listen(socketPath))
        qWarning("window driver: cannot listen at %s: %s", qPrintable(socketPath),
                 qPrintable(m_server.errorString()));
    connect(&m_server, &QLocalServer::newConnection, this, &WindowDriver::accept);
}

WindowDriver::~WindowDriver() = default;

void WindowDriver::accept()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void WindowDriver::read(QLocalSocket* socket)
{
    // An incomplete line stays in the socket's buffer until a later readyRead brings the rest.
    while (socket->canReadLine()) {
        const QJsonObject request = QJsonDocument::fromJson(socket->readLine()).object();
        // From the event loop, so that this reading is over before a modal window's loop starts.
        QTimer::singleShot(
            0, this, [this, socket = QPointer<QLocalSocket>(socket), request] { run(socket, request); });
    }
}

void WindowDriver::run(QPointer<QLocalSocket> socket, const QJsonObject& request)
{
    const QJsonValue id = request[u"id"_s];
    // A request made inside an open modal window must not report that same window as newly opened.
    QPointer<QWidget> modalBefore = QApplication::activeModalWidget();
    bool answered = false;
    // A modal window opened by the request is reported once it is up; its loop runs the next ones.
    QTimer watch;
    watch.setInterval(10);
    // The lambda uses run()'s locals by reference. That holds because the timer is itself a local:
    // it fires only while run() is on the stack, from an event loop nested in carryOut().
    connect(&watch, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (answered || !modal || modal == modalBefore || !modal->isVisible() || !socket)
            return;
        answered = true;
        answer(
            socket,
            {{u"id"_s, id}, {u"ok"_s, true}, {u"value"_s, QJsonObject{{u"modal"_s, modal->windowTitle()}}}});
    });
    watch.start();
    QJsonObject reply{{u"id"_s, id}};
    try {
        reply[u"value"_s] = carryOut(request);
        reply[u"ok"_s] = true;
    } catch (const Refusal& refusal) {
        // Caught here, inside the timer's callback, because an exception must not travel through
        // Qt's event loop.
        reply[u"ok"_s] = false;
        reply[u"error"_s] = refusal.text;
    }
    watch.stop();
    // If the modal window was already reported, the result that comes after it closes is dropped,
    // so a request is not answered twice. The socket may also have gone meanwhile.
    if (!answered && socket)
        answer(socket, reply);
}

void WindowDriver::answer(QLocalSocket* socket, const QJsonObject& reply)
{
    // Compact JSON holds no line break, so the newline marks the end of the message.
    socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
    socket->flush();
}
