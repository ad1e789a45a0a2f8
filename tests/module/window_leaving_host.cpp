#include "contract/PlugInContract.h"
#include "qefaLib/BusinessService.h"
#include "service/Database.h"
#include "service/DemoDatabase.h"
#include "service/SqlBusinessService.h"
#include "ui/TApplication.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <dlfcn.h>
#include <memory>

using namespace Qt::StringLiterals;

// A host that leaves the module's main window to the application object, as the entry point
// allows: it loads the library beside it, opens the window on a demo database as the checker,
// shows it until its frame is loaded, and returns from main without freeing it. It prints
// "frame loaded" once the frame is there and "window freed" when the window goes; the second
// process of the module's library test.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TApplication::instance();
    const QTemporaryDir folder;
    const DatabaseLocation location = DatabaseLocation::sqliteFile(folder.filePath(u"demo.sqlite"_s));
    Database database(location);
    const DemoCredentials credentials = fillDemoDatabase(database, folder.filePath(u"operators.txt"_s), 1000);
    SqlBusinessService service(std::make_unique<Database>(location));
    QString error;
    for (const DemoOperator& op : credentials.operators) {
        if (op.name == u"checker" && !service.login(op.name, op.password, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 2;
        }
    }
    registerBusinessService(&service);
    setCurrentUserID(*service.operatorId());

    const QByteArray library =
        QFile::encodeName(QCoreApplication::applicationDirPath() + u"/libqeZEPLO_PLUS.so"_s);
    void* handle = ::dlopen(library.constData(), RTLD_NOW | RTLD_LOCAL);
    const auto show =
        handle ? reinterpret_cast<TShowMainWindowProc>(::dlsym(handle, ShowMainWindowEntryName)) : nullptr;
    if (!show) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 2;
    }
    QWidget* window = show(u"", 0, nullptr);
    QObject::connect(window, &QObject::destroyed, window, [] {
        std::puts("window freed");
        std::fflush(stdout);
    });
    window->show();
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    if (window->findChild<QWidget*>(u"CrashAccountItems_yfh"_s))
        std::puts("frame loaded");
    std::fflush(stdout);

    registerBusinessService(nullptr);
    return 0;
}
