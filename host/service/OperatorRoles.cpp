#include "service/OperatorRoles.h"

#include "service/Database.h"
#include "service/ServerConnection.h"
#include "service/ServerRules.h"
#include "service/ServiceError.h"

#include <QSqlDriver>
#include <libpq-fe.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype MaxRoleNameBytes = 63; // longer names the server would cut short

// Role names cannot be bound as statement parameters, so they are quoted into the SQL: a"b becomes
// "a""b". Without the doubling, a quote in the name would end the identifier early.
QString quotedIdentifier(const QString& name)
{
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

QString roleOf(Database& db, const QString& operatorName)
{
    const QString role = operatorRoleName(db.databaseName(), operatorName);
    // The limit counts UTF-8 bytes, not characters: twenty Chinese characters take 60, leaving
    // three for the @ and the database name. A name cut short by the server could collide with
    // another operator's.
    if (role.toUtf8().size() > MaxRoleNameBytes)
        throw ServiceError(u"数据库登录名 %1 超过 %2 字节，请换用较短的操作员名称"_s.arg(
            role, QString::number(MaxRoleNameBytes)));
    return role;
}

PGconn* nativeConnection(Database& db)
{
    const QVariant handle = db.connection().driver()->handle();
    // The driver's handle names the struct behind libpq's PGconn typedef.
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0)
        throw ServiceError(u"数据库连接不是 PostgreSQL 连接"_s);
    return *static_cast<PGconn* const*>(handle.constData());
}

// The PASSWORD clause of CREATE or ALTER ROLE: the server's SCRAM verifier of the password, made
// by libpq on this side.
QString passwordClause(Database& db, const QString& role, const std::optional<QString>& password)
{
    if (!password)
        return u"PASSWORD NULL"_s;
    PGconn* connection = nativeConnection(db);
    // libpq allocates the verifier, so PQfreemem must release it. With the algorithm named, libpq
    // does not have to ask the server for its setting.
    const std::unique_ptr<char, decltype(&PQfreemem)> verifier(
        PQencryptPasswordConn(connection, password->toUtf8().constData(), role.toUtf8().constData(),
                              "scram-sha-256"),
        &PQfreemem);
    if (!verifier)
        throw ServiceError(
            u"无法生成密码校验值：%1"_s.arg(QString::fromUtf8(PQerrorMessage(connection)).trimmed()));
    return u"PASSWORD '"_s + QString::fromUtf8(verifier.get()).replace(u'\'', u"''"_s) + u'\'';
}

} // namespace

QString operatorRoleName(const QString& databaseName, const QString& operatorName)
{
    return operatorName + u'@' + databaseName;
}

void createOperatorRole(Database& db, const QString& operatorName, const std::optional<QString>& password)
{
    const QString role = roleOf(db, operatorName);
    // Roles belong to the whole server, so this can find one even when the database's own operator
    // table has no such name.
    if (db.scalar(u"SELECT 1 FROM pg_roles WHERE rolname = ?"_s, {role}).isValid())
        throw ServiceError(u"数据库登录 %1 已存在"_s.arg(role));
    // Both texts go in through one arg call; chained calls would also replace a %2 that happens to
    // be part of the role name.
    db.run(u"CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT %2"_s.arg(
        quotedIdentifier(role), passwordClause(db, role, password)));
    grantOperatorFunctions(db, operatorName);
}

void setOperatorRolePassword(Database& db, const QString& operatorName, const QString& password)
{
    const QString role = roleOf(db, operatorName);
    db.run(u"ALTER ROLE %1 %2"_s.arg(quotedIdentifier(role), passwordClause(db, role, password)));
}

void grantOperatorFunctions(Database& db, const QString& operatorName)
{
    const QString role = quotedIdentifier(roleOf(db, operatorName));
    db.run(u"GRANT USAGE ON SCHEMA qe_api TO "_s + role);
    // This covers the functions that exist at this moment. Functions created later need the grant
    // again.
    db.run(u"GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA qe_api TO "_s + role);
}

std::optional<int> logInToServer(Database& db, const QString& operatorName, const QString& password)
{
    if (operatorName.isEmpty())
        return std::nullopt;
    try {
        db.connectAs(operatorRoleName(db.databaseName(), operatorName), password);
    } catch (const CredentialsRefused&) {
        return std::nullopt;
    }
    int version = 0;
    int operatorId = 0;
    try {
        QSqlQuery session = db.run(u"SELECT operator_id, rules_version FROM qe_api.login()"_s);
        if (!session.next())
            return std::nullopt;
        operatorId = session.value(0).toInt();
        version = session.value(1).toInt();
    } catch (const RefusedByServer&) {
        return std::nullopt; // a role of this server, but no operator of this database
    } catch (const ServiceError& error) {
        throw ServiceError(u"数据库 %1 尚未准备好供操作员登录，请管理员运行 qe-admin init：%2"_s.arg(
            db.location().displayName(), error.message()));
    }
    if (version != ServerRulesVersion)
        throw ServiceError(
            u"数据库 %1 的规则版本 %2 与本程序的版本 %3 不符，请管理员运行 qe-admin init"_s.arg(
                db.location().displayName(), QString::number(version), QString::number(ServerRulesVersion)));
    return operatorId;
}
