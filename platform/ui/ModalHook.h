#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

// Every modal window of the system (message boxes, dialogs) is run through execModal, so that
// tests and automation can answer it instead of a person: with a hook installed, the window is
// shown for real (non-blocking), the hook gets it to read and answer, and its answer is the
// modal result; without a hook the window runs its own modal loop.
using ModalHook = std::function<int(QDialog& window)>;

// Installs a hook; returns the previous one. An empty function removes it.
ModalHook setModalHook(ModalHook hook);
int execModal(QDialog& window);

// RAII: installs a hook for a scope and puts the previous one back.
class ScopedModalHook {
public:
    explicit ScopedModalHook(ModalHook hook) : m_previous(setModalHook(std::move(hook))) {}
    ~ScopedModalHook() { setModalHook(std::move(m_previous)); }
    ScopedModalHook(const ScopedModalHook&) = delete;
    ScopedModalHook& operator=(const ScopedModalHook&) = delete;

    // For a hook that answers some windows only: hands a window to the hook this one replaced,
    // so that the message boxes of a dialog under test still reach a recorder installed before.
    // 0 (rejected) when there was none.
    int passOn(QDialog& window) const { return m_previous ? m_previous(window) : 0; }

private:
    ModalHook m_previous;
};

// Message box style flags, as hosts pass them.
namespace MsgBoxFlags {
constexpr int Ok = 0;
constexpr int IconStop = 16;
constexpr int IconQuestion = 32;
constexpr int IconWarning = 48;
constexpr int IconInformation = 64;
} // namespace MsgBoxFlags

// A modal message box with one OK button and the icon of the flags; its objectName is
// "qeMsgBox". Returns the modal result (1 for OK).
int showMessageBox(QWidget* parent, const QString& text, const QString& caption, int flags);
