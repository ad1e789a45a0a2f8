#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What qe-host was asked to do, from its command line.
struct HostOptions {
    QString databasePath; // SQLite file; empty for the operator's default file
    QString databaseUrl;  // postgresql://...; empty for SQLite
    bool demo = false;    // a new demo database when the file is missing, logged in as "maker"
    QString user;         // scripted login, with passwordFile
    QString passwordFile;
    bool embed = false; // the host's own window around the frame, even when the module has its own
    QString screenshot; // PNG to render the window to, then exit
    std::optional<qint64> accountSet; // the account set the window selects once shown
    QString moduleDir;                // folder of the module library; empty for the executable's folder
    bool nonInteractive = false;      // every modal window is answered at once (implied by screenshot)
};

struct ParsedHostOptions {
    HostOptions options;
    bool helpRequested = false;
    QString errorText; // not empty: the command line is wrong, and says how
};

// Parses the arguments (the program name first). Checks what can be checked without touching
// anything: pairs that need each other, options that exclude each other, the URL's scheme.
ParsedHostOptions parseHostOptions(const QStringList& arguments);

QString hostUsage();
