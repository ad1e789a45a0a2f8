/*
 * Creates account sets and reads their state, the operators' rights and the system parameters.
 * Each function runs its statements on the caller's database object and leaves committing to the
 * caller. A refused request throws ServiceError, so callers need no result check.
 */
#include "service/AccountSets.h"

#include "core/TextUtils.h"
#include "service/Database.h"
#include "service/ServiceError.h"
#include "service/TextLimits.h"

using namespace Qt::StringLiterals;

void addAccountSet(Database& db, int id, const QString& code, const QString& name)
{
    if (id <= 0 || code.trimmed().isEmpty() || name.trimmed().isEmpty() || code.size() > MaxCodeLength ||
        name.size() > MaxNameLength)
        throw ServiceError(
            u"账套编号应为正整数，账套代码（至多 %1 个字符）和名称（至多 %2 个字符）不能为空"_s.arg(
                QString::number(MaxCodeLength), QString::number(MaxNameLength)));
    // Looks for the id and the code together, so that either clash gives a readable refusal before
    // the insert is tried.
    if (db.scalar(u"SELECT 1 FROM qe_account_set WHERE id = ? OR code = ?"_s, {id, code}).isValid())
        throw ServiceError(u"账套 %1 或账套代码 %2 已存在"_s.arg(QString::number(id), code));
    db.run(u"INSERT INTO qe_account_set (id, code, name) VALUES (?, ?, ?)"_s, {id, code, name});
}

AccountSetState loadAccountSet(Database& db, int fundId, bool forChange)
{
    // The lock clause is added only for callers about to change the set; plain readers do not wait
    // for one another.
    QSqlQuery query = db.run(u"SELECT pending_editor FROM qe_account_set WHERE id = ?"_s +
                                 (forChange ? db.rowLockClause() : QString()),
                             {fundId});
    if (!query.next())
        throw ServiceError(u"账套 %1 不存在"_s.arg(fundId));
    AccountSetState state{fundId, std::nullopt};
    // A NULL editor must stay empty, because toInt would turn it into operator 0.
    if (!query.isNull(0))
        state.pendingEditor = query.value(0).toInt();
    return state;
}

int requireAccess(Database& db, int operatorId, int fundId)
{
    const QVariant rights = db.scalar(u"SELECT rights FROM qe_grant WHERE operator_id = ? AND fund_id = ?"_s,
                                      {operatorId, fundId});
    // Only a missing grant row is refused. A row with rights 0 passes and returns 0, so callers
    // must still test the bit they need.
    if (!rights.isValid())
        throw ServiceError(u"您没有账套 %1 的权限"_s.arg(fundId));
    return rights.toInt();
}

std::optional<QString> systemParameter(Database& db, int fundId, const QString& name)
{
    // Looks at exactly this set; a parameter missing here is not sought under set 0.
    const QVariant value = db.scalar(u"SELECT value FROM qe_sys_param WHERE fund_id = ? AND name = ?"_s,
                                     {fundId, upperAscii(name)});
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void setSystemParameter(Database& db, int fundId, const QString& name, const QString& value)
{
    if (name.trimmed().isEmpty() || value.size() > MaxNameLength)
        throw ServiceError(u"系统参数名不能为空，参数值至多 %1 个字符"_s.arg(MaxNameLength));
    const QString key = upperAscii(name);
    // Deleting first makes the insert work for new and existing names alike. Both belong in one
    // transaction, or a failure between them would lose the old value.
    db.run(u"DELETE FROM qe_sys_param WHERE fund_id = ? AND name = ?"_s, {fundId, key});
    db.run(u"INSERT INTO qe_sys_param (fund_id, name, value) VALUES (?, ?, ?)"_s, {fundId, key, value});
}
