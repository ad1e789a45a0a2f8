/*
 * Gathers the frame's state for the tab in view and tells a single listener when it may have
 * changed. Tab changes, dataset signals and noted loads all end in notifyStatus, which passes no
 * data; the figures are read through status().
 */
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "data/TADODataSet.h"
#include "data/TDataSource.h"
#include "ui/TPageControl.h"

WorkStatus TFramZEPLO_PLUS_List::status()
{
    const TableState& table = stateOf(ActiveTable());
    const TADODataSet* shown = table.dataSet;
    WorkStatus status;
    status.accountSetId = FFundID;
    status.grant = FGrant;
    status.tabCaption = pagecontrol1->ActivePage() ? pagecontrol1->ActivePage()->Caption() : QString();
    status.rowsShown = shown->Active() ? shown->RecordCount() : 0;
    // allRows is a clone taken before the tree's filter is set, so accounts in collapsed branches
    // count too; it is null, giving 0, after a load without a recordset.
    status.accountCount = table.allRows ? table.allRows->recordCount() : 0;
    status.differingAccounts = m_review.differingAccounts();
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
    for (const TableState& table : m_tables) {
        m_statusConnections.add(connect(table.items->dsData, &TDataSource::dataSetChanged, this, notify));
        m_statusConnections.add(connect(table.items->dsData, &TDataSource::activeChanged, this, notify));
    }
}

void TFramZEPLO_PLUS_List::noteLoad()
{
    // The review and the refresh time are set before the listener is told, since status() reports
    // both.
    m_review = CopyReview(AllRows(TAccountTable::Verified), AllRows(TAccountTable::Unverified));
    markDifferences();
    m_lastRefresh = QDateTime::currentDateTime();
    notifyStatus();
}

void TFramZEPLO_PLUS_List::notifyStatus() const
{
    if (m_statusListener)
        m_statusListener();
}
