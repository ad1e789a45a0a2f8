#pragma once

#include <QString>

class SqlBusinessService;
struct DatabaseLocation;
struct HostOptions;

// The demo database's operator that --demo logs in as.
inline constexpr char16_t DemoOperatorName[] = u"maker";

enum class LoginOutcome { LoggedIn, Failed, Cancelled };

// Logs the operator in to the service, as the options say: scripted from --user and
// --password-file (the password's file, or a demo database's credentials table holding the
// user); as the demo operator with --demo alone; otherwise through the login dialog, run through
// execModal, three tries at most, each failure shown with the tries left (an empty name asks
// for the operator and counts as none). errorText says why nobody logged in.
LoginOutcome logInOperator(SqlBusinessService& service, const HostOptions& options,
                           const DatabaseLocation& location, QString& errorText);

// The steps above, one by one.
bool logInScripted(SqlBusinessService& service, const QString& user, const QString& passwordFile,
                   QString& errorText);
bool logInDemoOperator(SqlBusinessService& service, const QString& databasePath, QString& errorText);
LoginOutcome logInWithDialog(SqlBusinessService& service, const QString& databaseName, QString& errorText);
