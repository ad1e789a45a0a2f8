/*
 * Words the work status for the window title and the status bar, keeping no state of its own
 * between calls.
 */
#include "app/HostPresentation.h"

#include "service/Rights.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QString roleText(std::int32_t grant)
{
    QStringList roles;
    if (grant & Rights::Change)
        roles.append(u"制单"_s);
    // Either right is enough for 复核, and holding both still names it once: Change with Reject
    // gives 制单、复核.
    if (grant & (Rights::Verify | Rights::Reject))
        roles.append(u"复核"_s);
    return roles.isEmpty() ? u"只读"_s : roles.join(u"、"_s);
}

QString hostWindowTitle(const QString& operatorName, const QString& databaseName, const WorkStatus& status)
{
    if (status.accountSetId.isEmpty())
        return u"操作员 %1 - 未选账套 - 数据库 %2"_s.arg(operatorName, databaseName);
    const QString set = status.accountSetCaption.isEmpty() ? status.accountSetId : status.accountSetCaption;
    // The four texts go in with one arg call, so a name that itself contains %1 is not substituted
    // again.
    return u"操作员 %1（%2） - 账套 %3 - 数据库 %4"_s.arg(operatorName, roleText(status.grant), set,
                                                          databaseName);
}

HostStatusTexts hostStatusTexts(const WorkStatus& status)
{
    // Without a valid refresh time nothing counts as loaded yet, so the row and account numbers
    // are left out.
    if (!status.lastRefresh.isValid())
        return {u"尚未载入"_s, QString(), u"尚未刷新"_s};
    return {
        u"%1：显示 %2 行，共 %3 个科目"_s.arg(status.tabCaption)
            .arg(status.rowsShown)
            .arg(status.accountCount),
        status.differingAccounts == 0 ? u"两表一致"_s
                                      : u"两表有差异的科目 %1 个"_s.arg(status.differingAccounts),
        u"最后刷新 %1"_s.arg(status.lastRefresh.toString(u"HH:mm:ss"_s)),
    };
}
