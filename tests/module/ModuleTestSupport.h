/*
 * Replaces modal dialogs with a recorded answer for as long as the object lives, so a test runs on
 * without an operator and can check afterwards what was displayed.
 */
#pragma once

#include "ui/ModalHook.h"

#include <QMessageBox>
#include <QString>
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
