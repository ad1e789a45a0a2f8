#pragma once

#include "service/Passwords.h"

#include <QString>
#include <vector>

class Database;

// The demo data of a new database: three fund account sets whose charts of accounts look like a
// real fund's (a few hundred accounts, five levels, some switches already set and verified), the
// first of them (101) with the maker's edits of three accounts waiting for verification, the
// verification rule in force, and three operators on every set: "maker" (right 1), "checker"
// (rights 4 and 8) and "viewer" (no right). No password is built in: each is generated now and
// written, with the names, to a file that only its owner can read.

struct DemoOperator {
    QString name;
    int rights = 0;
    QString password;
};

struct DemoCredentials {
    QString filePath;
    std::vector<DemoOperator> operators;
};

// Fills a database that has no account set yet, in one transaction; raises ServiceError when it
// has one, or when the credentials file cannot be written (then nothing is filled).
DemoCredentials fillDemoDatabase(Database& db, const QString& credentialsPath,
                                 int iterations = DefaultPasswordIterations);
