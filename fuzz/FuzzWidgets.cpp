#include "FuzzWidgets.h"

#include "ui/ActionUpdates.h"
#include "ui/ApplicationStyle.h"
#include "ui/ModalHook.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

void startWidgetApplication(int* argc, char*** argv)
{
    static QApplication application(*argc, *argv);
    installApplicationStyle();
    setModalHook([](QDialog& window) -> int {
        const auto* box = qobject_cast<const QMessageBox*>(&window);
        std::fprintf(stderr, "a modal window opened: %s: %s\n", qUtf8Printable(window.windowTitle()),
                     box ? qUtf8Printable(box->text()) : "");
        std::abort();
    });
}

void settleEvents()
{
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    runActionUpdates();
}
