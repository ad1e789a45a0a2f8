/*
 * Replays prepared answers to business service calls so that code under test runs without a real
 * service. Creating the object registers it with the framework; tests fill the answer table, the
 * code under test arrives through call(), and the call log shows what it asked. recordsetText()
 * builds result texts for such answers.
 */
#include "ScriptedBusinessService.h"

#include "xml/RecordsetXml.h"

using namespace Qt::StringLiterals;

ScriptedBusinessService::ScriptedBusinessService()
{
    registerBusinessService(this);
}

ScriptedBusinessService::~ScriptedBusinessService()
{
    registerBusinessService(nullptr);
}

void ScriptedBusinessService::answer(const QString& method, const QString& resultText, int result)
{
    // The texts are captured by value because the handler runs later, when the caller's strings
    // may be gone.
    answerWith(method, [resultText, result](const QString&) { return Answer{result, resultText, {}}; });
}

void ScriptedBusinessService::fail(const QString& method, const QString& errorText, int result)
{
    answerWith(method, [errorText, result](const QString&) { return Answer{result, {}, errorText}; });
}

void ScriptedBusinessService::answerWith(const QString& method, Handler handler)
{
    // A second entry for the same method replaces the first.
    m_answers.insert(method, std::move(handler));
}

int ScriptedBusinessService::call(const QString& method, const QString& paramXml, Variant& result,
                                  QString& errorText)
{
    // Logged before the lookup, so calls to unknown methods are recorded too.
    m_calls.push_back({method, paramXml});
    const auto it = m_answers.constFind(method);
    if (it == m_answers.constEnd()) {
        errorText = u"未知的业务方法：%1"_s.arg(method);
        return -1;
    }
    const Answer answer = (*it)(paramXml);
    // A negative result sets only errorText; zero or more sets only result.
    if (answer.result < 0) {
        errorText = answer.errorText;
    } else {
        result = answer.text;
    }
    return answer.result;
}

std::vector<ScriptedBusinessService::Call> ScriptedBusinessService::callsOf(const QString& method) const
{
    std::vector<Call> result;
    for (const Call& call : m_calls) {
        if (call.method == method)
            result.push_back(call);
    }
    return result;
}

QString recordsetText(const std::vector<FieldDef>& fields, const std::vector<std::vector<Variant>>& rows)
{
    RecordsetXmlWriter writer(fields);
    for (const std::vector<Variant>& row : rows) {
        writer.beginRow();
        for (const Variant& value : row) {
            if (value.isNull())
                writer.addNull();
            else
                writer.addValue(value);
        }
        writer.endRow();
    }
    return QString::fromUtf8(writer.finish());
}
