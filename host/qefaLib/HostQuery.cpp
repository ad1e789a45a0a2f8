/*
 * Builds parameter texts for business calls and runs those that return a recordset, folding a
 * failed call, an empty result and unreadable data into one negative code with an error text.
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

int queryRecordset(const QString& method, const QString& paramText, RecordsetPtr& recordset,
                   QString& errorText)
{
    Variant result;
    recordset = nullptr;
    // Cleared first, so that text left by the caller cannot pass for this call's error below.
    errorText.clear();
    const int code = BussinessMethod(method, paramText, result, errorText);
    if (code < 0) {
        if (errorText.isEmpty())
            errorText = u"业务方法“%1”执行失败"_s.arg(method);
        return code;
    }
    try {
        XmlToRecordSet(result.toString(), recordset);
        if (recordset != nullptr)
            return code;
        errorText = u"业务方法“%1”没有返回数据"_s.arg(method);
    } catch (const Exception& e) {
        errorText = u"业务方法“%1”返回的数据无法读取：%2"_s.arg(method, e.message());
    }
    // Both failures after a successful call end here, so a recordset never accompanies a negative
    // code.
    recordset = nullptr;
    return -1;
}
