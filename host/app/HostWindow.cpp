/*
 * Wraps one widget as the centre of a main window and keeps the title and three status labels in
 * step with that widget's IWorkStatus. A reported change only queues a zero timer, so a burst of
 * reports ends in one updateStatus. Content without the interface gives a default status and empty
 * labels. The content's Close event passes through the filter here and queues the close of this
 * window.
 */
#include "app/HostWindow.h"

#include "app/HostPresentation.h"

#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

QLabel* statusField(QStatusBar* bar, const QString& name)
{
    auto* label = new QLabel(bar);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    bar->addWidget(label);
    return label;
}

} // namespace

HostWindow::HostWindow(QWidget* content, const QString& operatorName, const QString& databaseName,
                       bool titleInside)
    : m_content(content), m_status(qobject_cast<IWorkStatus*>(content)), m_operatorName(operatorName),
      m_databaseName(databaseName), m_rows(nullptr), m_differences(nullptr), m_refreshed(nullptr)
{
    setObjectName(u"qeHostMainWindow"_s);
    // Taken before setCentralWidget, because from then on the main window's layout decides the
    // content's geometry.
    const QSize contentSize = content->size();
    setCentralWidget(content); // a window of its own until now: from here on a part of this one
    content->installEventFilter(this);
    QStatusBar* bar = statusBar();
    bar->setObjectName(u"qeHostStatusBar"_s);
    m_rows = statusField(bar, u"lblRows"_s);
    m_differences = statusField(bar, u"lblDifferences"_s);
    m_refreshed = statusField(bar, u"lblRefreshed"_s);
    if (titleInside) {
        m_title = new QLabel(this);
        m_title->setObjectName(u"lblTitle"_s);
        m_title->setTextFormat(Qt::PlainText);
        m_title->setContentsMargins(6, 3, 6, 3);
        setMenuWidget(m_title);
    }
    if (m_status)
        m_status->setStatusListener([this] { scheduleUpdate(); });
    // The bars' heights are added so that the content keeps its size: 800×600 with a bar of 22 and
    // a title line of 20 gives 800×642.
    resize(contentSize.width(),
           contentSize.height() + bar->sizeHint().height() + (m_title ? m_title->sizeHint().height() : 0));
    updateStatus();
}

HostWindow::~HostWindow()
{
    // m_status is a plain pointer into the content, so m_content, which turns null when the widget
    // dies, tells whether it may still be used. The base class deletes the content after this
    // body; a listener left in place could then call into a half-destroyed window.
    if (m_status && m_content)
        m_status->setStatusListener({});
}

void HostWindow::updateStatus()
{
    // Cleared before the status is read, so that a change reported from here on queues a further
    // update.
    m_updateScheduled = false;
    const WorkStatus status = m_status ? m_status->status() : WorkStatus();
    setWindowTitle(hostWindowTitle(m_operatorName, m_databaseName, status));
    if (m_title)
        m_title->setText(windowTitle());
    const HostStatusTexts texts = m_status ? hostStatusTexts(status) : HostStatusTexts();
    m_rows->setText(texts.rows);
    m_differences->setText(texts.differences);
    m_refreshed->setText(texts.refreshed);
}

void HostWindow::scheduleUpdate()
{
    // A reload tells of each step; the texts are read once it is over.
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    QTimer::singleShot(0, this, [this] { updateStatus(); });
}

bool HostWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Queued, so the content finishes handling its own Close first.
    if (watched == m_content && event->type() == QEvent::Close)
        QTimer::singleShot(0, this, &QWidget::close);
    return QMainWindow::eventFilter(watched, event);
}

void HostWindow::showEvent(QShowEvent* event)
{
    fitToScreen();
    QMainWindow::showEvent(event);
}

void HostWindow::fitToScreen()
{
    if (!screen())
        return;
    const QRect available = screen()->availableGeometry();
    // The frame counts against the screen: with 1280×800 available and a frame of 2×30, the window
    // gets at most 1278×770. A smaller window is never enlarged.
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(qMin(width(), available.width() - frame.width()),
           qMin(height(), available.height() - frame.height()));
}
