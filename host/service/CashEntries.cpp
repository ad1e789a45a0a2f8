/*
 * Runs the SQL behind the entry checks and changes, with each entry addressed by set, copy (0
 * unverified, 1 verified) and account code. These functions check neither rights nor staleness, so
 * the caller does that first. None of the writing functions touches the pending editor;
 * settlePendingEditor is a separate last step.
 */
#include "service/CashEntries.h"

#include "service/Database.h"

using namespace Qt::StringLiterals;

bool accountExists(Database& db, int fundId, const QString& code)
{
    return db.scalar(u"SELECT 1 FROM qe_account WHERE fund_id = ? AND code = ?"_s, {fundId, code}).isValid();
}

// An empty optional means no entry, which callers must be able to tell from a type.
std::optional<int> entryType(Database& db, int fundId, bool verified, const QString& code)
{
    const QVariant type =
        db.scalar(u"SELECT jllx FROM qe_cash_entry WHERE fund_id = ? AND verified = ? AND code = ?"_s,
                  {fundId, int(verified), code});
    return type.isValid() ? std::optional<int>(type.toInt()) : std::nullopt;
}

void insertEntry(Database& db, int fundId, bool verified, const QString& code, int type, int modifierId)
{
    // The time is SQL text joined into the statement, not a bound value, so that the database
    // evaluates it.
    db.run(u"INSERT INTO qe_cash_entry (fund_id, verified, code, jllx, modifier_id, modified_at)"
           " VALUES (?, ?, ?, ?, ?, "_s +
               db.nowExpression() + u")"_s,
           {fundId, int(verified), code, type, modifierId});
}

// Clears the verifier and the verification time, because they applied to the type being replaced.
void updateEntry(Database& db, int fundId, bool verified, const QString& code, int type, int modifierId)
{
    db.run(u"UPDATE qe_cash_entry SET jllx = ?, modifier_id = ?, modified_at = "_s + db.nowExpression() +
               u", verifier_id = NULL, verified_at = NULL WHERE fund_id = ? AND verified = ? AND code = ?"_s,
           {type, modifierId, fundId, int(verified), code});
}

// Matching no row raises nothing here, so a caller that cares looks with entryType beforehand.
void deleteEntry(Database& db, int fundId, bool verified, const QString& code)
{
    db.run(u"DELETE FROM qe_cash_entry WHERE fund_id = ? AND verified = ? AND code = ?"_s,
           {fundId, int(verified), code});
}

bool copiesEqual(Database& db, int fundId)
{
    return db.scalar(u"SELECT differing_accounts FROM qe_account_set WHERE id = ?"_s, {fundId}).toInt() == 0;
}

void copyEntries(Database& db, int fundId, bool intoVerified, int operatorId)
{
    const int target = int(intoVerified);
    // Emptying the target first also removes entries the source lacks, and keeps the insert from
    // adding a second entry for an account.
    db.run(u"DELETE FROM qe_cash_entry WHERE fund_id = ? AND verified = ?"_s, {fundId, target});
    // clang-format off
    if (intoVerified) {
        // The first placeholder is the verifier, the second the set.
        db.run(u"INSERT INTO qe_cash_entry"
               " (fund_id, verified, code, jllx, modifier_id, modified_at, verifier_id, verified_at)"
               " SELECT fund_id, 1, code, jllx, modifier_id, modified_at, ?, "_s + db.nowExpression() +
               u" FROM qe_cash_entry WHERE fund_id = ? AND verified = 0"_s,
               {operatorId, fundId});
    } else {
        // The old verifier comes back with each entry, so operatorId is not used in this
        // direction.
        db.run(u"INSERT INTO qe_cash_entry"
               " (fund_id, verified, code, jllx, modifier_id, modified_at, verifier_id, verified_at)"
               " SELECT fund_id, 0, code, jllx, modifier_id, modified_at, verifier_id, verified_at"
               " FROM qe_cash_entry WHERE fund_id = ? AND verified = 1"_s,
               {fundId});
    }
    // clang-format on
}

void settlePendingEditor(Database& db, int fundId, std::optional<int> editor)
{
    if (copiesEqual(db, fundId)) {
        db.run(u"UPDATE qe_account_set SET pending_editor = NULL, pending_since = NULL WHERE id = ?"_s,
               {fundId});
    } else if (editor) {
        // The NULL condition keeps the first editor and the original time: with 7 recorded, a call
        // for 9 changes nothing.
        db.run(u"UPDATE qe_account_set SET pending_editor = ?, pending_since = "_s + db.nowExpression() +
                   u" WHERE id = ? AND pending_editor IS NULL"_s,
               {*editor, fundId});
    }
}
