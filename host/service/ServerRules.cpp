/*
 * Installs the PostgreSQL rules script and keeps its version in the one-row table qe_server_rules.
 * The script runs first, then operators that still have password hashes are turned into roles, and
 * last each operator is granted the functions. That order matters, because a grant needs both the
 * function and the role to exist.
 */
#include "service/ServerRules.h"

#include "service/Database.h"
#include "service/OperatorRoles.h"
#include "service/ServiceError.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

QString rulesScript()
{
    QFile file(u":/service/sql/postgres_rules.sql"_s);
    if (!file.open(QIODevice::ReadOnly))
        throw ServiceError(u"数据库规则脚本缺失"_s);
    return QString::fromUtf8(file.readAll());
}

bool hasPasswordHashes(Database& db)
{
    // This column marks a database whose operators are not roles yet. The conversion drops it at
    // its end, so a later installation skips that step.
    return db
        .scalar(u"SELECT 1 FROM information_schema.columns"
                " WHERE table_schema = current_schema() AND table_name = 'qe_operator'"
                "   AND column_name = 'password_hash'"_s)
        .isValid();
}

// Read whole before the next statement, which would discard the rest of a result.
QStringList operatorNames(Database& db)
{
    QStringList names;
    QSqlQuery operators = db.run(u"SELECT name FROM qe_operator ORDER BY id"_s);
    while (operators.next())
        names.append(operators.value(0).toString());
    return names;
}

// The operators of a database from before become roles; the hashes of their passwords go.
void turnOperatorsIntoRoles(Database& db)
{
    db.run(u"ALTER TABLE qe_operator ADD COLUMN has_password BOOLEAN NOT NULL DEFAULT FALSE"_s);
    // Without a password given, the new role cannot log in until one is set; has_password starts
    // as FALSE to match.
    for (const QString& name : operatorNames(db))
        createOperatorRole(db, name, std::nullopt);
    db.run(u"ALTER TABLE qe_operator DROP COLUMN password_hash"_s);
}

} // namespace

int storedServerRulesVersion(Database& db)
{
    // Looking for the table first avoids a failing SELECT, which on PostgreSQL would abort the
    // caller's whole transaction.
    if (!db.connection().tables().contains(u"qe_server_rules"_s))
        return 0;
    const QVariant version = db.scalar(u"SELECT version FROM qe_server_rules"_s);
    return version.isValid() ? version.toInt() : 0;
}

void installServerRules(Database& db)
{
    db.run(u"CREATE TABLE IF NOT EXISTS qe_server_rules (version INTEGER NOT NULL)"_s);
    db.run(rulesScript());
    if (hasPasswordHashes(db))
        turnOperatorsIntoRoles(db);
    // Functions added by a newer script reach every operator.
    for (const QString& name : operatorNames(db))
        grantOperatorFunctions(db, name);
    // Replacing the row keeps exactly one version in the table, also on the first installation,
    // when there is nothing to delete.
    db.run(u"DELETE FROM qe_server_rules"_s);
    db.run(u"INSERT INTO qe_server_rules (version) VALUES (?)"_s, {ServerRulesVersion});
}
