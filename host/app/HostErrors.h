#pragma once

#include <QString>

// What qe-host's exit code says.
enum HostExitCode {
    ExitOk = 0,
    ExitFailed = 1,        // database, login, or the module's window failed
    ExitModuleMissing = 2, // the module library or one of its entry points is missing
    ExitUsage = 64,        // the command line is wrong
};

// Tells the operator why the host cannot go on: on the standard error and in a message box
// (through the modal-window hook, so scripted runs are answered).
void reportHostError(const QString& text);
// The same for what the host did otherwise than asked, and goes on: with the warning icon.
void reportHostWarning(const QString& text);
