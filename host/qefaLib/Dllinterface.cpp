/*
 * Passes business calls by name to the service the host registers, and turns result texts into
 * recordsets. queryRecordset chains BussinessMethod and XmlToRecordSet, reading the text only
 * after a successful call. The service pointer and the operator number are shared by the whole
 * process, so registration must come before the first call.
 */
#include "Dllinterface.h"

#include "core/HandlerErrors.h"
#include "qefaLib/BusinessService.h"
#include "xml/RecordsetXml.h"

using namespace Qt::StringLiterals;

namespace {

// Not owned: nothing here deletes it, so the service must outlive its registration.
IBusinessService* registeredService = nullptr;
int currentOperator = 0;

} // namespace

void registerBusinessService(IBusinessService* service)
{
    registeredService = service;
}

void setCurrentUserID(int operatorId)
{
    currentOperator = operatorId;
}

int CurrentUserID()
{
    return currentOperator;
}

int BussinessMethod(const QString& methodName, const QString& paramXml, Variant& result, QString& errorText)
{
    if (registeredService == nullptr) {
        result = Variant();
        errorText = u"主机未提供业务服务，无法调用业务方法“%1”"_s.arg(methodName);
        return -1;
    }
    try {
        return registeredService->call(methodName, paramXml, result, errorText);
    } catch (...) {
        // The service contract forbids throwing; callers of this function rely on that.
        result = Variant();
        errorText =
            u"业务方法“%1”执行失败：%2"_s.arg(methodName, handlerErrorMessage(std::current_exception()));
        return -1;
    }
}

void XmlToRecordSet(QStringView xml, RecordsetPtr& recordset)
{
    // This runs outside BussinessMethod's try block, so an exception from reading the text reaches
    // the caller.
    recordset = xml.isEmpty() ? nullptr : readRecordsetXml(xml);
}

BusinessAnswer queryRecordset(const QString& methodName, const QString& paramXml)
{
    BusinessAnswer answer;
    Variant result;
    answer.status = BussinessMethod(methodName, paramXml, result, answer.errorText);
    if (answer.succeeded())
        XmlToRecordSet(result.toString(), answer.recordset);
    return answer;
}
