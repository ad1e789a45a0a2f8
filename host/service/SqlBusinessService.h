#pragma once

#include "qefaLib/BusinessService.h"
#include "service/AuditLog.h"
#include "service/ChartCache.h"
#include "service/Database.h"
#include "service/EntriesCache.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

// The server side of the business methods over Qt SQL, for the host process. Synchronous, on the
// thread that created it, with one connection of its own; several objects (in several processes
// or threads) may share one database.
//
// Methods the module calls: "qeZEPLO_PLUS_CashAccount_List", "..._Add", "..._Del", "..._Edt",
// "..._Verify", "..._changed_userid", "..._is_no_same", "Get_Account_SysParam"; and the host's own
// "qeHost_BookList", "qeHost_Dictionary", "qeHost_DatabaseDate", "qeHost_PendingEdit"
// (BusinessService.h). "..._is_no_same" answers CC and, beside it, the versions of the set's chart
// and entries (L_CHART_VERSION, L_ENTRIES_VERSION), which every change of either copy moves.
//
// Every call acts as the logged-in operator (login()), never as an operator named in the
// parameter text; without a login every method is refused. Each call is one transaction; a
// refused call changes nothing and returns -1 with a Chinese error text. Changes, verifications
// and rejections are written to the audit table whether accepted or refused. The row of a refusal
// that the database's lock caused (or whose row meets the lock) is kept and written after the
// next call that succeeds, or with the next refusal, or at the latest when the service is
// destroyed; its error text says so. A lost PostgreSQL connection is reopened when the next
// transaction begins (Transaction.h). A SQLite file deleted or replaced while the service has it
// open takes no change (Database::requireFileAtPath).
//
// What the service enforces, as the screen does: the operator's right bits on the account set
// (1 change, 4 verify, 8 reject; a viewer may read only); one operator at a time holds pending
// edits of an unverified copy; the maker never verifies or rejects the maker's own edits; the
// verified copy changes directly only while verification is off (VerificationRule.h). A change
// whose entry no longer is as the screen showed it (another desktop came first) is refused.
// On a SQLite file the service applies these rules itself; on PostgreSQL the server does (its
// functions, ServerRules.h), the service only parsing the parameter texts and writing the answers.
class SqlBusinessService : public IBusinessService {
public:
    explicit SqlBusinessService(std::unique_ptr<Database> database);
    ~SqlBusinessService() override;

    // Checks the password against the operator's salted hash (SQLite), or logs in to the server
    // as the operator's role (PostgreSQL). On success the service acts as that operator; on
    // failure nobody is logged in and errorText says so, naming the database, with one text for
    // an unknown name and a wrong password.
    bool login(const QString& operatorName, const QString& password, QString& errorText);
    void logout()
    {
        m_operatorId.reset();
        m_operatorName.clear();
    }
    std::optional<int> operatorId() const { return m_operatorId; }
    // The logged-in operator's name, as the login matched it; empty without a login.
    const QString& operatorName() const { return m_operatorName; }

    Database& database() { return *m_database; }

    int call(const QString& method, const QString& paramXml, Variant& result, QString& errorText) override;

private:
    enum class Refusal { ByRules, Busy, FileGone };
    // Writes the refused call's audit row with the kept ones, or keeps it while the database is
    // locked; errorText says when the row is kept or cannot be written.
    void recordRefusal(AuditEntry& audit, Refusal cause, RefusalReason reason, QString& errorText);
    // Writes the kept rows, waiting for the lock or not; raises ServiceError and keeps them when
    // they cannot be written.
    void writeKeptRefusals(bool waitForLock);

    std::unique_ptr<Database> m_database;
    struct KeptRefusal {
        AuditEntry row;
        RefusalReason reason;
    };
    std::vector<KeptRefusal> m_keptRefusals; // refusals whose rows met the lock, oldest first
    std::optional<int> m_operatorId;
    QString m_operatorName;
    ChartCache m_charts;
    EntriesCache m_entries;
};
