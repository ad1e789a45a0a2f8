#pragma once

#include "ui/ActionUpdates.h"
#include "ui/ModalHook.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// Answers every message box of a scope with OK and keeps what it showed.
class MessageBoxRecorder {
public:
    struct Shown {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
    };

    MessageBoxRecorder()
        : m_hook([this](QDialog& window) {
              const auto* box = qobject_cast<QMessageBox*>(&window);
              m_shown.push_back(box ? Shown{box->windowTitle(), box->text(), box->icon()}
                                    : Shown{window.windowTitle(), QString(), QMessageBox::NoIcon});
              return int(QDialog::Accepted);
          })
    {
    }

    const std::vector<Shown>& shown() const { return m_shown; }

private:
    std::vector<Shown> m_shown;
    // Declared after m_shown, so it is destroyed before the list its callback writes to.
    ScopedModalHook m_hook;
};

// Lets windows finish what they queued: posted messages (a main window makes its frame by one)
// and what those post in turn.
inline void processPostedEvents()
{
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Runs `open`, which opens a modal Dialog; `look` reads and works it, then it is closed. Other
// windows go on to the hooks installed before (a MessageBoxRecorder).
template <typename Dialog>
void withDialog(const std::function<void()>& open, const std::function<void(Dialog&)>& look)
{
    bool shown = false;
    const ScopedModalHook hook([&](QDialog& modal) {
        auto* dialog = qobject_cast<Dialog*>(&modal);
        if (!dialog)
            return hook.passOn(modal);
        shown = true;
        runActionUpdates();
        look(*dialog);
        return int(QDialog::Rejected);
    });
    open();
    EXPECT_TRUE(shown);
}
