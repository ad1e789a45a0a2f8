/*
 * Gives the modal hook a callback that logs each window handed to it and returns a result in the
 * operator's place.
 */
#include "app/NonInteractiveAnswers.h"

#include <QDialog>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace {

int answer(QTextStream& log, QDialog& window)
{
    // The box is tested for first, since QMessageBox is a QDialog too.
    if (auto* box = qobject_cast<QMessageBox*>(&window)) {
        log << u"[%1] %2"_s.arg(box->windowTitle(), box->text()) << Qt::endl;
        return QMessageBox::Ok;
    }
    log << u"[%1] 非交互运行，已取消"_s.arg(window.windowTitle()) << Qt::endl;
    return QDialog::Rejected;
}

} // namespace

NonInteractiveAnswers::NonInteractiveAnswers(QTextStream& log)
    : m_hook([&log](QDialog& window) { return answer(log, window); })
{
}
