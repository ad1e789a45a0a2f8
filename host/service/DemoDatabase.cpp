#include "service/DemoDatabase.h"

#include "contract/VerificationParameter.h"
#include "service/AccountSets.h"
#include "service/CashEntries.h"
#include "service/Chart.h"
#include "service/Database.h"
#include "service/Operators.h"
#include "service/Rights.h"
#include "service/SecretFile.h"
#include "service/ServiceError.h"
#include "service/Transaction.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

struct DemoFund {
    int id;
    QString code;
    QString name;
    int bankCount; // how many of the banks below the fund keeps accounts with
};

const QStringList& banks()
{
    static const QStringList names = {
        u"中国工商银行"_s, u"中国农业银行"_s,     u"中国银行"_s, u"中国建设银行"_s, u"交通银行"_s,
        u"招商银行"_s,     u"上海浦东发展银行"_s, u"兴业银行"_s, u"中信银行"_s,     u"中国民生银行"_s};
    return names;
}

QString segment(int index)
{
    return u"%1"_s.arg(index + 1, 2, 10, QChar(u'0'));
}

// Builds the chart and remembers which accounts get which record type.
class DemoChart {
public:
    QString add(const QString& parent, const QString& code, const QString& name, int entryType = 0)
    {
        accounts.push_back({code, name, parent, 0});
        if (entryType != 0)
            entries.emplace_back(code, entryType);
        return code;
    }
    QString child(const QString& parent, int index, const QString& name, int entryType = 0)
    {
        return add(parent, parent + segment(index), name, entryType);
    }
    void children(const QString& parent, const QStringList& names)
    {
        for (int i = 0; i < names.size(); ++i)
            child(parent, i, names[i]);
    }

    std::vector<AccountSpec> accounts;
    std::vector<std::pair<QString, int>> entries;
};

void addBankDeposits(DemoChart& chart, int bankCount)
{
    const QString deposits = chart.add({}, u"1002"_s, u"银行存款"_s);
    const QStringList kinds = {u"活期存款"_s, u"定期存款"_s, u"协定存款"_s};
    const QStringList currencies = {u"人民币"_s, u"美元"_s, u"港币"_s};
    for (int k = 0; k < kinds.size(); ++k) {
        const QString kind = chart.child(deposits, k, kinds[k]);
        for (int b = 0; b < bankCount; ++b) {
            const QString bank = chart.child(kind, b, banks()[b]);
            for (int c = 0; c < currencies.size(); ++c) {
                const bool demand = k == 0;
                const QString currency =
                    chart.child(bank, c, currencies[c], demand && c > 0 && b % 2 == 0 ? 2 : 0);
                if (c == 0) {
                    chart.child(currency, 0, u"托管账户"_s, demand ? 1 : 0);
                    chart.child(currency, 1, u"募集账户"_s, demand && b < 2 ? 2 : 0);
                }
            }
        }
    }
}

void addMarketAccounts(DemoChart& chart, int bankCount)
{
    const QStringList exchanges = {u"上海证券交易所"_s, u"深圳证券交易所"_s, u"北京证券交易所"_s};
    const QString reserve = chart.add({}, u"1021"_s, u"结算备付金"_s);
    for (int e = 0; e < exchanges.size(); ++e)
        chart.child(reserve, e, exchanges[e], 1);

    const QString margin = chart.add({}, u"1031"_s, u"存出保证金"_s);
    const QString trading = chart.child(margin, 0, u"交易保证金"_s);
    for (int e = 0; e < exchanges.size(); ++e)
        chart.child(trading, e, exchanges[e], 2);
    const QString futures = chart.child(margin, 1, u"期货保证金"_s);
    chart.children(futures, {u"中信期货"_s, u"国泰君安期货"_s, u"永安期货"_s, u"银河期货"_s});

    const QString assets = chart.add({}, u"1101"_s, u"交易性金融资产"_s);
    const QStringList valuation = {u"成本"_s, u"估值增值"_s};
    const QString stocks = chart.child(assets, 0, u"股票投资"_s);
    for (int e = 0; e < 2; ++e)
        chart.children(chart.child(stocks, e, exchanges[e] + u"A股"_s), valuation);
    const QString bonds = chart.child(assets, 1, u"债券投资"_s);
    const QStringList bondMarkets = {u"银行间市场"_s, exchanges[0], exchanges[1]};
    for (int m = 0; m < bondMarkets.size(); ++m)
        chart.children(chart.child(bonds, m, bondMarkets[m]), {u"成本"_s, u"利息调整"_s, u"估值增值"_s});
    chart.children(chart.child(assets, 2, u"基金投资"_s), valuation);
    chart.children(chart.child(assets, 3, u"资产支持证券投资"_s), valuation);

    const QString repo = chart.add({}, u"1202"_s, u"买入返售金融资产"_s);
    chart.children(repo, {u"银行间市场"_s, exchanges[0], exchanges[1]});
    chart.add({}, u"1203"_s, u"应收股利"_s);
    const QString interest = chart.add({}, u"1204"_s, u"应收利息"_s);
    const QString depositInterest = chart.child(interest, 0, u"应收银行存款利息"_s);
    for (int b = 0; b < bankCount; ++b)
        chart.child(depositInterest, b, banks()[b]);
    chart.children(chart.child(interest, 1, u"应收债券利息"_s), bondMarkets);
    chart.add({}, u"1207"_s, u"应收申购款"_s);
}

void addLiabilitiesAndResults(DemoChart& chart, int bankCount)
{
    chart.add({}, u"2202"_s, u"应付赎回款"_s);
    chart.add({}, u"2206"_s, u"应付管理人报酬"_s);
    chart.add({}, u"2207"_s, u"应付托管费"_s);
    chart.children(chart.add({}, u"2241"_s, u"其他应付款"_s), {u"应付审计费"_s, u"应付信息披露费"_s});
    chart.add({}, u"4001"_s, u"实收基金"_s);
    chart.children(chart.add({}, u"4104"_s, u"利润分配"_s),
                   {u"已实现收益"_s, u"未实现利得"_s, u"未分配利润"_s});
    const QString income = chart.add({}, u"6011"_s, u"利息收入"_s);
    const QString depositIncome = chart.child(income, 0, u"存款利息收入"_s);
    for (int b = 0; b < bankCount; ++b)
        chart.child(depositIncome, b, banks()[b]);
    chart.child(income, 1, u"债券利息收入"_s);
    chart.add({}, u"6101"_s, u"公允价值变动损益"_s);
    chart.children(chart.add({}, u"6111"_s, u"投资收益"_s),
                   {u"股票投资收益"_s, u"债券投资收益"_s, u"基金投资收益"_s, u"股利收益"_s});
    chart.add({}, u"6403"_s, u"管理人报酬"_s);
    chart.add({}, u"6404"_s, u"托管费"_s);
    chart.children(chart.add({}, u"6605"_s, u"其他费用"_s),
                   {u"审计费用"_s, u"信息披露费"_s, u"银行汇划费用"_s});
}

// The maker's edits still waiting for the checker, on accounts the tree shows before anything is
// expanded: the demand deposits at the Agricultural Bank made available, the Shanghai settlement
// reserve changed to shown only and the Beijing trading margin taken off, so that the copies
// differ in three accounts, the first of them on the first screen.
void addPendingEdits(Database& db, int fundId, int makerId)
{
    insertEntry(db, fundId, false, u"10020102"_s, 1, makerId);
    updateEntry(db, fundId, false, u"102101"_s, 2, makerId);
    deleteEntry(db, fundId, false, u"10310103"_s);
    settlePendingEditor(db, fundId, makerId);
}

void addDemoFund(Database& db, const DemoFund& fund, int makerId, int checkerId, bool pendingEdits)
{
    addAccountSet(db, fund.id, fund.code, fund.name);
    DemoChart chart;
    addBankDeposits(chart, fund.bankCount);
    addMarketAccounts(chart, fund.bankCount);
    addLiabilitiesAndResults(chart, fund.bankCount);
    const std::vector<ChartProblem> problems = addAccounts(db, fund.id, chart.accounts);
    if (!problems.empty())
        throw ServiceError(u"演示科目表有误：%1 %2"_s.arg(problems.front().code, problems.front().reason));
    for (const auto& [code, type] : chart.entries)
        insertEntry(db, fund.id, false, code, type, makerId);
    copyEntries(db, fund.id, true, checkerId);
    if (pendingEdits)
        addPendingEdits(db, fund.id, makerId);
}

QByteArray credentialsText(const std::vector<DemoOperator>& operators)
{
    QByteArray text = "# Demo operators of this database: name, rights, password. Keep this file private.\n";
    for (const DemoOperator& op : operators)
        text += op.name.toUtf8() + '\t' + QByteArray::number(op.rights) + '\t' + op.password.toUtf8() + '\n';
    return text;
}

} // namespace

DemoCredentials fillDemoDatabase(Database& db, const QString& credentialsPath, int iterations)
{
    Transaction transaction(db, Transaction::Kind::Write);
    if (db.scalar(u"SELECT 1 FROM qe_account_set"_s).isValid())
        throw ServiceError(u"数据库 %1 已有账套，不能再填入演示数据"_s.arg(db.location().displayName()));

    DemoCredentials credentials{credentialsPath,
                                {{u"maker"_s, Rights::Change, generatePassword()},
                                 {u"checker"_s, Rights::Verify | Rights::Reject, generatePassword()},
                                 {u"viewer"_s, 0, generatePassword()}}};
    std::vector<int> ids;
    for (const DemoOperator& op : credentials.operators)
        ids.push_back(addOperator(db, op.name, op.password, iterations));

    const std::vector<DemoFund> funds = {{101, u"101"_s, u"稳健增利债券型证券投资基金"_s, 8},
                                         {102, u"102"_s, u"成长精选混合型证券投资基金"_s, 10},
                                         {103, u"103"_s, u"沪深300指数增强型证券投资基金"_s, 6}};
    for (const DemoFund& fund : funds) {
        addDemoFund(db, fund, ids[0], ids[1], fund.id == funds.front().id);
        for (const DemoOperator& op : credentials.operators)
            grantRights(db, op.name, fund.id, op.rights);
    }
    setSystemParameter(db, 0, VerificationParameterName, u"2"_s);

    writeOwnerOnlyFile(credentialsPath, credentialsText(credentials.operators));
    transaction.commit();
    return credentials;
}
