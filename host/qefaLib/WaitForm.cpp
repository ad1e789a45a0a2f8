#include "Qewaitform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

class WaitForm : public QFrame {
public:
    WaitForm() : QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setObjectName(u"qeWaitForm"_s);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setFixedSize(320, 72);
        m_label = new QLabel(this);
        m_label->setObjectName(u"lblWaitText"_s);
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setWordWrap(true);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_label);
    }

    void showText(const QString& text)
    {
        m_label->setText(text);
        if (!isVisible()) {
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                move(screen->availableGeometry().center() - rect().center());
            show();
            waitUntilOnScreen();
        }
        // The caller is usually inside a loop that processes no events: paint now.
        repaint();
    }

private:
    // A window is painted only once the window system has mapped it, which it reports through
    // the event queue. Input stays queued, so the operator cannot act inside the caller's work.
    void waitUntilOnScreen()
    {
        constexpr int mapTimeoutMs = 1000;
        const QDeadlineTimer deadline(mapTimeoutMs);
        while (!deadline.hasExpired() && !(windowHandle() != nullptr && windowHandle()->isExposed()))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    }

    QLabel* m_label;
};

QPointer<WaitForm> waitForm;

} // namespace

void ShowWaitForm(const QString& text)
{
    if (waitForm.isNull()) {
        waitForm = new WaitForm;
        static const bool cleanupRegistered = (qAddPostRoutine(CloseWaitForm), true);
        Q_UNUSED(cleanupRegistered);
    }
    waitForm->showText(text);
}

void CloseWaitForm()
{
    delete waitForm.data();
}
