#pragma once

#include "contract/PlugInContract.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <utility>

// A creator's side of the context callback: answers from a queue and keeps the texts it was
// handed. The callback's user data is the script itself.
class ContextCallbackScript {
public:
    void answer(bool result, const QString& text = {}) { m_answers.emplace_back(result, text); }

    static bool callback(std::intptr_t userData, QString& text)
    {
        auto* script = reinterpret_cast<ContextCallbackScript*>(userData);
        script->received.append(text);
        if (script->m_answers.empty())
            return false;
        const auto [result, answer] = script->m_answers.front();
        script->m_answers.pop_front();
        text = answer;
        return result;
    }
    std::intptr_t userData() { return reinterpret_cast<std::intptr_t>(this); }

    QStringList received; // the texts as the frame handed them over

private:
    std::deque<std::pair<bool, QString>> m_answers;
};
