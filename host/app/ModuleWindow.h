#pragma once

#include <QString>

class ModuleLibrary;
struct HostOptions;

// Who is logged in where, for the title of the host's window.
struct HostSession {
    QString operatorName;
    QString databaseName;
    bool titleInWindow = false; // shown inside the window as well (HostWindow)
};

// Opens the module's window from a loaded module library inside the host's window (HostWindow:
// title and status bar) and runs it until the operator closes it, or renders it to the
// screenshot file after its first refresh. The module's own main window (SHOW_ZEPLO_PLUS) unless
// embed is asked for or the module does not export it; otherwise the host's window around the
// frame of SHOW_ZEPLO_PLUS_LIST. An account set asked for is selected by the message an outside
// caller posts for it, once the window is shown; one the operator has no right on is named in a
// warning, which names the set the window opened instead. Returns the exit code; errors are reported
// through reportHostError. The windows are gone when it returns.
int runModuleWindow(ModuleLibrary& module, const HostOptions& options, const HostSession& session);
