#include "service/SqlBusinessService.h"

#include "core/MessageExcerpt.h"
#include "service/MethodCall.h"
#include "service/OperatorRoles.h"
#include "service/Operators.h"
#include "service/ParamText.h"
#include "service/ServiceError.h"
#include "service/Transaction.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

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

SqlBusinessService::~SqlBusinessService() = default;

bool SqlBusinessService::login(const QString& operatorName, const QString& password, QString& errorText)
{
    m_operatorId.reset();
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
        m_operatorId.reset();
        errorText = error.message();
        return false;
    }
    if (!m_operatorId)
        errorText = u"操作员名称或密码错误"_s;
    return m_operatorId.has_value();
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
    AuditEntry audit;
    audit.operatorId = m_operatorId;
    audit.method = method;
    try {
        if (!m_operatorId)
            throw ServiceError(u"尚未登录操作员，不能调用业务方法"_s);
        const ParamText params(paramXml);
        MethodCall call{*m_database, *m_operatorId, params, result, audit, m_charts, m_entries};
        entry->handler(call);
        return 0;
    } catch (const Exception& error) {
        errorText = error.message();
    } catch (const std::exception& error) {
        errorText = u"业务服务内部错误：%1"_s.arg(QString::fromUtf8(error.what()));
    }
    result = Variant();
    if (entry->audited)
        recordRefusal(audit, errorText);
    return -1;
}

void SqlBusinessService::recordRefusal(AuditEntry& audit, QString& errorText)
{
    audit.outcome = AuditOutcome::Refused;
    audit.detail = errorText;
    try {
        m_database->retryWhileBusy([&] {
            Transaction transaction(*m_database, Transaction::Kind::Write);
            if (m_database->backend() == Backend::Postgres)
                recordRefusalOnServer(*m_database, audit);
            else
                writeAudit(*m_database, audit);
            transaction.commit();
        });
    } catch (const Exception& error) {
        errorText += u"\n（此次拒绝未能写入审计记录：%1）"_s.arg(error.message());
    }
}
