/*
 * Prepares the database for a load and describes each session as a plan that can travel to another
 * process as JSON. setUpLoad() first generates the account sets, then in one write transaction
 * sets the verification parameter, creates the operators with their rights and records the
 * verified entries and the last audit id as the starting point for later checks. On a server
 * database the plans name the location without the owner's login.
 */
#include "LoadPlan.h"

#include "contract/VerificationParameter.h"
#include "service/AccountSets.h"
#include "service/Database.h"
#include "service/Operators.h"
#include "service/Rights.h"
#include "service/SyntheticChart.h"
#include "service/Transaction.h"

#include <QUrl>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// A desktop names no user; its operator's login makes the connection.
QString desktopTarget(const DatabaseLocation& owner)
{
    if (owner.backend == Backend::Sqlite)
        return owner.target;
    QUrl url(owner.target);
    url.setUserName(QString());
    url.setPassword(QString());
    return url.toString();
}

CopyEntries verifiedEntries(Database& db, int fundId)
{
    CopyEntries entries;
    QSqlQuery rows =
        db.run(u"SELECT code, jllx FROM qe_cash_entry WHERE fund_id = ? AND verified = 1"_s, {fundId});
    while (rows.next())
        entries[rows.value(0).toString()] = rows.value(1).toInt();
    return entries;
}

} // namespace

QJsonObject SessionPlan::toJson() const
{
    return {{u"database"_s, database}, {u"operator"_s, operatorName}, {u"password"_s, password},
            {u"fund"_s, fundId},       {u"checker"_s, checker},       {u"seconds"_s, seconds},
            {u"pauseMs"_s, pauseMs},   {u"seed"_s, qint64(seed)}};
}

// A missing or mistyped key gives an empty text, 0 or false and no error, so pauseMs becomes 0
// here and not its member default of 100.
SessionPlan SessionPlan::fromJson(const QJsonObject& json)
{
    return {json[u"database"_s].toString(), json[u"operator"_s].toString(),
            json[u"password"_s].toString(), json[u"fund"_s].toInt(),
            json[u"checker"_s].toBool(),    json[u"seconds"_s].toInt(),
            json[u"pauseMs"_s].toInt(),     unsigned(json[u"seed"_s].toInteger())};
}

LoadDatabase setUpLoad(const DatabaseLocation& owner, int sessions, int sessionsPerSet, int accounts,
                       int seconds, int pauseMs)
{
    Database db(owner);
    LoadDatabase load;
    // Rounds up so that a last, partly filled set is counted: 8 sessions at 5 per set give (8 + 4)
    // / 5 = 2.
    const int sets = (sessions + sessionsPerSet - 1) / sessionsPerSet;
    for (int fundId = 1; fundId <= sets; ++fundId)
        generateSyntheticAccountSet(db, fundId, accounts);
    std::random_device seeds;
    Transaction transaction(db, Transaction::Kind::Write);
    setSystemParameter(db, VerificationParameterFundId, VerificationParameterName, u"2"_s);
    for (int session = 0; session < sessions; ++session) {
        const int fundId = session / sessionsPerSet + 1;
        const int inSet = session % sessionsPerSet;
        // The last set takes what is left: with 8 sessions at 5 per set, set 2 has min(5, 8 - 5) =
        // 3. The halving below rounds down, so a set of 5 has makers at 0 to 2 and checkers at 3
        // and 4, and a set of one has a maker alone.
        const int setSize = std::min(sessionsPerSet, sessions - (fundId - 1) * sessionsPerSet);
        // Half the set's sessions make changes (the larger half), the others check them.
        const bool checker = inSet >= setSize - setSize / 2;
        SessionPlan plan{desktopTarget(owner),
                         u"load%1-%2"_s.arg(fundId).arg(inSet + 1),
                         generatePassword(),
                         fundId,
                         checker,
                         seconds,
                         pauseMs,
                         seeds()};
        addOperator(db, plan.operatorName, plan.password);
        grantRights(db, plan.operatorName, fundId,
                    checker ? Rights::Verify | Rights::Reject : Rights::Change);
        load.sessions.push_back(plan);
    }
    load.sets = sets;
    // Belongs to no single set, hence fund id 0; the loop below grants it rights on each set.
    load.finalChecker = {desktopTarget(owner), u"load-final"_s, generatePassword(), 0, true, 0, 0, 0};
    addOperator(db, load.finalChecker.operatorName, load.finalChecker.password);
    for (int fundId = 1; fundId <= sets; ++fundId) {
        grantRights(db, load.finalChecker.operatorName, fundId, Rights::Verify | Rights::Reject);
        load.entriesAtStart[fundId] = verifiedEntries(db, fundId);
    }
    // Read after the operators and rights are written, so audit rows up to this point do not count
    // as the sessions' work. COALESCE gives 0 for an empty table.
    load.auditBefore = db.scalar(u"SELECT COALESCE(MAX(id), 0) FROM qe_audit"_s).toLongLong();
    transaction.commit();
    return load;
}
