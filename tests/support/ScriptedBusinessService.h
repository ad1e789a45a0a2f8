#pragma once

#include "data/FieldDef.h"
#include "qefaLib/BusinessService.h"

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

// A business service for tests: answers each method from a table, records every call, and
// registers itself with the host framework for its lifetime (putting the previous registration
// back is not supported: tests register one service at a time).
class ScriptedBusinessService : public IBusinessService {
public:
    struct Call {
        QString method;
        QString paramXml;
    };
    struct Answer {
        int result = 0;
        QString text;      // the result text (a recordset text for methods that return data)
        QString errorText; // for a negative result
    };
    using Handler = std::function<Answer(const QString& paramXml)>;

    ScriptedBusinessService();
    ~ScriptedBusinessService() override;
    ScriptedBusinessService(const ScriptedBusinessService&) = delete;
    ScriptedBusinessService& operator=(const ScriptedBusinessService&) = delete;

    // Answers the method with a recordset text, or with a failure.
    void answer(const QString& method, const QString& resultText, int result = 0);
    void fail(const QString& method, const QString& errorText, int result = -1);
    // Answers the method by calling the handler with the parameter text.
    void answerWith(const QString& method, Handler handler);

    // Methods not in the table fail with result -1 and an error text naming them.
    int call(const QString& method, const QString& paramXml, Variant& result, QString& errorText) override;

    const std::vector<Call>& calls() const { return m_calls; }
    std::vector<Call> callsOf(const QString& method) const;
    void clearCalls() { m_calls.clear(); }

private:
    QHash<QString, Handler> m_answers;
    std::vector<Call> m_calls;
};

// A recordset text with the given fields and rows (values converted to the fields' types).
QString recordsetText(const std::vector<FieldDef>& fields, const std::vector<std::vector<Variant>>& rows);
