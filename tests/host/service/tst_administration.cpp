// Chart import and export, synthetic and demo account sets, schema versions.
#include "ServiceFixture.h"
#include "contract/VerificationParameter.h"
#include "service/AccountSets.h"
#include "service/ChartImport.h"
#include "service/DemoDatabase.h"
#include "service/Operators.h"
#include "service/Passwords.h"
#include "service/Schema.h"
#include "service/SecretFile.h"
#include "service/ServiceError.h"
#include "service/SettingsExport.h"
#include "service/SyntheticChart.h"
#include "service/Transaction.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

TEST(DatabaseLocations, UrlsNeverLeakOrInjectOptions)
{
    EXPECT_EQ(DatabaseLocation::fromText(u"/tmp/x.sqlite"_s).backend, Backend::Sqlite);
    EXPECT_EQ(DatabaseLocation::fromText(u"postgres://u@h/db"_s).backend, Backend::Postgres);
    EXPECT_EQ(DatabaseLocation::postgresUrl(u"postgresql://qe:s3cret@db.example:5433/funds"_s).displayName(),
              u"postgresql://qe@db.example:5433/funds"_s);

    struct Case {
        const char* name;
        QString url;
        const char* errorPart;
    };
    const Case cases[] = {
        {"option smuggled into another", u"postgresql://qe@localhost/funds?sslmode=disable%3Bhost%3Devil"_s,
         "参数 sslmode 的值不能含"},
        {"unknown option", u"postgresql://qe@localhost/funds?options=-c%20x"_s, "不支持的参数 options"},
        {"not a URL", u"postgresql://qe@[bad/funds"_s, "连接地址无效"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Database db(DatabaseLocation::postgresUrl(c.url));
            ADD_FAILURE() << "opened " << c.url.toStdString();
        } catch (const ServiceError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.errorPart)))
                << error.message().toStdString();
            EXPECT_FALSE(error.message().contains(u"s3cret"_s));
        }
    }
}

TEST(SecretFiles, AreReadOnlyAsFarAsThePartTheyHoldAndRefusedBeyondTheLimit)
{
    const QByteArray limit(SecretFileLimit, 'x');
    struct Case {
        const char* name;
        QByteArray content;
        SecretFileExtent extent;
        QByteArray read; // empty: refused
    };
    const Case cases[] = {
        {"short first line, long rest", "pw\n" + limit + limit, SecretFileExtent::FirstLine, "pw\n"},
        {"first line at the limit", limit + "\nrest", SecretFileExtent::FirstLine, limit + "\n"},
        {"first line one byte longer", limit + "x\n", SecretFileExtent::FirstLine, {}},
        {"no line end at all", limit + limit, SecretFileExtent::FirstLine, {}},
        {"whole file at the limit", limit, SecretFileExtent::WholeFile, limit},
        {"whole file one byte longer", limit + "\n", SecretFileExtent::WholeFile, {}},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(u"pw.txt"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        try {
            EXPECT_EQ(readSecretFile(path, c.extent), c.read);
        } catch (const ServiceError& error) {
            EXPECT_TRUE(c.read.isEmpty()) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(u"密码文件 %1 "_s.arg(path)))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(u"超过 4096 字节"_s)) << error.message().toStdString();
        }
    }
}

class Administration : public ServiceFixture {
protected:
    int accountCount(int fundId)
    {
        return admin().scalar(u"SELECT COUNT(*) FROM qe_account WHERE fund_id = ?"_s, {fundId}).toInt();
    }
    QStringList chartRows(int fundId)
    {
        const CallOutcome list =
            call(u"maker"_s, u"qeZEPLO_PLUS_CashAccount_List"_s, listParams(fundId, u"0"_s));
        EXPECT_EQ(list.code, 0) << list.error.toStdString();
        return recordsetRows(list.text,
                             {u"VC_CODE"_s, u"VC_Name"_s, u"vc_parent"_s, u"L_Level"_s, u"L_Leaf"_s});
    }
};
QE_ON_BOTH_BACKENDS(Administration);

TEST_P(Administration, ImportBuildsLevelsAndLeavesFromTheParents)
{
    // Children before parents, a header, quoted fields, CR LF line ends, a byte-order mark.
    const QByteArray csv = "\xEF\xBB\xBF"
                           "code,name,parent\r\n"
                           "100101,\"库存现金, 人民币\",1001\r\n"
                           "1001,库存现金,\r\n"
                           "\r\n"
                           "10020201,\"招商\"\"银行\"\"\",100202\r\n"
                           " 100202 , 定期存款 , 1002 \r\n";
    const ChartImportReport report = importChartCsv(admin(), 2, csv);
    EXPECT_TRUE(report.badLines.empty());
    EXPECT_EQ(report.imported, 4);
    EXPECT_EQ(chartRows(2), (QStringList{u"1001|库存现金||0|0"_s, u"100101|库存现金, 人民币|1001|1|1"_s,
                                         u"1002|银行存款||0|0"_s, u"100202|定期存款|1002|1|0"_s,
                                         u"10020201|招商\"银行\"|100202|2|1"_s}));
}

TEST_P(Administration, ImportWithBadLinesReportsEachAndImportsNothing)
{
    struct Case {
        const char* name;
        QByteArray csv;
        QStringList badLines; // "line:part of the reason"
    };
    const Case cases[] = {
        {"column counts", "2001,应付账款\n2002,应付票据,,多余\n2003,预收账款,\n", {u"1:3 列"_s, u"2:3 列"_s}},
        {"empty fields", ",无代码,\n2001,,\n", {u"1:科目代码为空"_s, u"2:科目名称为空"_s}},
        {"duplicates",
         "2001,甲,\n2001,乙,\n1002,重复的已有科目,\n",
         {u"2:与第 1 行重复"_s, u"3:已在账套中"_s}},
        {"unknown parent", "2001,甲,\n200101,乙,2009\n", {u"2:上级科目 2009 不存在"_s}},
        {"own parent", "2001,甲,2001\n", {u"1:自身"_s}},
        {"cycle", "3001,甲,3002\n3002,乙,3001\n3003,丙,\n", {u"1:成环"_s, u"2:成环"_s}},
        {"open quote", "2001,甲,\n2002,\"乙,\n2003,丙,\n", {u"2:引号没有结束"_s}},
        {"text after a quote", "2001,\"甲\"x,\n", {u"1:多余的字符"_s}},
        {"not UTF-8", "2001,\xD2\xF8\xD0\xD0,\n", {u"1:UTF-8"_s}},
        {"control character", "2001,甲\x01,\n", {u"1:控制字符"_s}},
        {"line ends of carriage returns alone", "2001,甲,\r2002,乙,\r", {u"1:行尾只有回车符（CR）"_s}},
        {"code too long", QByteArray(65, '9') + ",甲,\n", {u"1:超过 64 个字符"_s}},
        {"zero-width space in a code", "2001\u200B,甲,\n", {u"1:科目代码含不可见的格式字符 U+200B"_s}},
        {"byte-order mark inside a name", "2001,甲\uFEFF乙,\n", {u"1:科目名称含不可见的格式字符 U+FEFF"_s}},
        {"right-to-left override in a name", "2001,\u202E甲,\n", {u"1:科目名称含不可见的格式字符 U+202E"_s}},
        {"tag character beyond the first plane",
         "2001\U000E0041,甲,\n",
         {u"1:科目代码含不可见的格式字符 U+E0041"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartImportReport report = importChartCsv(admin(), 2, c.csv);
        EXPECT_EQ(report.imported, 0);
        QStringList lines;
        for (const ChartProblem& problem : report.badLines)
            lines.append(QString::number(problem.line) + u':' + problem.reason);
        ASSERT_EQ(lines.size(), c.badLines.size()) << lines.join(u'\n').toStdString();
        for (int i = 0; i < lines.size(); ++i) {
            const QString expected = c.badLines[i];
            EXPECT_TRUE(lines[i].startsWith(expected.section(u':', 0, 0) + u':') &&
                        lines[i].contains(expected.section(u':', 1)))
                << lines[i].toStdString() << " expected " << expected.toStdString();
        }
        EXPECT_EQ(accountCount(2), 1);
    }
}

TEST_P(Administration, ImportUnderAnExistingAccountMakesItAParent)
{
    const ChartImportReport report = importChartCsv(admin(), 2, "100201,活期存款,1002\n");
    ASSERT_TRUE(report.badLines.empty());
    EXPECT_EQ(chartRows(2), (QStringList{u"1002|银行存款||0|0"_s, u"100201|活期存款|1002|1|1"_s}));
}

TEST_P(Administration, ExportWritesOneCopysSwitches)
{
    const QString add = u"qeZEPLO_PLUS_CashAccount_Add"_s;
    ASSERT_EQ(call(u"maker"_s, add, changeParams(1, u"10020101"_s, u"1"_s, u"0"_s)).code, 0);
    ASSERT_EQ(call(u"maker"_s, add, changeParams(1, u"102101"_s, u"2"_s, u"0"_s)).code, 0);
    EXPECT_EQ(exportSettingsCsv(admin(), 1, false), QByteArray("code,name,parent,level,leaf,xz,xs\n"
                                                               "1002,银行存款,,0,0,0,0\n"
                                                               "100201,活期存款,1002,1,0,0,0\n"
                                                               "10020101,中国工商银行,100201,2,1,1,1\n"
                                                               "10020102,中国建设银行,100201,2,1,0,0\n"
                                                               "1021,结算备付金,,0,0,0,0\n"
                                                               "102101,上海证券交易所,1021,1,1,0,1\n"));
    EXPECT_TRUE(exportSettingsCsv(admin(), 1, true).contains("10020101,中国工商银行,100201,2,1,0,0\n"));
    EXPECT_THROW(exportSettingsCsv(admin(), 42, true), ServiceError);
}

// Codes and names as a spreadsheet would run them: as formulas, unless they are marked as texts.
TEST_P(Administration, ExportWritesFormulaLikeCodesAndNamesAsTexts)
{
    const ChartImportReport report = importChartCsv(
        admin(), 2, "=1+2,\"=HYPERLINK(\"\"http://x\"\")\",\n+1,@SUM(A1),\n-1,\"-2,3\",=1+2\n");
    ASSERT_TRUE(report.badLines.empty()) << report.badLines.front().reason.toStdString();
    EXPECT_EQ(QString::fromUtf8(exportSettingsCsv(admin(), 2, false)),
              QString::fromUtf8("code,name,parent,level,leaf,xz,xs\n"
                                "\"'+1\",\"'@SUM(A1)\",,0,1,0,0\n"
                                "\"'-1\",\"'-2,3\",\"'=1+2\",1,1,0,0\n"
                                "1002,银行存款,,0,1,0,0\n"
                                "\"'=1+2\",\"'=HYPERLINK(\"\"http://x\"\")\",,0,0,0,0\n"));
}

TEST_P(Administration, SyntheticSetHasTheAskedNumberOfAccounts)
{
    generateSyntheticAccountSet(admin(), 9, 1234);
    {
        Transaction transaction(admin(), Transaction::Kind::Write);
        grantRights(admin(), u"maker"_s, 9, 1);
        transaction.commit();
    }
    const QStringList rows = chartRows(9);
    ASSERT_EQ(rows.size(), 1234);
    QStringList codes;
    int deepest = 0;
    for (const QString& line : rows) {
        codes.append(line.section(u'|', 0, 0));
        deepest = std::max(deepest, line.section(u'|', 3, 3).toInt());
    }
    QStringList sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(codes, sorted);
    EXPECT_EQ(deepest, 4);
    EXPECT_THROW(generateSyntheticAccountSet(admin(), 9, 10), ServiceError);
}

TEST_P(Administration, DemoDatabaseHasThreeFundsAndThreeOperators)
{
    TestDatabase fresh(GetParam());
    Database db(fresh.location());
    const QString credentialsPath = m_database->folder() + u"/demo.operators"_s;
    const DemoCredentials credentials = fillDemoDatabase(db, credentialsPath, TestIterations);

    QFile file(credentialsPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        file.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser), 0);
    const QString text = QString::fromUtf8(file.readAll());
    ASSERT_EQ(credentials.operators.size(), 3u);
    SqlBusinessService service(std::make_unique<Database>(fresh.location()));
    for (const DemoOperator& op : credentials.operators) {
        SCOPED_TRACE(op.name.toStdString());
        EXPECT_TRUE(
            text.contains(op.name + u'\t' + QString::number(op.rights) + u'\t' + op.password + u'\n'));
        QString error;
        EXPECT_TRUE(service.login(op.name, op.password, error)) << error.toStdString();
    }

    Variant result;
    QString error;
    ASSERT_EQ(service.call(u"qeHost_BookList"_s, u"<Param/>"_s, result, error), 0) << error.toStdString();
    EXPECT_EQ(recordsetRows(result.toString(), {u"L_FUNDID"_s, u"L_GRANT"_s}),
              (QStringList{u"101|0"_s, u"102|0"_s, u"103|0"_s}));
    ASSERT_TRUE(service.login(u"maker"_s, credentials.operators.front().password, error))
        << error.toStdString();
    const QString makerId = QString::number(*service.operatorId());
    for (int fundId : {101, 102, 103}) {
        SCOPED_TRACE(fundId);
        ASSERT_EQ(service.call(u"qeZEPLO_PLUS_CashAccount_List"_s, listParams(fundId, u"1"_s), result, error),
                  0);
        const QStringList rows =
            recordsetRows(result.toString(), {u"L_Level"_s, u"XZ"_s, u"XS"_s, u"VC_Name"_s});
        EXPECT_GE(rows.size(), 150);
        EXPECT_TRUE(rows.contains(u"4|1|1|托管账户"_s));
        EXPECT_TRUE(rows.filter(QRegularExpression(u"^\\d\\|0\\|1\\|"_s)).size() > 0);
        ASSERT_EQ(service.call(u"qeZEPLO_PLUS_CashAccount_is_no_same"_s, fundParams(fundId), result, error),
                  0);
        // The first set holds the maker's edits waiting for the checker; the others are verified.
        const bool pending = fundId == 101;
        EXPECT_EQ(recordsetRows(result.toString(), {u"CC"_s}), QStringList{pending ? u"1"_s : u"0"_s});
        ASSERT_EQ(
            service.call(u"qeZEPLO_PLUS_CashAccount_changed_userid"_s, fundParams(fundId), result, error), 0);
        EXPECT_EQ(recordsetRows(result.toString(), {u"vc_llr"_s}),
                  pending ? QStringList{makerId} : QStringList{});
    }
    EXPECT_THROW(fillDemoDatabase(db, credentialsPath, TestIterations), ServiceError);
}

TEST_P(Administration, OnlyDefinedRightsAreGranted)
{
    const auto rightsOfViewer = [this] {
        return admin()
            .scalar(u"SELECT g.rights FROM qe_grant g JOIN qe_operator o ON o.id = g.operator_id"
                    " WHERE o.name = ? AND g.fund_id = 1"_s,
                    {u"viewer"_s})
            .toInt();
    };
    struct Case {
        int rights;
        bool granted;
    };
    const Case cases[] = {{16, false}, {2, false}, {-1, false}, {13, true}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        const int before = rightsOfViewer();
        Transaction transaction(admin(), Transaction::Kind::Write);
        if (c.granted) {
            grantRights(admin(), u"viewer"_s, 1, c.rights);
            transaction.commit();
            EXPECT_EQ(rightsOfViewer(), c.rights);
        } else {
            EXPECT_THROW(grantRights(admin(), u"viewer"_s, 1, c.rights), ServiceError);
            EXPECT_EQ(rightsOfViewer(), before);
        }
    }
}

TEST_P(Administration, NewerSchemaIsRefusedAndLeftAlone)
{
    {
        Transaction transaction(admin(), Transaction::Kind::Write);
        admin().run(u"UPDATE qe_schema SET version = ?"_s, {SchemaVersion + 1});
        transaction.commit();
    }
    try {
        Database newer(m_database->location());
        FAIL() << "a newer schema was opened";
    } catch (const ServiceError& error) {
        EXPECT_TRUE(error.message().contains(u"比本程序支持的版本"_s)) << error.message().toStdString();
    }
    EXPECT_EQ(accountCount(1), 6);
}

// A PostgreSQL database as the program kept it before the server checked the passwords: its
// operators with password hashes of ours in qe_operator, no roles, no functions.
void turnIntoDatabaseOfBefore(Database& db)
{
    Transaction transaction(db, Transaction::Kind::Write);
    for (const char* sql : {"DROP SCHEMA qe_api CASCADE", "DROP SCHEMA qe_rules CASCADE",
                            "DROP TABLE qe_server_rules", "ALTER TABLE qe_operator DROP COLUMN has_password",
                            "ALTER TABLE qe_operator ADD COLUMN password_hash TEXT"})
        db.run(QString::fromUtf8(sql));
    db.run(
        u"INSERT INTO qe_operator (id, name, password_hash) VALUES (1, 'old-maker', ?), (2, 'old-checker', ?)"_s,
        {hashPassword(u"old-maker-pw"_s, TestIterations), hashPassword(u"old-checker-pw"_s, TestIterations)});
    db.run(u"INSERT INTO qe_grant (operator_id, fund_id, rights) VALUES (1, 1, 1), (2, 1, 12)"_s);
    transaction.commit();
}

// Opening it as the owner, as qe-admin init does, makes its operators roles that cannot log in
// until they get a new password; their rights are kept.
TEST(SchemaUpgrade, OperatorsOfBeforeBecomeRolesThatNeedANewPassword)
{
    TestDatabase old(TestBackend::Postgres);
    if (!old.available())
        GTEST_SKIP() << old.skipReason().toStdString();
    {
        Database db(old.location());
        Transaction transaction(db, Transaction::Kind::Write);
        addAccountSet(db, 1, u"F1"_s, u"测试基金"_s);
        ASSERT_TRUE(addAccounts(db, 1, {{u"1002"_s, u"银行存款"_s, {}, 0}}).empty());
        setSystemParameter(db, 0, VerificationParameterName, u"2"_s);
        transaction.commit();
        turnIntoDatabaseOfBefore(db);
    }
    Database owner(old.location());
    {
        Transaction transaction(owner, Transaction::Kind::Read);
        EXPECT_EQ(operatorsWithoutPassword(owner), (QStringList{u"old-maker"_s, u"old-checker"_s}));
        EXPECT_FALSE(
            owner.scalar(u"SELECT 1 FROM information_schema.columns WHERE column_name = 'password_hash'"_s)
                .isValid());
        transaction.commit();
    }
    SqlBusinessService maker(std::make_unique<Database>(old.location()));
    SqlBusinessService checker(std::make_unique<Database>(old.location()));
    QString error;
    EXPECT_FALSE(maker.login(u"old-maker"_s, u"old-maker-pw"_s, error));
    EXPECT_TRUE(error.startsWith(u"操作员名称或密码错误（数据库服务器 "_s)) << error.toStdString();

    {
        Transaction transaction(owner, Transaction::Kind::Write);
        setOperatorPassword(owner, u"old-maker"_s, u"new-maker-pw"_s);
        setOperatorPassword(owner, u"old-checker"_s, u"new-checker-pw"_s);
        transaction.commit();
    }
    ASSERT_TRUE(maker.login(u"old-maker"_s, u"new-maker-pw"_s, error)) << error.toStdString();
    ASSERT_TRUE(checker.login(u"old-checker"_s, u"new-checker-pw"_s, error)) << error.toStdString();
    Variant result;
    EXPECT_EQ(maker.call(u"qeZEPLO_PLUS_CashAccount_Add"_s,
                         u"<Param FundID=\"1\" code=\"1002\" jllx=\"1\" vc_fhbz = \"0\"/>"_s, result, error),
              0)
        << error.toStdString();
    EXPECT_LT(maker.call(u"qeZEPLO_PLUS_CashAccount_Verify"_s, u"<Param FundID=\"1\" vc_fhbz = \"0\"/>"_s,
                         result, error),
              0);
    EXPECT_EQ(checker.call(u"qeZEPLO_PLUS_CashAccount_Verify"_s, u"<Param FundID=\"1\" vc_fhbz = \"0\"/>"_s,
                           result, error),
              0)
        << error.toStdString();
}

} // namespace
