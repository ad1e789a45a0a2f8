#pragma once

#include "service/DatabaseLocation.h"

#include <QJsonObject>
#include <QString>
#include <map>
#include <vector>

// What one desktop session does: its operator and password, its account set, whether it checks
// (verifies or rejects) or makes changes, for how long and with which pause between actions.
struct SessionPlan {
    QString database; // the location the desktop names: the owner's URL without its user
    QString operatorName;
    QString password;
    int fundId = 0;
    bool checker = false;
    int seconds = 0;
    int pauseMs = 100;
    unsigned seed = 0;

    QJsonObject toJson() const;
    static SessionPlan fromJson(const QJsonObject& json);
};

// An account's entry in a copy: 1 available position (and shown), 2 shown only.
using CopyEntries = std::map<QString, int>;

// The database a load runs on, made by the tables' owner: `sets` account sets (ids from 1) of
// `accounts` accounts each, an operator of its own per session (makers first, then checkers, in
// each set) and a checker of every set for the end, verification in force. Raises ServiceError.
struct LoadDatabase {
    std::vector<SessionPlan> sessions;
    SessionPlan finalChecker; // verifies every set at the end; in no session
    int sets = 0;
    std::map<int, CopyEntries> entriesAtStart; // both copies are equal then
    qint64 auditBefore = 0;                    // the last audit row before the sessions start
};
LoadDatabase setUpLoad(const DatabaseLocation& owner, int sessions, int sessionsPerSet, int accounts,
                       int seconds, int pauseMs);
