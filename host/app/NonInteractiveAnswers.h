#pragma once

#include "ui/ModalHook.h"

#include <QTextStream>

// For runs without an operator (scripts, screenshots): every modal window is answered at once,
// message boxes with OK and other dialogs with Cancel, and what it said is written to `log`, so
// that nothing waits for a click that never comes.
class NonInteractiveAnswers {
public:
    explicit NonInteractiveAnswers(QTextStream& log);

private:
    ScopedModalHook m_hook;
};
