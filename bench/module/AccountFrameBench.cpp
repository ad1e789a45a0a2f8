/*
 * Builds a synthetic account set in a database, logs a service in to it and opens the
 * account-settings frame on top, ready for timing. The constructor fills the database over a
 * short-lived connection, and only afterwards does the service get its own. chartRows and
 * markEntriesChanged share another connection, opened on first need. LoadedFrame calls use()
 * before it creates its frame, so that the frame's business calls reach this set's service.
 */
#include "AccountFrameBench.h"

#include "account_settings/QeZEPLO_PLUS_List.h"
#include "bench/support/ListFloor.h"
#include "contract/VerificationParameter.h"
#include "data/TADODataSet.h"
#include "qefaLib/BusinessService.h"
#include "service/AccountSets.h"
#include "service/Chart.h"
#include "service/Operators.h"
#include "service/SyntheticChart.h"
#include "service/Transaction.h"
#include "tests/host/service/PostgresTestServer.h"

using namespace Qt::StringLiterals;

namespace {

bool benchContext(std::intptr_t, QString& text)
{
    text = uR"(<param FundID="%1" iGrant="1" Verify="1"/>)"_s.arg(AccountSetBench::FundId);
    return true;
}

std::vector<AccountSpec> wideBranch()
{
    std::vector<AccountSpec> branch{{u"9999"_s, u"宽科目"_s, {}},
                                    {u"999901"_s, u"宽科目一"_s, u"9999"_s},
                                    {AccountSetBench::wideParent(), u"宽科目二"_s, u"999901"_s}};
    for (int child = 0; child < 100; ++child) {
        // Padding to two digits keeps the child codes equally long: child 7 becomes 9999010107,
        // child 99 becomes 9999010199.
        branch.push_back({AccountSetBench::wideParent() + u"%1"_s.arg(child, 2, 10, QChar(u'0')), u"子科目"_s,
                          AccountSetBench::wideParent()});
    }
    return branch;
}

} // namespace

const QString& AccountSetBench::wideParent()
{
    static const QString code = u"99990101"_s;
    return code;
}

// m_folder is declared before m_location, so the directory exists when its path is taken here.
AccountSetBench::AccountSetBench(int accounts, Backend backend)
    : m_location(DatabaseLocation::sqliteFile(m_folder.filePath(u"bench.sqlite"_s)))
{
    if (backend == Backend::Postgres) {
        PostgresTestServer* server = PostgresTestServer::instance();
        // Without a server m_service stays null, which available() reports and use() checks.
        if (!server)
            return;
        m_location = DatabaseLocation::postgresUrl(server->createDatabase());
    }
    {
        Database db(m_location);
        generateSyntheticAccountSet(db, FundId, accounts);
        Transaction transaction(db, Transaction::Kind::Write);
        addAccounts(db, FundId, wideBranch());
        // The login at the end of the constructor needs this operator committed first.
        addOperator(db, u"bench"_s, u"bench-pw"_s, 1000);
        grantRights(db, u"bench"_s, FundId, 1);
        transaction.commit();
    }
    m_service = std::make_unique<SqlBusinessService>(std::make_unique<Database>(m_location));
    QString error;
    m_service->login(u"bench"_s, u"bench-pw"_s, error);
}

// Members are destroyed in reverse order of declaration, so the owner connection and the service
// go before m_folder removes its directory.
AccountSetBench::~AccountSetBench() = default;

void AccountSetBench::setVerificationParameter(const QString& value)
{
    Database db(m_location);
    Transaction transaction(db, Transaction::Kind::Write);
    setSystemParameter(db, VerificationParameterFundId, VerificationParameterName, value);
    transaction.commit();
}

void AccountSetBench::use()
{
    if (!m_service)
        return;
    registerBusinessService(m_service.get());
    // If the service has no operator id, the current user becomes 0.
    setCurrentUserID(m_service->operatorId().value_or(0));
}

Database& AccountSetBench::ownerConnection()
{
    if (!m_ownerConnection)
        m_ownerConnection = std::make_unique<Database>(m_location);
    return *m_ownerConnection;
}

std::size_t AccountSetBench::chartRows()
{
    return selectChartRows(ownerConnection(), FundId);
}

void AccountSetBench::markEntriesChanged()
{
    ::markEntriesChanged(ownerConnection(), FundId);
}

LoadedFrame::LoadedFrame(AccountSetBench& accounts, bool load)
{
    m_window.resize(800, 500);
    accounts.use();
    m_frame = static_cast<TFramZEPLO_PLUS_List*>(SHOW_ZEPLO_PLUS_LIST(&m_window, 0, &benchContext, 0));
    if (load)
        m_frame->RefreshData();
}

bool LoadedFrame::moveToWideParent()
{
    return m_frame->FDataSet_wfh->Locate(u"vc_code"_s, AccountSetBench::wideParent(), {});
}
