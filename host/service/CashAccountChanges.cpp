// Add, Del, Edt and Verify: the checks the screen makes, made again here inside the write
// transaction, so that no desktop gets past them and two desktops cannot both win a race. On
// PostgreSQL the server's functions make the same checks (sql/postgres_rules.sql).
#include "core/MessageExcerpt.h"
#include "service/AccountSets.h"
#include "service/CashEntries.h"
#include "service/Chart.h"
#include "service/Database.h"
#include "service/MethodCall.h"
#include "service/Operators.h"
#include "service/ParamText.h"
#include "service/Rights.h"
#include "service/ServiceError.h"
#include "service/Transaction.h"
#include "service/VerificationRule.h"

using namespace Qt::StringLiterals;

namespace {

// The change asked for, which decides both the word sent to the PostgreSQL server and the
// stale-entry test made here.
enum class EntryChange { Add, Delete, Change };

// These words are the first argument of qe_api.change_entry, so renaming one here breaks the call.
// Change leaves the switch and shares the final return, which gives every path a value.
QString serverChangeName(EntryChange change)
{
    switch (change) {
    case EntryChange::Add:
        return u"add"_s;
    case EntryChange::Delete:
        return u"delete"_s;
    case EntryChange::Change:
        break;
    }
    return u"change"_s;
}

// Runs one of the server's change functions, which answer their refusal's text (NULL when they
// accepted), and commits its work or its refusal's audit row.
void commitOnServer(Database& db, Transaction& transaction, const QString& sql, const QVariantList& values)
{
    const QVariant refusal = db.scalar(sql, values);
    transaction.commit();
    if (!refusal.isNull())
        throw RecordedRefusal(refusal.toString());
}

QString copyName(bool verified)
{
    return verified ? u"已复核表"_s : u"未复核表"_s;
}

int recordType(const ParamText& params, const QString& code)
{
    const QString text = params.required("jllx");
    if (text == u"1"_s)
        return 1;
    if (text == u"2"_s)
        return 2;
    // The screen sends an empty type for switch values it cannot make sense of: a stale or odd row.
    if (text.isEmpty())
        throw ParameterError(
            u"科目 %1 的记录类型（jllx）为空，应为 1（可用头寸）或 2（显示），请刷新后重试"_s.arg(
                messageExcerpt(code)));
    throw ParameterError(u"记录类型（jllx）“%1”应为 1（可用头寸）或 2（显示）"_s.arg(messageExcerpt(text)));
}

// The test passes when at least one bit of the mask is held, so a mask of several bits would mean
// "one of these", not "all of these".
void requireRight(int rights, int bit, const QString& what, int fundId)
{
    if ((rights & bit) == 0)
        throw ServiceError(u"您没有账套 %1 的%2权限"_s.arg(QString::number(fundId), what));
}

// Raises ServiceError when the operator may not edit this copy. The verification rule is read only
// for the verified copy; an edit of the unverified copy goes straight from the right to the
// pending editor.
void checkChangeAllowed(MethodCall& call, const AccountSetState& set, bool verified, int rights)
{
    requireRight(rights, Rights::Change, u"修改"_s, set.id);
    if (verified) {
        switch (readVerificationRule(call.db)) {
        case VerificationRule::Off:
            // Returns before the pending-editor test: with verification off, another operator's
            // pending edits do not block a direct edit of the verified copy.
            return;
        case VerificationRule::Full:
            throw ServiceError(u"复核已启用，已复核表不允许修改，请修改未复核表"_s);
        case VerificationRule::ReadOnly:
            throw ServiceError(u"已复核表不允许修改"_s);
        }
    }
    // One editor at a time: with operator 7 pending, operator 9 is refused, while 7 may go on. A
    // set without a pending editor is open to whoever holds the right.
    if (set.pendingEditor && *set.pendingEditor != call.operatorId)
        throw ServiceError(u"当前账套的未复核表已经有操作员 %1修改，尚未复核，您不能修改"_s.arg(
            operatorLabel(call.db, *set.pendingEditor)));
}

// The entry as the screen showed it must still be there; otherwise another desktop changed it first.
void applyChange(MethodCall& call, EntryChange change, int fundId, bool verified, const QString& code,
                 int type)
{
    // Read inside the write transaction, so the type compared below is the one the statement then
    // acts on.
    const std::optional<int> current = entryType(call.db, fundId, verified, code);
    const QString stale = u"科目 %1 在%2中的条目已被修改，请刷新后重试"_s.arg(code, copyName(verified));
    switch (change) {
    case EntryChange::Add:
        if (current)
            throw ServiceError(stale);
        insertEntry(call.db, fundId, verified, code, type, call.operatorId);
        break;
    case EntryChange::Delete:
        // An empty optional equals no number, so this one test catches both an entry already gone
        // and one whose type is no longer what the screen showed.
        if (current != type)
            throw ServiceError(stale);
        deleteEntry(call.db, fundId, verified, code);
        break;
    case EntryChange::Change:
        // Here the type is the new one, so the entry must exist with the other type. A request for
        // 2 succeeds on a stored 1; on a stored 2 the switch has already been made, and with no
        // entry the UPDATE would silently match nothing.
        if (!current || *current == type)
            throw ServiceError(stale);
        updateEntry(call.db, fundId, verified, code, type, call.operatorId);
        break;
    }
}

void changeEntry(MethodCall& call, EntryChange change)
{
    const int fundId = call.params.fundId();
    call.audit.fundId = fundId;
    const QString code = call.params.required("code");
    call.audit.code = code;
    const int type = recordType(call.params, code);
    const bool verified = call.params.verifiedFlag();

    Transaction transaction(call.db, Transaction::Kind::Write);
    if (call.db.backend() == Backend::Postgres) {
        // The server makes the checks below itself and writes the audit row, also of a refusal.
        commitOnServer(call.db, transaction, u"SELECT qe_api.change_entry(?, ?, ?, ?, ?)"_s,
                       {serverChangeName(change), fundId, code, type, verified});
        return;
    }
    if (const QString problem = accountCodeProblem(code); !problem.isEmpty())
        throw ServiceError(problem);
    const AccountSetState set = loadAccountSet(call.db, fundId, true);
    const int rights = requireAccess(call.db, call.operatorId, fundId);
    checkChangeAllowed(call, set, verified, rights);
    if (!accountExists(call.db, fundId, code))
        throw ServiceError(u"账套 %1 中没有科目 %2"_s.arg(QString::number(fundId), code));
    applyChange(call, change, fundId, verified, code, type);
    settlePendingEditor(call.db, fundId, verified ? std::nullopt : std::optional<int>(call.operatorId));

    call.audit.outcome = AuditOutcome::Accepted;
    call.audit.detail = u"%1 记录类型 %2"_s.arg(copyName(verified), QString::number(type));
    writeAudit(call.db, call.audit);
    transaction.commit();
}

// Whether the verification call has anything to do; raises ServiceError when it is refused.
bool checkVerificationAllowed(MethodCall& call, const AccountSetState& set, bool verify, int rights)
{
    const bool differ = !copiesEqual(call.db, set.id);
    switch (readVerificationRule(call.db)) {
    case VerificationRule::ReadOnly:
        throw ServiceError(verify ? u"当前系统参数不允许复核"_s : u"当前系统参数不允许拒绝复核"_s);
    case VerificationRule::Off:
        // Without verification only the re-synchronisation after a direct edit of the verified copy remains.
        if (verify)
            throw ServiceError(u"未启用复核，无需复核"_s);
        // Either right is enough here, unlike under full verification, where rejecting needs the
        // Reject right itself.
        if ((rights & (Rights::Change | Rights::Reject)) == 0)
            throw ServiceError(u"您没有账套 %1 的修改权限"_s.arg(set.id));
        // Equal copies are no error in this mode: false tells the caller to accept the call
        // without copying.
        return differ;
    case VerificationRule::Full:
        break;
    }
    requireRight(rights, verify ? Rights::Verify : Rights::Reject, verify ? u"复核"_s : u"拒绝复核"_s,
                 set.id);
    // Under full verification equal copies are refused, because there is nothing to decide on.
    if (!differ)
        throw ServiceError(u"未复核表与已复核表相同，没有需要%1的修改"_s.arg(verify ? u"复核"_s : u"拒绝"_s));
    // The second pair of eyes: whoever made the pending edits may neither verify nor reject them.
    // Without a pending editor the comparison is false and the call goes on.
    if (set.pendingEditor == call.operatorId)
        throw ServiceError(verify ? u"不允许修改人复核自己修改的未复核表"_s
                                  : u"不允许修改人拒绝复核自己修改的未复核表"_s);
    return true;
}

} // namespace

void addCashEntry(MethodCall& call)
{
    changeEntry(call, EntryChange::Add);
}

void deleteCashEntry(MethodCall& call)
{
    changeEntry(call, EntryChange::Delete);
}

void changeCashEntry(MethodCall& call)
{
    changeEntry(call, EntryChange::Change);
}

void verifyOrReject(MethodCall& call)
{
    const int fundId = call.params.fundId();
    call.audit.fundId = fundId;
    const bool verify = call.params.verifiedFlag();

    Transaction transaction(call.db, Transaction::Kind::Write);
    if (call.db.backend() == Backend::Postgres) {
        commitOnServer(call.db, transaction, u"SELECT qe_api.verify(?, ?)"_s, {fundId, verify});
        return;
    }
    const AccountSetState set = loadAccountSet(call.db, fundId, true);
    const int rights = requireAccess(call.db, call.operatorId, fundId);
    const bool work = checkVerificationAllowed(call, set, verify, rights);
    if (work) {
        copyEntries(call.db, fundId, verify, call.operatorId);
        settlePendingEditor(call.db, fundId, std::nullopt);
    }

    call.audit.outcome = AuditOutcome::Accepted;
    call.audit.detail = !work    ? u"两表相同，无需同步"_s
                        : verify ? u"复核：未复核表成为已复核表"_s
                                 : u"拒绝复核：未复核表恢复为已复核表"_s;
    writeAudit(call.db, call.audit);
    transaction.commit();
}
