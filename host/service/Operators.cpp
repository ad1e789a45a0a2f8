/*
 * Keeps operators and their rights in the tables qe_operator and qe_grant. The writers first
 * resolve or allocate the operator's id, then change rows by that id. Where a password goes
 * depends on the backend: SQLite gets a hash in the operator's row, PostgreSQL a role of the
 * server plus the has_password flag, so row and role must change in the same transaction to agree.
 */
#include "service/Operators.h"

#include "core/MessageExcerpt.h"
#include "service/Database.h"
#include "service/OperatorRoles.h"
#include "service/Rights.h"
#include "service/ServiceError.h"
#include "service/TextLimits.h"

using namespace Qt::StringLiterals;

namespace {

int requireOperatorId(Database& db, const QString& name)
{
    const QVariant id = db.scalar(u"SELECT id FROM qe_operator WHERE name = ?"_s, {name});
    if (!id.isValid())
        throw ServiceError(u"操作员 %1 不存在"_s.arg(messageExcerpt(name)));
    return id.toInt();
}

} // namespace

int addOperator(Database& db, const QString& name, const std::optional<QString>& password, int iterations)
{
    // The length counts UTF-16 units. A name such as " maker" is refused rather than trimmed,
    // since later lookups compare the name exactly.
    if (name.trimmed().isEmpty() || name != name.trimmed() || name.size() > MaxCodeLength)
        throw ServiceError(u"操作员名称不能为空，首尾不能有空格，至多 %1 个字符"_s.arg(MaxCodeLength));
    if (db.scalar(u"SELECT 1 FROM qe_operator WHERE name = ?"_s, {name}).isValid())
        throw ServiceError(u"操作员 %1 已存在"_s.arg(name));
    // Ids 1, 2 and 5 give 6, so gaps are not filled; an empty table gives 1.
    const int id = db.scalar(u"SELECT COALESCE(MAX(id), 0) + 1 FROM qe_operator"_s).toInt();
    if (db.backend() == Backend::Postgres) {
        db.run(u"INSERT INTO qe_operator (id, name, has_password) VALUES (?, ?, ?)"_s,
               {id, name, password.has_value()});
        createOperatorRole(db, name, password);
        return id;
    }
    // The typed null variant is bound as SQL NULL, which operatorsWithoutPassword and
    // authenticateOperator both read as "no password set".
    const QVariant hash =
        password ? QVariant(hashPassword(*password, iterations)) : QVariant(QMetaType::fromType<QString>());
    db.run(u"INSERT INTO qe_operator (id, name, password_hash) VALUES (?, ?, ?)"_s, {id, name, hash});
    return id;
}

void setOperatorPassword(Database& db, const QString& name, const QString& password, int iterations)
{
    if (password.isEmpty())
        throw ServiceError(u"密码不能为空"_s);
    const int id = requireOperatorId(db, name);
    if (db.backend() == Backend::Postgres) {
        setOperatorRolePassword(db, name, password);
        db.run(u"UPDATE qe_operator SET has_password = TRUE WHERE id = ?"_s, {id});
        return;
    }
    db.run(u"UPDATE qe_operator SET password_hash = ? WHERE id = ?"_s,
           {hashPassword(password, iterations), id});
}

QStringList operatorsWithoutPassword(Database& db)
{
    QSqlQuery query = db.run(db.backend() == Backend::Postgres
                                 ? u"SELECT name FROM qe_operator WHERE NOT has_password ORDER BY id"_s
                                 : u"SELECT name FROM qe_operator WHERE password_hash IS NULL ORDER BY id"_s);
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

void grantRights(Database& db, const QString& operatorName, int fundId, int rights)
{
    // Rights::All is 13, so 5 passes and 2 or 16 is refused; 0 passes too and stores a row without
    // rights.
    if ((rights & ~Rights::All) != 0)
        throw ServiceError(u"权限 %1 无效：只能由 1（修改）、4（复核）、8（拒绝复核）组合"_s.arg(rights));
    const int id = requireOperatorId(db, operatorName);
    if (!db.scalar(u"SELECT 1 FROM qe_account_set WHERE id = ?"_s, {fundId}).isValid())
        throw ServiceError(u"账套 %1 不存在"_s.arg(fundId));
    // Delete and insert together replace the grant. Between them the operator has no row for the
    // set, so both belong in one transaction.
    db.run(u"DELETE FROM qe_grant WHERE operator_id = ? AND fund_id = ?"_s, {id, fundId});
    db.run(u"INSERT INTO qe_grant (operator_id, fund_id, rights) VALUES (?, ?, ?)"_s, {id, fundId, rights});
}

std::optional<int> authenticateOperator(Database& db, const QString& name, const QString& password)
{
    QSqlQuery query = db.run(u"SELECT id, password_hash FROM qe_operator WHERE name = ?"_s, {name});
    // An unknown name and an operator without a password give the same result as a wrong password
    // below.
    if (!query.next() || query.isNull(1))
        return std::nullopt;
    if (!verifyPassword(password, query.value(1).toString()))
        return std::nullopt;
    return query.value(0).toInt();
}

QString operatorName(Database& db, int operatorId)
{
    // With no matching row the variant is invalid and turns into an empty string, which
    // operatorLabel relies on.
    return db.scalar(u"SELECT name FROM qe_operator WHERE id = ?"_s, {operatorId}).toString();
}

QString operatorLabel(Database& db, int operatorId)
{
    const QString name = operatorName(db, operatorId);
    // The two-argument arg() fills both places in one pass, so a "%2" within the name stays as it
    // is.
    return name.isEmpty() ? QString::number(operatorId)
                          : u"%1（%2）"_s.arg(name, QString::number(operatorId));
}
