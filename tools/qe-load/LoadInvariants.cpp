/*
 * Brings a finished load to rest and judges it by three invariants. A last checker first verifies
 * the sets whose copies still differ. Then, for each set, the accepted audit records are replayed
 * from the entries at the start, and the outcome is compared with what the database stores. The
 * verifications must come before the audit is read and be added to the sessions' count, because
 * the replay and the totals include them. Sets are numbered from 1 to load.sets.
 */
#include "LoadInvariants.h"

#include "BusinessCalls.h"
#include "service/Database.h"
#include "service/SqlBusinessService.h"
#include "service/Transaction.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// One set as its audit trail says it went: both copies and who holds the unverified one.
struct ReplayedSet {
    CopyEntries verified;
    CopyEntries unverified;
    // Empty while nobody holds the unverified copy.
    std::optional<int> editor;
    QStringList conflicts;
    int accepted = 0;
};

// Applies an accepted change "未复核表 记录类型 T" (or of the verified copy) by the operator.
void applyChange(ReplayedSet& set, const QString& method, const QString& code, const QString& detail,
                 int operatorId, qint64 row)
{
    // The start of the detail text tells which copy was changed, and its last word is the record
    // type: "未复核表 记录类型 2" stores 2 under the code.
    const bool verifiedCopy = detail.startsWith(u"已复核表"_s);
    CopyEntries& copy = verifiedCopy ? set.verified : set.unverified;
    if (method.endsWith(u"_Del"_s))
        copy.erase(code);
    else
        copy[code] = detail.section(u' ', -1).toInt();
    if (verifiedCopy)
        return;
    // Compared with the holder from before this change. A conflict is noted, and the first holder
    // stays while the copies differ.
    if (set.editor && *set.editor != operatorId)
        set.conflicts.append(u"审计记录 %1：操作员 %2 修改了操作员 %3 持有的未复核表"_s.arg(row)
                                 .arg(operatorId)
                                 .arg(*set.editor));
    // Undoing one's own edits frees the set: an Add followed by a Del of the same code makes the
    // copies equal again. This must come after the change has been applied.
    if (set.verified == set.unverified)
        set.editor.reset();
    else if (!set.editor)
        set.editor = operatorId;
}

// The two prefixes cannot be confused, since a rejection also contains 复核 but does not start with
// it.
void applyVerification(ReplayedSet& set, const QString& detail)
{
    if (detail.startsWith(u"复核"_s))
        set.verified = set.unverified;
    else if (detail.startsWith(u"拒绝复核"_s))
        set.unverified = set.verified;
    set.editor.reset();
}

// Assumes that both copies equalled atStart and nobody held the set when the load began. Records
// up to the id `after` belong to earlier work. The order by id matters, because each step builds
// on the state left by the one before.
ReplayedSet replay(Database& db, int fundId, const CopyEntries& atStart, qint64 after)
{
    ReplayedSet set{atStart, atStart, std::nullopt, {}, 0};
    QSqlQuery rows = db.run(u"SELECT id, method, operator_id, code, detail FROM qe_audit"
                            " WHERE fund_id = ? AND id > ? AND outcome = 'accepted' ORDER BY id"_s,
                            {fundId, after});
    while (rows.next()) {
        ++set.accepted;
        const QString method = rows.value(1).toString();
        if (method.endsWith(u"_Verify"_s))
            applyVerification(set, rows.value(4).toString());
        else
            applyChange(set, method, rows.value(3).toString(), rows.value(4).toString(),
                        rows.value(2).toInt(), rows.value(0).toLongLong());
    }
    return set;
}

CopyEntries storedCopy(Database& db, int fundId, bool verified)
{
    CopyEntries entries;
    QSqlQuery rows = db.run(u"SELECT code, jllx FROM qe_cash_entry WHERE fund_id = ? AND verified = ?"_s,
                            {fundId, verified ? 1 : 0});
    while (rows.next())
        entries[rows.value(0).toString()] = rows.value(1).toInt();
    return entries;
}

std::optional<int> storedEditor(Database& db, int fundId)
{
    const QVariant editor = db.scalar(u"SELECT pending_editor FROM qe_account_set WHERE id = ?"_s, {fundId});
    return editor.isNull() ? std::nullopt : std::optional<int>(editor.toInt());
}

// Verifies the set when its copies differ; the number of accepted verifications (0 or 1), or the
// refusal's text.
int verifyAtTheEnd(SqlBusinessService& checker, int fundId, QStringList& failures)
{
    Variant result;
    QString errorText;
    const QString fund = QString::number(fundId);
    if (checker.call(loadcalls::IsNoSame, loadcalls::fundParams(fund), result, errorText) < 0) {
        failures.append(u"账套 %1：%2"_s.arg(fund, errorText));
        return 0;
    }
    // Equal copies need no verification; 0 is returned without a failure, so the total counts just
    // the calls that were made and accepted.
    if (loadcalls::firstValue(result.toString(), u"CC"_s) != u"1"_s)
        return 0;
    if (checker.call(loadcalls::Verify, loadcalls::verifyParams(fund, true), result, errorText) < 0) {
        failures.append(u"账套 %1：%2"_s.arg(fund, errorText));
        return 0;
    }
    return 1;
}

QString countText(int fromSessions, int inAudit)
{
    return u"会话 %1，审计记录 %2"_s.arg(fromSessions).arg(inAudit);
}

} // namespace

std::vector<InvariantCheck> checkLoadInvariants(const LoadDatabase& load, const DatabaseLocation& owner,
                                                int acceptedBySessions, int refusedBySessions)
{
    SqlBusinessService checker(
        std::make_unique<Database>(DatabaseLocation::fromText(load.finalChecker.database)));
    QString errorText;
    QStringList verifyFailures;
    int finalVerifications = 0;
    // A failed login spoils the third invariant alone; the replay and the counts are still
    // checked.
    if (!checker.login(load.finalChecker.operatorName, load.finalChecker.password, errorText))
        verifyFailures.append(errorText);
    else
        for (int fundId = 1; fundId <= load.sets; ++fundId)
            finalVerifications += verifyAtTheEnd(checker, fundId, verifyFailures);

    Database db(owner);
    // One snapshot for all sets, so that audit records, entries and holders are read as of the
    // same moment. Otherwise a commit between two queries could look like a mismatch.
    Transaction transaction(db, Transaction::Kind::Snapshot);
    QStringList conflicts;
    QStringList mismatches;
    QStringList unequal;
    int acceptedInAudit = 0;
    for (int fundId = 1; fundId <= load.sets; ++fundId) {
        const ReplayedSet set = replay(db, fundId, load.entriesAtStart.at(fundId), load.auditBefore);
        acceptedInAudit += set.accepted;
        conflicts += set.conflicts;
        const CopyEntries verified = storedCopy(db, fundId, true);
        const CopyEntries unverified = storedCopy(db, fundId, false);
        if (set.verified != verified || set.unverified != unverified ||
            set.editor != storedEditor(db, fundId))
            mismatches.append(u"账套 %1 的审计记录与所存条目不符"_s.arg(fundId));
        // A holder left on equal copies counts as a failure too.
        if (verified != unverified || storedEditor(db, fundId))
            unequal.append(u"账套 %1 的两表在最后复核后仍不相同"_s.arg(fundId));
    }
    // Refusals are counted over the whole trail since the start, not per set.
    const int refusedInAudit =
        db.scalar(u"SELECT COUNT(*) FROM qe_audit WHERE id > ? AND outcome = 'refused'"_s, {load.auditBefore})
            .toInt();
    transaction.commit();

    // With 500 changes accepted in the sessions and 2 sets verified here, the audit must hold 502
    // accepted records.
    const int accepted = acceptedBySessions + finalVerifications;
    const bool counted = accepted == acceptedInAudit && refusedBySessions == refusedInAudit;
    // The second check gives its counts even when it holds; the other two have an empty detail
    // then.
    return {
        {u"每个账套任何时候至多一个待复核的修改人"_s, conflicts.isEmpty(), conflicts.join(u"；"_s)},
        {u"接受的修改 = 审计记录 = 所存条目"_s, counted && mismatches.isEmpty(),
         u"接受：%1；拒绝：%2%3"_s.arg(
             countText(accepted, acceptedInAudit), countText(refusedBySessions, refusedInAudit),
             mismatches.isEmpty() ? QString() : u"；"_s + mismatches.join(u"；"_s))},
        {u"最后复核后每个账套的两表相同"_s, verifyFailures.isEmpty() && unequal.isEmpty(),
         (verifyFailures + unequal).join(u"；"_s)},
    };
}
