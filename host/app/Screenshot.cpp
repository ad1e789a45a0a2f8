#include "app/Screenshot.h"

#include "ui/ActionUpdates.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <QPixmap>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// A window may post messages to itself while being shown (the module's main window creates and
// loads its frame that way) and those may post more; a few rounds run them all.
void settle()
{
    constexpr int rounds = 5;
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

bool saveScreenshot(QWidget& window, const QString& filePath, QString& errorText)
{
    settle();
    // What an idle application does before the operator sees the window: its actions are updated
    // (enabled states, and what their handlers show or hide), which may queue more.
    runActionUpdates();
    settle();
    QImageWriter writer(filePath, "png");
    if (!writer.write(window.grab().toImage())) {
        errorText = u"无法写入截图 %1：%2"_s.arg(QDir::toNativeSeparators(filePath), writer.errorString());
        return false;
    }
    return true;
}
