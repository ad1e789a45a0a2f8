/*
 * Builds parameter texts and runs business calls that must answer with a recordset.
 * requireRecordset folds a failed call, a missing recordset and an unreadable result into one
 * pattern of status and text.
 */
#include "qefaLib/HostQuery.h"

#include "Dllinterface.h"
#include "core/Exception.h"
#include "xml/XmlDocument.h"

using namespace Qt::StringLiterals;

QString paramXml(std::initializer_list<std::pair<QString, QString>> attributes)
{
    XmlDocument document = XmlDocument::withRoot(u"Param");
    XmlElement root = document.root();
    for (const auto& [name, value] : attributes)
        root.setAttribute(name, value);
    return document.xml();
}

int requireRecordset(const QString& method, const QString& paramText, RecordsetPtr& recordset,
                     QString& errorText)
{
    recordset = nullptr;
    errorText.clear();
    try {
        BusinessAnswer answer = queryRecordset(method, paramText);
        if (!answer.succeeded()) {
            errorText = answer.errorText.isEmpty() ? u"业务方法“%1”执行失败"_s.arg(method) : answer.errorText;
            return answer.status;
        }
        // A successful call without a recordset falls through to -1 instead of returning its
        // success status.
        if (answer.recordset != nullptr) {
            recordset = std::move(answer.recordset);
            return answer.status;
        }
        errorText = u"业务方法“%1”没有返回数据"_s.arg(method);
    } catch (const Exception& e) {
        // BussinessMethod already turns the service's exceptions into a status, so this one stems
        // from reading the result.
        errorText = u"业务方法“%1”返回的数据无法读取：%2"_s.arg(method, e.message());
    }
    return -1;
}
