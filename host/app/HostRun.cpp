/*
 * Carries one run of the host from opening the database to the exit code. runHost opens the
 * service and logs the operator in; only a successful login leads to runLoggedIn, which registers
 * the service, prepares the settings, loads the module and runs its window. The teardown rests on
 * the order in which the locals are declared, so moving a declaration changes what is still alive
 * when the module goes.
 */
#include "app/HostRun.h"

#include "Qeiniutils.h"
#include "app/AccountSetAccess.h"
#include "app/HostDatabase.h"
#include "app/HostErrors.h"
#include "app/HostLogin.h"
#include "app/HostOptions.h"
#include "app/HostSettingsFile.h"
#include "app/ModuleLibrary.h"
#include "app/ModuleWindow.h"
#include "app/NonInteractiveAnswers.h"
#include "app/QuitOnSignals.h"
#include "app/SharedSettingsPublication.h"
#include "qeLib/SettingsTextCodec.h"
#include "qefaLib/BusinessService.h"
#include "service/SqlBusinessService.h"
#include "ui/TApplication.h"

#include <QCoreApplication>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The service answers the host's business calls as the logged-in operator for as long as it lives.
class ServiceRegistration {
public:
    // Needs a service that is already logged in, since operatorId() must hold a value here. The
    // user is set before the service is registered, and the destructor undoes both in the opposite
    // order.
    explicit ServiceRegistration(SqlBusinessService& service)
    {
        setCurrentUserID(*service.operatorId());
        registerBusinessService(&service);
    }
    ~ServiceRegistration()
    {
        registerBusinessService(nullptr);
        setCurrentUserID(0);
    }
    // A copy would clear the global registration at its own end, while the first object still
    // counts on it.
    ServiceRegistration(const ServiceRegistration&) = delete;
    ServiceRegistration& operator=(const ServiceRegistration&) = delete;
};

GridColors loadHostGridColors(QTextStream& err)
{
    QStringList warnings;
    const GridColors colors = loadGridColors(hostSettingsFilePath(), warnings);
    // Warnings go to the error stream only, without a message box, because the run continues with
    // usable colours.
    for (const QString& warning : warnings)
        err << QCoreApplication::applicationName() << u": "_s << warning << Qt::endl;
    return colors;
}

// A code page that cannot be used leaves the host's own files unreadable; the host carries on.
void warnOfSettingsCodePage(QTextStream& err)
{
    if (const QString problem = settingsCodePageProblem(); !problem.isEmpty())
        err << QCoreApplication::applicationName() << u": "_s << problem << Qt::endl;
}

void createUserSettingsFile(QTextStream& err)
{
    QStringList warnings;
    ensureUserSettingsFile(IniFilename(), warnings);
    for (const QString& warning : warnings)
        err << QCoreApplication::applicationName() << u": "_s << warning << Qt::endl;
}

int runLoggedIn(SqlBusinessService& service, const HostOptions& options, const DatabaseLocation& location,
                bool titleInWindow, QTextStream& err)
{
    // Declared first and so destroyed last: the service stays registered until the module and the
    // settings block are gone.
    const ServiceRegistration registration(service);
    // An operator without an account set is turned away before any settings file is written or the
    // module is loaded.
    if (QString errorText;
        !operatorSeesAnAccountSet(service.operatorName(), service.database().label(), errorText)) {
        reportHostError(errorText);
        return ExitFailed;
    }
    warnOfSettingsCodePage(err);
    createUserSettingsFile(err);
    // Published before the module is loaded: its start-up attaches the block of this name.
    const SharedSettingsPublication settings(TApplication::instance().Handle(), loadHostGridColors(err));
    // Declared after the settings block, so it is destroyed before it and the block still stands
    // while the module is taken down.
    ModuleLibrary module(options.moduleDir.isEmpty() ? QCoreApplication::applicationDirPath()
                                                     : options.moduleDir);
    QString errorText;
    if (!module.load(errorText)) {
        reportHostError(errorText);
        return ExitModuleMissing;
    }
    const HostSession session{service.operatorName(), location.displayName(), titleInWindow};
    return runModuleWindow(module, options, session);
}

} // namespace

int runHost(const HostOptions& options, bool titleInWindow)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QuitOnSignals quitOnSignals;
    // Lives outside the try block, so that it is still in place when the handler below reports an
    // error in a message box.
    std::optional<NonInteractiveAnswers> answers;
    if (options.nonInteractive)
        answers.emplace(err);
    try {
        const DatabaseLocation location = hostDatabaseLocation(options);
        SqlBusinessService service(openHostDatabase(location, options.demo, out));
        QString errorText;
        switch (logInOperator(service, options, location, errorText)) {
        case LoginOutcome::LoggedIn:
            return runLoggedIn(service, options, location, titleInWindow, err);
        // The operator closed the dialog knowingly, so a line on the error stream is enough and no
        // message box follows.
        case LoginOutcome::Cancelled:
            err << QCoreApplication::applicationName() << u": "_s << errorText << Qt::endl;
            return ExitFailed;
        case LoginOutcome::Failed:
            reportHostError(u"登录失败：%1"_s.arg(errorText));
            return ExitFailed;
        }
    } catch (...) {
        // By now unwinding has destroyed the service and all that runLoggedIn set up; the message
        // is shown after that, and control falls through to ExitFailed.
        reportHostError(handlerErrorMessage(std::current_exception()));
    }
    return ExitFailed;
}
