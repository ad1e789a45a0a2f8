#include "ui/ModalHook.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMessageBox>
#include <QWindow>
#include <utility>

namespace {

ModalHook& installedHook()
{
    static ModalHook hook;
    return hook;
}

// A hook reads what a person would see, so the window must be mapped and painted first. The
// wait is bounded: a platform that never reports exposure still gets its answer.
void waitUntilOnScreen(QDialog& window)
{
    constexpr int exposeTimeoutMs = 5000;
    const QDeadlineTimer deadline(exposeTimeoutMs);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const QWindow* handle = window.windowHandle();
        if (handle && handle->isExposed())
            break;
    }
    QCoreApplication::processEvents();
}

// Shows the window modal for the hook's turn and always takes it down again, also when the
// hook throws; the modality it had before comes back.
class HookSession {
public:
    explicit HookSession(QDialog& window) : m_window(window), m_modality(window.windowModality())
    {
        if (m_modality == Qt::NonModal)
            m_window.setWindowModality(Qt::ApplicationModal);
        m_window.show();
    }
    ~HookSession()
    {
        if (m_window.isVisible())
            m_window.done(m_window.result());
        m_window.setWindowModality(m_modality);
    }
    HookSession(const HookSession&) = delete;
    HookSession& operator=(const HookSession&) = delete;

private:
    QDialog& m_window;
    Qt::WindowModality m_modality;
};

QMessageBox::Icon iconOfFlags(int flags)
{
    constexpr int iconMask = 0xF0;
    switch (flags & iconMask) {
    case MsgBoxFlags::IconStop:
        return QMessageBox::Critical;
    case MsgBoxFlags::IconQuestion:
        return QMessageBox::Question;
    case MsgBoxFlags::IconWarning:
        return QMessageBox::Warning;
    case MsgBoxFlags::IconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

ModalHook setModalHook(ModalHook hook)
{
    return std::exchange(installedHook(), std::move(hook));
}

int execModal(QDialog& window)
{
    // A copy: the hook may install another one while it runs (a dialog opening a message box).
    const ModalHook hook = installedHook();
    if (!hook)
        return window.exec();

    HookSession session(window);
    waitUntilOnScreen(window);
    const int answer = hook(window);
    window.setResult(answer);
    return answer;
}

int showMessageBox(QWidget* parent, const QString& text, const QString& caption, int flags)
{
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("qeMsgBox"));
    box.setWindowTitle(caption);
    // Error texts from the host may hold markup-like text (XML parameters); show them as they are.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(iconOfFlags(flags));
    box.setStandardButtons(QMessageBox::Ok);
    const int result = execModal(box);
    // The box reports its button; callers expect the dialog result of OK.
    return result == QMessageBox::Ok ? QDialog::Accepted : result;
}
