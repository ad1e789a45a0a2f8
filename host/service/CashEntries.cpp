/*
 * Reads and writes the cash entries of an account set, which exist in an unverified and a verified
 * copy told apart by the verified column. Single entries are inserted, updated or deleted by set,
 * copy and code, while copyEntries brings one whole copy in line with the other.
 * settlePendingEditor has to run after such a change, because it decides by whether the copies
 * still differ. Nothing here opens a transaction, so the caller's must span the steps.
 */
#include "service/CashEntries.h"

#include "service/Database.h"

using namespace Qt::StringLiterals;

bool accountExists(Database& db, int fundId, const QString& code)
{
    // The selected constant is irrelevant: a valid value means that a row was found.
    return db.scalar(u"SELECT 1 FROM qe_account WHERE fund_id = ? AND code = ?"_s, {fundId, code}).isValid();
}

std::optional<int> entryType(Database& db, int fundId, bool verified, const QString& code)
{
    const QVariant type =
        db.scalar(u"SELECT jllx FROM qe_cash_entry WHERE fund_id = ? AND verified = ? AND code = ?"_s,
                  {fundId, int(verified), code});
    return type.isValid() ? std::optional<int>(type.toInt()) : std::nullopt;
}

void insertEntry(Database& db, int fundId, bool verified, const QString& code, int type, int modifierId)
{
    db.run(u"INSERT INTO qe_cash_entry (fund_id, verified, code, jllx, modifier_id, modified_at)"
           " VALUES (?, ?, ?, ?, ?, "_s +
               db.nowExpression() + u")"_s,
           {fundId, int(verified), code, type, modifierId});
}

void updateEntry(Database& db, int fundId, bool verified, const QString& code, int type, int modifierId)
{
    // Clearing the verifier matters because the earlier verification applied to the old type.
    db.run(u"UPDATE qe_cash_entry SET jllx = ?, modifier_id = ?, modified_at = "_s + db.nowExpression() +
               u", verifier_id = NULL, verified_at = NULL WHERE fund_id = ? AND verified = ? AND code = ?"_s,
           {type, modifierId, fundId, int(verified), code});
}

void deleteEntry(Database& db, int fundId, bool verified, const QString& code)
{
    db.run(u"DELETE FROM qe_cash_entry WHERE fund_id = ? AND verified = ? AND code = ?"_s,
           {fundId, int(verified), code});
}

bool copiesEqual(Database& db, int fundId)
{
    // Reads a stored counter instead of comparing entries. A set without a row also gives 0 and
    // counts as equal, so callers check the set first.
    return db.scalar(u"SELECT differing_accounts FROM qe_account_set WHERE id = ?"_s, {fundId}).toInt() == 0;
}

// Only the entries that differ are written, so the set stays locked for the size of the change,
// not of the copy; into the verified copy every entry is stamped with its verifier.
void copyEntries(Database& db, int fundId, bool intoVerified, int operatorId)
{
    // The source is the opposite copy, 1 - target: verifying copies 0 to 1, rejecting copies 1 to
    // 0. With codes A and B in the source and B and C in the target, DELETE drops C, UPDATE aligns
    // B and INSERT adds A.
    const int target = int(intoVerified);
    const QString verifier = intoVerified ? u"CAST(? AS INTEGER)"_s : u"verifier_id"_s;
    const QString verifiedAt = intoVerified ? db.nowExpression() : u"verified_at"_s;
    const QVariantList stamp = intoVerified ? QVariantList{operatorId} : QVariantList{};
    const QString wanted = u"SELECT fund_id, code, jllx, modifier_id, modified_at, "_s + verifier +
                           u" AS verifier_id, "_s + verifiedAt +
                           u" AS verified_at FROM qe_cash_entry WHERE fund_id = ? AND verified = ?"_s;
    // The stamp's placeholder stands in the select list, ahead of those in WHERE, so its value
    // goes first. Operator 3 verifying set 7 binds 3, 7, 0; a rejection binds just 7, 1.
    const QVariantList wantedValues = stamp + QVariantList{fundId, 1 - target};
    // clang-format off
    db.run(u"DELETE FROM qe_cash_entry WHERE fund_id = ? AND verified = ? AND code NOT IN"
           " (SELECT code FROM qe_cash_entry WHERE fund_id = ? AND verified = ?)"_s,
           {fundId, target, fundId, 1 - target});
    // IS DISTINCT FROM counts NULL against a value as a difference, where <> would yield NULL and
    // skip the row.
    db.run(u"UPDATE qe_cash_entry AS t SET jllx = s.jllx, modifier_id = s.modifier_id,"
           " modified_at = s.modified_at, verifier_id = s.verifier_id, verified_at = s.verified_at"
           " FROM ("_s + wanted + u") AS s WHERE t.fund_id = ? AND t.verified = ? AND t.code = s.code"
           " AND (t.jllx <> s.jllx OR t.modifier_id IS DISTINCT FROM s.modifier_id"
           " OR t.modified_at IS DISTINCT FROM s.modified_at OR t.verifier_id IS DISTINCT FROM s.verifier_id"
           " OR t.verified_at IS DISTINCT FROM s.verified_at)"_s,
           wantedValues + QVariantList{fundId, target});
    db.run(u"INSERT INTO qe_cash_entry"
           " (fund_id, verified, code, jllx, modifier_id, modified_at, verifier_id, verified_at)"
           " SELECT fund_id, "_s + QString::number(target) +
               u", code, jllx, modifier_id, modified_at, verifier_id, verified_at FROM ("_s + wanted +
           u") AS s WHERE s.code NOT IN (SELECT code FROM qe_cash_entry WHERE fund_id = ? AND verified = ?)"_s,
           wantedValues + QVariantList{fundId, target});
    // clang-format on
}

void settlePendingEditor(Database& db, int fundId, std::optional<int> editor)
{
    // Equal copies clear the editor even if one was passed in.
    if (copiesEqual(db, fundId)) {
        db.run(u"UPDATE qe_account_set SET pending_editor = NULL, pending_since = NULL WHERE id = ?"_s,
               {fundId});
    } else if (editor) {
        // The IS NULL condition keeps the first editor and the starting time through later edits.
        db.run(u"UPDATE qe_account_set SET pending_editor = ?, pending_since = "_s + db.nowExpression() +
                   u" WHERE id = ? AND pending_editor IS NULL"_s,
               {*editor, fundId});
    }
}
