/*
 * Prepares a process for widget targets and tears it down again: the application is made before
 * the first input, and one exit handler destroys the fixture and then the application.
 */
#include "FuzzWidgets.h"

#include "ui/ActionUpdates.h"
#include "ui/ApplicationStyle.h"
#include "ui/ModalHook.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace {

QApplication* application = nullptr;
std::function<void()> fixtureDestruction;

void destroyAll()
{
    // Widgets need a living application, so the fixture goes first.
    if (fixtureDestruction)
        fixtureDestruction();
    delete application;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    application = new QApplication(*argc, *argv);
    installApplicationStyle();
    setModalHook([](QDialog& window) -> int {
        const auto* box = qobject_cast<const QMessageBox*>(&window);
        std::fprintf(stderr, "a modal window opened: %s: %s\n", qUtf8Printable(window.windowTitle()),
                     box ? qUtf8Printable(box->text()) : "");
        // Aborting, rather than returning a result, makes the fuzzer keep the input that opened
        // the window.
        std::abort();
    });
    return 0;
}

void settleEvents()
{
    // The fixed number of rounds ends the loop even when handlers keep posting new events.
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    runActionUpdates();
}

void destroyAtExit(std::function<void()> destroyFixture)
{
    fixtureDestruction = std::move(destroyFixture);
    std::atexit(destroyAll);
}
