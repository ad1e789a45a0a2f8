#include "account_settings/QeZEPLO_PLUS_List.h"
#include "data/TADODataSet.h"
#include "data/TDataSource.h"
#include "ui/TPageControl.h"

WorkStatus TFramZEPLO_PLUS_List::status()
{
    const TAccountTable table =
        pagecontrol1->ActivePageIndex() == 1 ? TAccountTable::Unverified : TAccountTable::Verified;
    const RecordsetPtr& allRows = table == TAccountTable::Verified ? m_allRows_yfh : m_allRows_wfh;
    const TADODataSet* shown = DataSetOf(table);
    WorkStatus status;
    status.accountSetId = FFundID;
    status.grant = FGrant;
    status.tabCaption = pagecontrol1->ActivePage() ? pagecontrol1->ActivePage()->Caption() : QString();
    status.rowsShown = shown->Active() ? shown->RecordCount() : 0;
    status.accountCount = allRows ? allRows->recordCount() : 0;
    status.differingAccounts = m_differingAccounts;
    status.lastRefresh = m_lastRefresh;
    return status;
}

void TFramZEPLO_PLUS_List::setStatusListener(std::function<void()> listener)
{
    m_statusListener = std::move(listener);
}

void TFramZEPLO_PLUS_List::watchStatus()
{
    const auto notify = [this] { notifyStatus(); };
    m_statusConnections.add(connect(pagecontrol1, &QTabWidget::currentChanged, this, notify));
    for (TBaseListFrame* items : {CrashAccountItems_yfh, CrashAccountItems_wfh}) {
        m_statusConnections.add(connect(items->dsData, &TDataSource::dataSetChanged, this, notify));
        m_statusConnections.add(connect(items->dsData, &TDataSource::activeChanged, this, notify));
    }
}

void TFramZEPLO_PLUS_List::noteLoad()
{
    m_differences = Comparison().differences();
    m_differingAccounts = m_allRows_yfh && m_allRows_wfh ? static_cast<int>(m_differences.size()) : 0;
    markDifferences();
    m_lastRefresh = QDateTime::currentDateTime();
    notifyStatus();
}

void TFramZEPLO_PLUS_List::notifyStatus() const
{
    if (m_statusListener)
        m_statusListener();
}
