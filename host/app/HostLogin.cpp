#include "app/HostLogin.h"

#include "app/DemoPasswords.h"
#include "app/HostDatabase.h"
#include "app/HostOptions.h"
#include "app/LoginDialog.h"
#include "core/Exception.h"
#include "service/SecretFile.h"
#include "service/SqlBusinessService.h"
#include "ui/ModalHook.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int DialogAttempts = 3;

} // namespace

bool logInScripted(SqlBusinessService& service, const QString& user, const QString& passwordFile,
                   QString& errorText)
{
    try {
        return service.login(user, readPasswordFile(passwordFile), errorText);
    } catch (const Exception& error) {
        errorText = error.message();
        return false;
    }
}

bool logInDemoOperator(SqlBusinessService& service, const QString& databasePath, QString& errorText)
{
    const QString name = QString::fromUtf16(DemoOperatorName);
    const std::optional<QString> password =
        demoOperatorPassword(demoCredentialsPath(databasePath), name, errorText);
    return password && service.login(name, *password, errorText);
}

LoginOutcome logInWithDialog(SqlBusinessService& service, const QString& databaseName, QString& errorText)
{
    LoginDialog dialog(databaseName);
    for (int attempt = 0; attempt < DialogAttempts; ++attempt) {
        dialog.clearPassword();
        if (execModal(dialog) != QDialog::Accepted) {
            errorText = u"登录已取消"_s;
            return LoginOutcome::Cancelled;
        }
        if (service.login(dialog.operatorName(), dialog.password(), errorText))
            return LoginOutcome::LoggedIn;
        dialog.setErrorText(errorText);
    }
    return LoginOutcome::Failed;
}

LoginOutcome logInOperator(SqlBusinessService& service, const HostOptions& options,
                           const DatabaseLocation& location, QString& errorText)
{
    if (options.user.isEmpty() && !options.demo)
        return logInWithDialog(service, location.displayName(), errorText);
    const bool loggedIn = options.user.isEmpty()
                              ? logInDemoOperator(service, location.target, errorText)
                              : logInScripted(service, options.user, options.passwordFile, errorText);
    return loggedIn ? LoginOutcome::LoggedIn : LoginOutcome::Failed;
}
