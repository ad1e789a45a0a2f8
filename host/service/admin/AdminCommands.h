#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// The commands of qe-admin, on the database named by `database` (a SQLite path or a postgresql://
// URL; empty for the operator's default SQLite file). Passwords come from files (or "-" for the
// standard input), never from the command line, where other users could read them.
struct AdminOptions {
    QString database;
    QString passwordFile;
    QString credentialsFile;
    int limit = 50;
};

// Runs one command (its name first, then its arguments). Returns the exit code: 0 done,
// 1 refused or failed (the reason on `err`), 2 wrong usage.
int runAdminCommand(const QStringList& arguments, const AdminOptions& options, QTextStream& out,
                    QTextStream& err);

QString adminUsage();
