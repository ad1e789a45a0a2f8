/*
 * Dispatches business calls by name to handler functions and turns whatever they throw into a
 * negative result with an error text. A login must come first, since the operator it stores is
 * handed to every handler. When an audited method is refused, its audit row joins a queue in
 * memory, which is written in one transaction at once, after a later successful call, or on
 * destruction. The backend decides how a login is checked and how a refusal's row is written.
 */
#include "service/SqlBusinessService.h"

#include "core/MessageExcerpt.h"
#include "service/MethodCall.h"
#include "service/OperatorRoles.h"
#include "service/Operators.h"
#include "service/ParamText.h"
#include "service/ServiceError.h"
#include "service/Transaction.h"

#include <QDateTime>
#include <QDebug>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// One row of the dispatch table; audited marks the methods whose refusals call() must record.
struct Method {
    QStringView name;
    MethodHandler handler;
    bool audited;
};

constexpr std::array Methods{
    Method{u"qeZEPLO_PLUS_CashAccount_List", listCashAccounts, false},
    Method{u"qeZEPLO_PLUS_CashAccount_is_no_same", compareCopies, false},
    Method{u"qeZEPLO_PLUS_CashAccount_changed_userid", pendingEditor, false},
    Method{u"qeZEPLO_PLUS_CashAccount_Add", addCashEntry, true},
    Method{u"qeZEPLO_PLUS_CashAccount_Del", deleteCashEntry, true},
    Method{u"qeZEPLO_PLUS_CashAccount_Edt", changeCashEntry, true},
    Method{u"qeZEPLO_PLUS_CashAccount_Verify", verifyOrReject, true},
    Method{u"Get_Account_SysParam", accountSysParam, false},
    Method{u"qeHost_BookList", bookList, false},
    Method{u"qeHost_Dictionary", dictionary, false},
    Method{u"qeHost_DatabaseDate", databaseDate, false},
    Method{u"qeHost_PendingEdit", pendingEdit, false},
};

// The match is exact, case included; the pointer stays valid because the table is a constant with
// static lifetime.
const Method* findMethod(const QString& name)
{
    for (const Method& method : Methods) {
        if (method.name == name)
            return &method;
    }
    return nullptr;
}

} // namespace

SqlBusinessService::SqlBusinessService(std::unique_ptr<Database> database) : m_database(std::move(database))
{
}

SqlBusinessService::~SqlBusinessService()
{
    if (m_keptRefusals.empty())
        return;
    // An exception leaving a destructor would end the program, so a failure here is only logged,
    // with the number of rows lost.
    try {
        writeKeptRefusals(true);
    } catch (const Exception& error) {
        qWarning().noquote()
            << u"%1 条拒绝的审计记录未能写入：%2"_s.arg(m_keptRefusals.size()).arg(error.message());
    }
}

bool SqlBusinessService::login(const QString& operatorName, const QString& password, QString& errorText)
{
    logout();
    errorText.clear();
    try {
        if (m_database->backend() == Backend::Postgres) {
            m_operatorId = logInToServer(*m_database, operatorName, password);
        } else {
            Transaction transaction(*m_database, Transaction::Kind::Read);
            m_operatorId = authenticateOperator(*m_database, operatorName, password);
            transaction.commit();
        }
    } catch (const Exception& error) {
        // The id may already be set when commit() throws, so it is cleared again here.
        m_operatorId.reset();
        errorText = error.message();
        return false;
    }
    // An empty id without an exception means that the name or password did not match; other
    // failures took the catch above.
    if (!m_operatorId) {
        errorText = u"操作员名称或密码错误（%1）"_s.arg(m_database->label());
        return false;
    }
    m_operatorName = operatorName;
    return true;
}

int SqlBusinessService::call(const QString& method, const QString& paramXml, Variant& result,
                             QString& errorText)
{
    result = Variant();
    errorText.clear();
    const Method* entry = findMethod(method);
    if (!entry) {
        errorText = u"未知的业务方法“%1”"_s.arg(messageExcerpt(method));
        return -1;
    }
    // Declared outside the try block, so that what was filled in before an exception is still
    // there for recordRefusal().
    AuditEntry audit;
    RefusalReason reason = RefusalReason::Failed;
    audit.operatorId = m_operatorId;
    audit.method = method;
    Refusal cause = Refusal::ByRules;
    try {
        // Thrown inside the try block, so a call without a login is refused like any other, and an
        // audited method still gets its row, with no operator id.
        if (!m_operatorId)
            throw ServiceError(u"尚未登录操作员，不能调用业务方法"_s);
        const ParamText params(paramXml);
        MethodCall call{*m_database, *m_operatorId, params, result, audit, m_charts, m_entries};
        entry->handler(call);
        // The call has already succeeded, so a lock met here must neither delay its answer nor
        // turn it into a failure.
        if (!m_keptRefusals.empty()) {
            try {
                writeKeptRefusals(false);
            } catch (const ServiceError&) {
                // Still locked: the next call tries again.
            }
        }
        return 0;
    } catch (const RecordedRefusal& refusal) {
        // Returns before recordRefusal(), which would write a second row. This handler and the
        // next must precede the one for Exception, their base class, which would otherwise catch
        // both.
        errorText = refusal.message();
        result = Variant();
        return -1;
    } catch (const ParameterError& error) {
        errorText = error.message();
        reason = RefusalReason::Parameters;
    } catch (const Exception& error) {
        errorText = error.message();
        cause = dynamic_cast<const DatabaseBusy*>(&error)       ? Refusal::Busy
                : dynamic_cast<const DatabaseFileGone*>(&error) ? Refusal::FileGone
                                                                : Refusal::ByRules;
    } catch (const std::exception& error) {
        errorText = u"业务服务内部错误：%1"_s.arg(QString::fromUtf8(error.what()));
    }
    // A handler may have filled part of the result before it threw.
    result = Variant();
    if (entry->audited)
        recordRefusal(audit, cause, reason, errorText);
    return -1;
}

void SqlBusinessService::recordRefusal(AuditEntry& audit, Refusal cause, RefusalReason reason,
                                       QString& errorText)
{
    // No row goes where nobody will read it.
    if (cause == Refusal::FileGone)
        return;
    audit.outcome = AuditOutcome::Refused;
    audit.detail = errorText;
    // A row kept for later still tells the time of the refusal. SQLite's clock is this machine's;
    // the server stamps the rows it writes itself.
    audit.loggedAt = QDateTime::currentDateTime().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
    // Queued before writing, so it goes out together with older rows and after them.
    m_keptRefusals.push_back({audit, reason});
    // Waiting again for the lock that refused the call would only keep the operator waiting twice.
    const QString kept = u"\n（数据库正忙，此次拒绝的审计记录稍后写入）"_s;
    if (cause == Refusal::Busy) {
        errorText += kept;
        return;
    }
    try {
        writeKeptRefusals(true);
    } catch (const DatabaseBusy&) {
        errorText += kept;
    } catch (const Exception& error) {
        // Only the new row is dropped: with two rows kept earlier, those two stay queued, whereas
        // the busy case above keeps all three.
        m_keptRefusals.pop_back();
        errorText += u"\n（此次拒绝未能写入审计记录：%1）"_s.arg(error.message());
    }
}

void SqlBusinessService::writeKeptRefusals(bool waitForLock)
{
    // All rows share one transaction, and the queue is cleared only after it has committed. A
    // failed attempt therefore leaves every row queued and none stored, and the work can run again
    // without doubling rows.
    const auto write = [this] {
        Transaction transaction(*m_database, Transaction::Kind::Write);
        for (const KeptRefusal& kept : m_keptRefusals) {
            if (m_database->backend() == Backend::Postgres)
                recordRefusalOnServer(*m_database, kept.row, kept.reason);
            else
                writeAudit(*m_database, kept.row);
        }
        transaction.commit();
    };
    if (waitForLock)
        m_database->retryWhileBusy(write);
    else
        m_database->runWithoutWaiting(write);
    m_keptRefusals.clear();
}
