/*
 * Generates a repeatable chart of accounts and loads it into recordsets for the benchmarks. A
 * recursive builder emits each account directly before its descendants until the requested count
 * is reached, and two functions then copy the accounts into recordsets with or without the
 * screen's columns. Values are written by column number, so the order in which the fields are
 * appended must match the numbers used for the rows.
 */
#include "SyntheticChart.h"

#include <array>

using namespace Qt::StringLiterals;

namespace SyntheticChart {

namespace {

// A complete top account with its descendants makes 1 + 10 + 100 + 1,000 + 10,000 = 11,111
// accounts.
constexpr int Levels = 5;
constexpr int Children = 10;

const std::array<QStringView, 10> TopNames = {
    u"库存现金",       u"银行存款", u"其他货币资金", u"结算备付金",       u"存出保证金",
    u"交易性金融资产", u"应收利息", u"应收股利",     u"买入返售金融资产", u"其他应收款"};
const std::array<QStringView, 10> PartNames = {u"工商银行", u"建设银行", u"农业银行", u"中国银行",
                                               u"招商银行", u"交通银行", u"活期存款", u"定期存款",
                                               u"人民币户", u"外币户"};

struct Builder {
    std::vector<Account>& out;
    std::size_t count;
    int fundId;

    void add(const QString& code, const QString& name, const QString& parent, int level)
    {
        // The limit can fall anywhere in the tree; the loops of the callers still running then add
        // nothing more.
        if (out.size() >= count)
            return;
        Account account;
        account.code = code;
        account.name = name;
        account.parent = parent;
        account.level = level;
        account.fundId = fundId;
        // The switches follow from the row's index before it is added: index 7 sets both, 9 sets
        // only xs, 8 sets neither.
        account.xz = out.size() % 7 == 0 ? 1 : 0;
        account.xs = account.xz == 1 || out.size() % 3 == 0 ? 1 : 0;
        const std::size_t at = out.size();
        out.push_back(account);
        if (level + 1 < Levels) {
            for (int child = 1; child <= Children; ++child) {
                // Two padded digits keep text order equal to creation order: 1001 is followed by
                // 100101, and its tenth child is 100110, not 100110 cut short.
                add(code + u"%1"_s.arg(child, 2, 10, QChar(u'0')),
                    PartNames[std::size_t(child - 1)] + QString::number(level + 1), code, level + 1);
            }
        }
        // Known only after the recursion: a first child, if there is one, sits directly behind its
        // parent. An account whose children were cut off by the limit therefore counts as a leaf.
        out[at].leaf = out.size() > at + 1 && out[at + 1].parent == code ? 0 : 1;
    }
};

void appendField(Recordset& target, const QString& name, AdoType type, int size)
{
    target.appendField(nullableField(name, type, size));
}

void appendHostValues(Recordset::RowAppender& row, const Account& a)
{
    row.setText(0, a.code);
    row.setText(1, a.name);
    // Top accounts leave the column unset rather than storing an empty text.
    if (!a.parent.isEmpty())
        row.setText(2, a.parent);
    row.setInt64(3, a.level);
    row.setInt64(4, a.leaf);
    row.setInt64(5, a.fundId);
    row.setInt64(6, a.xz);
    row.setInt64(7, a.xs);
}

} // namespace

std::vector<Account> accounts(std::size_t count, int fundId)
{
    std::vector<Account> out;
    out.reserve(count);
    Builder builder{out, count, fundId};
    // Each pass adds one top account with its whole subtree. For 100,000 accounts, nine passes
    // give 99,999 and the tenth adds only 1010. Names repeat after ten tops, codes do not.
    for (int top = 1; out.size() < count; ++top)
        builder.add(QString::number(1000 + top), TopNames[std::size_t(top - 1) % TopNames.size()].toString(),
                    QString(), 0);
    return out;
}

void appendHostFields(Recordset& target)
{
    appendField(target, u"VC_CODE"_s, AdoType::VarWChar, 20);
    appendField(target, u"VC_Name"_s, AdoType::VarWChar, 100);
    appendField(target, u"vc_parent"_s, AdoType::VarWChar, 20);
    appendField(target, u"L_Level"_s, AdoType::Integer, 4);
    appendField(target, u"L_Leaf"_s, AdoType::Integer, 4);
    appendField(target, u"l_fundid"_s, AdoType::Integer, 4);
    appendField(target, u"XZ"_s, AdoType::Integer, 4);
    appendField(target, u"XS"_s, AdoType::Integer, 4);
}

void appendScreenFields(Recordset& target)
{
    // These become columns 8 to 11 only when appended after the eight host fields.
    for (const QString& name : {u"B_Expand"_s, u"B_Visible"_s, u"XZTMP"_s, u"XSTMP"_s})
        appendField(target, name, AdoType::Boolean, 1);
}

RecordsetPtr hostRecordset(const std::vector<Account>& accounts)
{
    RecordsetPtr rs = Recordset::create();
    appendHostFields(*rs);
    rs->open();
    {
        Recordset::RowAppender row(*rs);
        for (const Account& a : accounts) {
            appendHostValues(row, a);
            row.endRow();
        }
    }
    rs->moveFirst();
    return rs;
}

RecordsetPtr screenRecordset(const std::vector<Account>& accounts)
{
    RecordsetPtr rs = Recordset::create();
    appendHostFields(*rs);
    appendScreenFields(*rs);
    rs->open();
    {
        Recordset::RowAppender row(*rs);
        for (const Account& a : accounts) {
            appendHostValues(row, a);
            // A row is visible exactly when its parent is expanded, hence the limits 1 and 2.
            row.setBool(8, a.level <= 1);
            row.setBool(9, a.level <= 2);
            row.setBool(10, a.xz == 1);
            row.setBool(11, a.xs == 1);
            row.endRow();
        }
    }
    rs->moveFirst();
    return rs;
}

} // namespace SyntheticChart
