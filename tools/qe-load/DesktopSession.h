#pragma once

#include "LoadPlan.h"

#include <QIODevice>
#include <QJsonObject>
#include <QString>
#include <QTextStream>
#include <map>
#include <vector>

// What one session measured: per business method the latency of every call in microseconds and
// its refusals by text; the calls the service accepted and refused of those it audits.
struct SessionReport {
    std::map<QString, std::vector<qint64>> latencies;
    std::map<QString, std::map<QString, int>> refusals; // method -> text -> count
    int acceptedAudited = 0;
    int refusedAudited = 0;
    QString failure; // why the session could not run at all

    QJsonObject toJson() const;
    static SessionReport fromJson(const QJsonObject& json);
};

// One desktop, as a process of its own: logs in as the plan's operator, says "ready" on `out`,
// waits for a line on `in`, then runs the operators' cycle for the plan's time, as the screen
// makes its calls. A maker refreshes (both lists, whether the copies differ, who holds the set),
// then clicks switches of random accounts: asks who holds the set, sends Add, Del or Edt as the
// screen's decision tables give them, reloads the unverified copy and asks again. A checker
// refreshes and, while another operator's edits wait, verifies (or, one time in three, rejects)
// and reloads both copies. Each action is followed by the plan's pause.
SessionReport runDesktopSession(const SessionPlan& plan, QIODevice& in, QTextStream& out);
