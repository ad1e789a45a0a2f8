// What an operator's own role may do on the PostgreSQL server when it bypasses the service and
// sends plain SQL: nothing but call the rules' functions, which refuse what the screen refuses.
#include "ServiceFixture.h"
#include "core/TextUtils.h"
#include "service/Chart.h"
#include "service/OperatorRoles.h"
#include "service/Transaction.h"

#include <QSqlError>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

class OperatorRoles : public ServiceFixture {
protected:
    // A connection of the operator's role, made as psql would make it, outside the service.
    std::unique_ptr<Database> connectAs(const QString& operatorName)
    {
        QUrl url(m_database->location().target);
        url.setUserName(QString());
        auto db = std::make_unique<Database>(DatabaseLocation::postgresUrl(url.toString()));
        db->connectAs(operatorRoleName(db->databaseName(), operatorName), operatorName + u"-pw"_s);
        return db;
    }
    // The SQLSTATE a statement fails with, empty when it succeeds.
    static QString failure(Database& db, const QString& sql)
    {
        QSqlQuery query(db.connection());
        return query.exec(sql) ? QString() : query.lastError().nativeErrorCode();
    }
    int auditRows() { return admin().scalar(u"SELECT COUNT(*) FROM qe_audit"_s).toInt(); }
    qint64 lastAuditId()
    {
        return admin().scalar(u"SELECT COALESCE(MAX(id), 0) FROM qe_audit"_s).toLongLong();
    }
    QStringList auditRowsAfter(qint64 id)
    {
        QStringList rows;
        QSqlQuery query = admin().run(u"SELECT method, fund_id, code, outcome, detail FROM qe_audit"
                                      " WHERE id > ? ORDER BY id"_s,
                                      {id});
        while (query.next())
            rows.append(u"%1|%2|%3|%4|%5"_s.arg(
                query.value(0).toString(), query.isNull(1) ? u"-"_s : query.value(1).toString(),
                query.value(2).toString(), query.value(3).toString(), query.value(4).toString()));
        return rows;
    }
    // What a plain call answers: the text a changing function returns (empty for NULL), or the
    // server's text when the statement fails.
    static QString refusalOf(Database& db, const QString& sql)
    {
        QSqlQuery query(db.connection());
        if (!query.exec(sql))
            return query.lastError().databaseText();
        return query.next() ? query.value(0).toString() : QString();
    }
};
// SQLite has no roles or grants, so this suite runs on PostgreSQL alone.
INSTANTIATE_TEST_SUITE_P(Postgres, OperatorRoles, testing::Values(TestBackend::Postgres),
                         [](const testing::TestParamInfo<TestBackend>& info) {
                             return backendName(info.param);
                         });

// Comparing the SQLSTATE instead of the message keeps the check independent of the server's
// language.
constexpr const char* PermissionDenied = "42501";

TEST_P(OperatorRoles, NoTableNorCredentialIsWithinReach)
{
    const std::unique_ptr<Database> maker = connectAs(u"maker"_s);
    // Each statement has to fail for lack of privilege and for no other reason. A misspelled table
    // would give 42P01 and a syntax error 42601, so a mistake in this list fails the test instead
    // of passing as a refusal.
    const char* statements[] = {
        "SELECT * FROM qe_operator",
        "SELECT * FROM qe_grant",
        "SELECT * FROM qe_account_set",
        "SELECT * FROM qe_account",
        "SELECT * FROM qe_cash_entry",
        "SELECT * FROM qe_sys_param",
        "SELECT * FROM qe_audit",
        "SELECT * FROM qe_schema",
        "SELECT * FROM qe_server_rules",
        "UPDATE qe_grant SET rights = 13",
        "INSERT INTO qe_grant (operator_id, fund_id, rights) VALUES (1, 2, 13)",
        "UPDATE qe_account_set SET pending_editor = NULL",
        "INSERT INTO qe_cash_entry (fund_id, verified, code, jllx) VALUES (1, 1, '1002', 1)",
        "INSERT INTO qe_audit (logged_at, method, outcome, detail) VALUES ('', 'x', 'accepted', '')",
        "UPDATE qe_audit SET outcome = 'accepted'",
        "DELETE FROM qe_audit",
        "SELECT nextval('qe_audit_id_seq')",
        "SELECT rolname, rolpassword FROM pg_authid",
        "SELECT usename, passwd FROM pg_shadow",
        "SELECT qe_rules.copies_equal(1)",
        "SELECT qe_rules.write_audit(1, 'qeZEPLO_PLUS_CashAccount_Verify', 1, '', 'accepted', '')",
        "CREATE TABLE qe_mine (id integer)",
        "CREATE FUNCTION qe_api.mine() RETURNS integer LANGUAGE sql AS 'SELECT 1'",
    };
    const int auditBefore = auditRows();
    for (const char* sql : statements) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(failure(*maker, QString::fromUtf8(sql)), QString::fromUtf8(PermissionDenied));
    }
    // Taking another operator's role is refused as well.
    const QString checkerRole = operatorRoleName(maker->databaseName(), u"checker"_s);
    // The double quotes make the server take the role's name exactly as built, without folding it
    // to lower case.
    EXPECT_EQ(failure(*maker, u"SET ROLE \"%1\""_s.arg(checkerRole)), QString::fromUtf8(PermissionDenied));
    // The row count and the snapshot are compared after the whole list, so a statement that
    // reported an error but still left a trace would show up here.
    EXPECT_EQ(auditRows(), auditBefore);
    EXPECT_EQ(snapshot(), u"pending="_s);
}

// The functions are open to every operator, and refuse as the service refuses: with the server's
// text, nothing changed. Reading functions raise their refusal; changing ones record it and
// answer its text.
TEST_P(OperatorRoles, TheFunctionsApplyTheRulesToPlainCalls)
{
    const std::unique_ptr<Database> chief = connectAs(u"chief"_s);
    const std::unique_ptr<Database> maker = connectAs(u"maker"_s);
    const std::unique_ptr<Database> viewer = connectAs(u"viewer"_s);
    struct Case {
        const char* name;
        Database* role;
        const char* sql;
        const char* refusal; // empty when the call is accepted
    };
    const Case cases[] = {
        {"change in a set without the right", maker.get(),
         "SELECT qe_api.change_entry('add', 1, '1002', 1, false)", ""},
        {"list state of a set without access", viewer.get(), "SELECT * FROM qe_api.list_state(2)",
         "您没有账套 2 的权限"},
        {"chart of a set without access", viewer.get(), "SELECT * FROM qe_api.list_chart(2)",
         "您没有账套 2 的权限"},
        {"entries of a set without access", viewer.get(), "SELECT * FROM qe_api.list_entries(2)",
         "您没有账套 2 的权限"},
        {"change without the right", viewer.get(), "SELECT qe_api.change_entry('add', 1, '1021', 1, false)",
         "您没有账套 1 的修改权限"},
        {"second editor", chief.get(), "SELECT qe_api.change_entry('add', 1, '1021', 1, false)",
         "已经有操作员 maker（1）修改"},
        {"verify without the right", maker.get(), "SELECT qe_api.verify(1, true)", "复核权限"},
        {"verify as a viewer", viewer.get(), "SELECT qe_api.verify(1, true)", "复核权限"},
        {"a code that looks like another", maker.get(),
         "SELECT qe_api.change_entry('add', 1, '1002' || chr(8203), 1, false)",
         "科目代码含不可见的格式字符 U+200B"},
        {"refusal record of an unaudited method", maker.get(),
         "SELECT qe_api.record_refusal('qeZEPLO_PLUS_CashAccount_List', 1, '', 'parameters')", "不记录审计"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = snapshot();
        const QString refusal = refusalOf(*c.role, QString::fromUtf8(c.sql));
        if (*c.refusal == '\0') {
            EXPECT_EQ(refusal, QString());
            continue;
        }
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_EQ(snapshot(), u"0:1002=1 pending=1"_s);
}

// The server's check of codes is filled in from the tables the service checks with: both refuse
// the same characters with the same texts, beyond the first plane too.
TEST_P(OperatorRoles, TheServerRefusesTheCodesTheServiceRefuses)
{
    std::vector<char32_t> characters;
    for (char32_t c = 1; c <= QChar::LastValidCodePoint; ++c) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Format || category == QChar::Other_Control)
            characters.insert(characters.end(), {c - 1, c, c + 1});
    }
    ASSERT_GT(characters.size(), 300u);
    QSqlQuery query = admin().prepare(u"SELECT qe_rules.code_problem(? || chr(?))"_s);
    for (const char32_t c : characters) {
        if (c == 0 || (c >= 0xD800 && c <= 0xDFFF))
            continue; // no text of the server holds them
        admin().execute(query, {u"1002"_s, int(c)});
        ASSERT_TRUE(query.next());
        QString code = u"1002"_s;
        code.append(QChar::fromUcs4(c));
        const QString expected = accountCodeProblem(code);
        EXPECT_EQ(query.value(0).toString(), expected) << codePointName(c).toStdString();
    }
}

TEST_P(OperatorRoles, MakersNeverVerifyNorRejectTheirOwnEdits)
{
    const std::unique_ptr<Database> chief = connectAs(u"chief"_s);
    ASSERT_EQ(refusalOf(*chief, u"SELECT qe_api.change_entry('add', 1, '1002', 2, false)"_s), QString());
    const QString pending = snapshot();
    for (const char* sql : {"SELECT qe_api.verify(1, true)", "SELECT qe_api.verify(1, false)"}) {
        SCOPED_TRACE(sql);
        EXPECT_TRUE(refusalOf(*chief, QString::fromUtf8(sql)).contains(u"不允许修改人"_s));
        EXPECT_EQ(snapshot(), pending);
    }
}

// Whatever an operator's role sends, each audit row it brings about tells what the server itself
// saw: its own text for a refusal of its rules, one of its fixed texts for a refusal the service
// reports, a set the operator may see, an account of that set. No text of the caller's is stored.
TEST_P(OperatorRoles, NoAuditRowCanBeForged)
{
    const std::unique_ptr<Database> maker = connectAs(u"maker"_s);
    const std::unique_ptr<Database> viewer = connectAs(u"viewer"_s);
    const QString forged = u"复核：未复核表成为已复核表"_s;
    struct Case {
        const char* name;
        Database* role;
        QString sql;
        QString refusal; // what the call answers or raises; empty when it writes its row quietly
        QString row;     // the row it leaves: "method|set|account|outcome|detail", empty for none
    };
    const Case cases[] = {
        {"free text as the reason", maker.get(),
         u"SELECT qe_api.record_refusal('qeZEPLO_PLUS_CashAccount_Verify', 1, '', '%1')::text"_s.arg(forged),
         u"未知的拒绝原因"_s, QString()},
        {"a set the operator may not see", viewer.get(),
         u"SELECT qe_api.record_refusal('qeZEPLO_PLUS_CashAccount_Add', 2, '1002', 'parameters')::text"_s,
         QString(), u"qeZEPLO_PLUS_CashAccount_Add|-||refused|参数文本有误，业务服务拒绝了此次调用"_s},
        {"free text as the account", maker.get(),
         u"SELECT qe_api.record_refusal('qeZEPLO_PLUS_CashAccount_Del', 1, '%1', 'failed')::text"_s.arg(
             forged),
         QString(), u"qeZEPLO_PLUS_CashAccount_Del|1||refused|业务服务未能完成此次调用"_s},
        {"an account of the set", maker.get(),
         u"SELECT qe_api.record_refusal('qeZEPLO_PLUS_CashAccount_Edt', 1, '1021', 'parameters')::text"_s,
         QString(), u"qeZEPLO_PLUS_CashAccount_Edt|1|1021|refused|参数文本有误，业务服务拒绝了此次调用"_s},
        {"a refusal of the rules", viewer.get(), u"SELECT qe_api.verify(1, true)"_s, u"复核权限"_s,
         u"qeZEPLO_PLUS_CashAccount_Verify|1||refused|您没有账套 1 的复核权限"_s},
        {"the old signature with a detail text", maker.get(),
         u"SELECT qe_api.record_refusal('qeZEPLO_PLUS_CashAccount_Add', 1, '1002', 'x', '%1')::text"_s.arg(
             forged),
         u"does not exist"_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = lastAuditId();
        const QString refusal = refusalOf(*c.role, c.sql);
        EXPECT_TRUE(c.refusal.isEmpty() ? refusal.isEmpty() : refusal.contains(c.refusal))
            << refusal.toStdString();
        EXPECT_EQ(auditRowsAfter(before), c.row.isEmpty() ? QStringList() : QStringList{c.row});
    }
    EXPECT_EQ(admin()
                  .scalar(u"SELECT COUNT(*) FROM qe_audit WHERE detail LIKE ?"_s,
                          {QVariant(u"%"_s + forged + u"%"_s)})
                  .toInt(),
              0);
    EXPECT_EQ(snapshot(), u"pending="_s);
}

} // namespace
