#include "ServiceFixture.h"

#include "contract/VerificationParameter.h"
#include "service/AccountSets.h"
#include "service/Chart.h"
#include "service/Operators.h"
#include "service/Rights.h"
#include "service/Transaction.h"
#include "xml/RecordsetXml.h"

using namespace Qt::StringLiterals;

namespace {

struct TestOperator {
    QString name;
    std::optional<int> rightsOnSet1;
};

const std::vector<TestOperator>& testOperators()
{
    static const std::vector<TestOperator> operators = {
        {u"maker"_s, Rights::Change},
        {u"maker2"_s, Rights::Change},
        {u"checker"_s, Rights::Verify | Rights::Reject},
        {u"verifier"_s, Rights::Verify},
        {u"rejecter"_s, Rights::Reject},
        {u"chief"_s, Rights::All},
        {u"viewer"_s, 0},
        {u"stranger"_s, std::nullopt},
    };
    return operators;
}

} // namespace

void ServiceFixture::SetUp()
{
    m_database = std::make_unique<TestDatabase>(GetParam());
    if (!m_database->available())
        GTEST_SKIP() << m_database->skipReason().toStdString();
    m_admin = std::make_unique<Database>(m_database->location());
    Transaction transaction(*m_admin, Transaction::Kind::Write);
    addAccountSet(*m_admin, 1, u"F1"_s, u"测试基金"_s);
    addAccountSet(*m_admin, 2, u"A2"_s, u"第二基金"_s);
    const std::vector<AccountSpec> chart = {{u"1002"_s, u"银行存款"_s, {}, 0},
                                            {u"100201"_s, u"活期存款"_s, u"1002"_s, 0},
                                            {u"10020101"_s, u"中国工商银行"_s, u"100201"_s, 0},
                                            {u"10020102"_s, u"中国建设银行"_s, u"100201"_s, 0},
                                            {u"1021"_s, u"结算备付金"_s, {}, 0},
                                            {u"102101"_s, u"上海证券交易所"_s, u"1021"_s, 0}};
    ASSERT_TRUE(addAccounts(*m_admin, 1, chart).empty());
    ASSERT_TRUE(addAccounts(*m_admin, 2, {{u"1002"_s, u"银行存款"_s, {}, 0}}).empty());
    for (const TestOperator& op : testOperators()) {
        const int id = addOperator(*m_admin, op.name, op.name + u"-pw"_s, TestIterations);
        m_operatorNames.insert(id, op.name);
        if (op.rightsOnSet1)
            grantRights(*m_admin, op.name, 1, *op.rightsOnSet1);
    }
    grantRights(*m_admin, u"maker"_s, 2, Rights::Change);
    setSystemParameter(*m_admin, 0, VerificationParameterName, u"2"_s);
    transaction.commit();
}

void ServiceFixture::TearDown()
{
    m_byName.clear();
    m_services.clear();
    m_admin.reset();
}

SqlBusinessService& ServiceFixture::as(const QString& operatorName)
{
    if (SqlBusinessService* service = m_byName.value(operatorName))
        return *service;
    auto service = std::make_unique<SqlBusinessService>(std::make_unique<Database>(m_database->location()));
    QString error;
    EXPECT_TRUE(service->login(operatorName, operatorName + u"-pw"_s, error)) << error.toStdString();
    m_byName.insert(operatorName, service.get());
    m_services.push_back(std::move(service));
    return *m_services.back();
}

CallOutcome ServiceFixture::call(const QString& operatorName, const QString& method, const QString& params)
{
    Variant result;
    CallOutcome outcome;
    outcome.code = as(operatorName).call(method, params, result, outcome.error);
    outcome.text = result.isNull() ? QString() : result.toString();
    return outcome;
}

void ServiceFixture::setVerificationParameter(const std::optional<QString>& value)
{
    Transaction transaction(*m_admin, Transaction::Kind::Write);
    if (value)
        setSystemParameter(*m_admin, 0, VerificationParameterName, *value);
    else
        m_admin->run(u"DELETE FROM qe_sys_param WHERE fund_id = 0"_s);
    transaction.commit();
}

QStringList ServiceFixture::listRows(const QString& operatorName, int fundId, bool verified)
{
    const CallOutcome list = call(operatorName, u"qeZEPLO_PLUS_CashAccount_List"_s,
                                  listParams(fundId, verified ? u"1"_s : u"0"_s));
    EXPECT_EQ(list.code, 0) << list.error.toStdString();
    QStringList rows =
        recordsetRows(list.text, {u"VC_CODE"_s, u"XZ"_s, u"XS"_s, u"state"_s, u"VC_LLR"_s, u"VC_FHR"_s});
    for (QString& line : rows) {
        QStringList fields = line.split(u'|');
        for (int i = 4; i < 6; ++i)
            fields[i] = m_operatorNames.value(fields[i].toInt(), fields[i]);
        line = fields.join(u'|');
    }
    return rows;
}

QString ServiceFixture::row(const QString& operatorName, const QString& code, bool verified, int fundId)
{
    for (const QString& line : listRows(operatorName, fundId, verified)) {
        if (line.section(u'|', 0, 0) == code)
            return line;
    }
    return u"(no row %1)"_s.arg(code);
}

QString ServiceFixture::snapshot(int fundId)
{
    QString text;
    QSqlQuery entries = m_admin->run(
        u"SELECT verified, code, jllx FROM qe_cash_entry WHERE fund_id = ? ORDER BY verified, code"_s,
        {fundId});
    while (entries.next())
        text += u"%1:%2=%3 "_s.arg(entries.value(0).toString(), entries.value(1).toString(),
                                   entries.value(2).toString());
    const QVariant editor =
        m_admin->scalar(u"SELECT pending_editor FROM qe_account_set WHERE id = ?"_s, {fundId});
    return text + u"pending="_s + (editor.isNull() ? QString() : editor.toString());
}

QString ServiceFixture::listParams(int fundId, const QString& flag)
{
    return u"<Param FundID=\"%1\" vc_fhbz=\"%2\"/>"_s.arg(fundId).arg(flag);
}

QString ServiceFixture::fundParams(int fundId)
{
    return u"<Param FundID=\"%1\"/>"_s.arg(fundId);
}

QString ServiceFixture::changeParams(int fundId, const QString& code, const QString& type,
                                     const QString& flag)
{
    return u"<Param FundID=\"%1\" code=\"%2\" jllx=\"%3\" vc_fhbz = \"%4\"/>"_s.arg(
        QString::number(fundId), xmlAttribute(code), type, flag);
}

QString ServiceFixture::verifyParams(int fundId, const QString& flag)
{
    return u"<Param FundID=\"%1\" vc_fhbz = \"%2\"/>"_s.arg(fundId).arg(flag);
}

QString xmlAttribute(const QString& value)
{
    QString escaped;
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'&':
            escaped += u"&amp;"_s;
            break;
        case u'<':
            escaped += u"&lt;"_s;
            break;
        case u'>':
            escaped += u"&gt;"_s;
            break;
        case u'"':
            escaped += u"&quot;"_s;
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QStringList recordsetRows(const QString& text, const QStringList& fields)
{
    const RecordsetPtr recordset = readRecordsetXml(QStringView(text));
    std::vector<int> columns;
    for (const QString& field : fields)
        columns.push_back(recordset->requireField(field));
    QStringList rows;
    for (int position = 1; position <= recordset->recordCount(); ++position) {
        QStringList values;
        for (int column : columns)
            values.append(recordset->isNullAt(position, column)
                              ? u"-"_s
                              : recordset->valueAt(position, column).toString());
        rows.append(values.join(u'|'));
    }
    return rows;
}
