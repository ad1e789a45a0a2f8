/*
 * Turns the host's options into a login on the service and tells how it ended. logInOperator picks
 * the path: the dialog when neither a user nor demo is given, the demo operator's stored password
 * for demo alone, and the password file whenever a user is named, with demo or without. All paths
 * share errorText, which is filled by the password lookup or handed to the service to fill.
 */
#include "app/HostLogin.h"

#include "app/DemoPasswords.h"
#include "app/HostDatabase.h"
#include "app/HostOptions.h"
#include "app/LoginDialog.h"
#include "core/Exception.h"
#include "service/SecretFile.h"
#include "service/SqlBusinessService.h"
#include "ui/ModalHook.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

constexpr int DialogAttempts = 3;

// The password for a scripted login: the first line of the file, or, when the file is a demo
// database's credentials table, the user's entry in it.
std::optional<QString> scriptedPassword(const QString& user, const QString& passwordFile, QString& errorText)
{
    // The whole file is read because a table can hold the user's entry on any line after its
    // first.
    const QByteArray content = readSecretFile(passwordFile, SecretFileExtent::WholeFile);
    if (!isCredentialsTable(content))
        return passwordInFirstLine(content, passwordFile);
    std::optional<QString> password = passwordInCredentialsTable(content, user);
    if (!password)
        errorText = u"密码文件 %1 是演示数据库的操作员密码表（每行：操作员、权限、密码），其中没有操作员 %2。"
                    "--password-file 要的是第一行为密码的文件；用这张表时，--user 须是表中的操作员"_s.arg(
                        QDir::toNativeSeparators(passwordFile), user);
    return password;
}

} // namespace

bool logInScripted(SqlBusinessService& service, const QString& user, const QString& passwordFile,
                   QString& errorText)
{
    try {
        const std::optional<QString> password = scriptedPassword(user, passwordFile, errorText);
        // Without a password the service is not asked at all, and errorText keeps the reason from
        // the lookup.
        return password && service.login(user, *password, errorText);
    } catch (const Exception& error) {
        // An Exception from reading the file or from the login ends here as an ordinary failure;
        // what the dialog path raises goes on to the caller.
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
    // The counter moves only after a refused login. An empty name followed by three refused ones
    // therefore shows the dialog four times before the result is Failed.
    for (int attempt = 0; attempt < DialogAttempts;) {
        // One dialog serves all rounds, so the password typed in the round before is cleared
        // first.
        dialog.clearPassword();
        if (execModal(dialog) != QDialog::Accepted) {
            errorText = u"登录已取消"_s;
            return LoginOutcome::Cancelled;
        }
        // An empty name is no try: nobody was asked about.
        if (dialog.operatorName().isEmpty()) {
            dialog.setErrorText(u"请输入操作员"_s);
            continue;
        }
        if (service.login(dialog.operatorName(), dialog.password(), errorText))
            return LoginOutcome::LoggedIn;
        ++attempt;
        // With three attempts the first refusal announces 2 tries left and the second 1. After the
        // third the dialog is not shown again, and errorText takes the reason to the caller.
        if (attempt < DialogAttempts)
            dialog.setErrorText(u"%1\n还可以再试 %2 次"_s.arg(errorText).arg(DialogAttempts - attempt));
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
