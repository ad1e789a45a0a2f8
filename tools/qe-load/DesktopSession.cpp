/*
 * Plays one operator at the screen against the business service and measures it. After the login
 * and the start signal, Desktop repeats a maker's or a checker's cycle until the time is up. Its
 * business calls go through Desktop::call, which times them and counts refusals in a SessionReport
 * owned by runDesktopSession. A maker picks its clicks from the rows of the last unverified list,
 * so a list must have been loaded before a click. The JSON functions at the end turn the report
 * into an object and back.
 */
#include "DesktopSession.h"

#include "BusinessCalls.h"
#include "service/Database.h"
#include "service/SqlBusinessService.h"
#include "xml/RecordsetXml.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QThread>
#include <chrono>
#include <optional>
#include <random>

using namespace Qt::StringLiterals;

namespace {

using namespace loadcalls;

// One account row of a list answer: the columns VC_CODE, XZ and XS.
struct Switches {
    QString code;
    int xz = 0;
    int xs = 0;
};

// A click as the screen turns it into a call, from the switches of the clicked row: the method and
// the record type; no method when the click makes no call.
struct Click {
    QString method;
    QString type;
};

// In the available column, XZ 0 and XS 1 give Edt with type 1, while XZ 1 and XS 1 give Edt with
// type 2. In the other column a row with XZ set gives no method, and otherwise XS decides between
// Add and Del, both with type 2.
Click clickOn(const Switches& row, bool availableColumn)
{
    if (availableColumn) {
        if (row.xz == 0 && row.xs == 0)
            return {Add, u"1"_s};
        if (row.xz == 1 && row.xs == 0)
            return {Del, u"1"_s};
        return {Edt, row.xz == 1 ? u"2"_s : u"1"_s};
    }
    if (row.xz != 0)
        return {};
    return row.xs == 0 ? Click{Add, u"2"_s} : Click{Del, u"2"_s};
}

// Keeps references to the plan and the report, so both must outlive it. The login must succeed
// before run, since the cycles dereference the operator's id.
class Desktop {
public:
    Desktop(const SessionPlan& plan, SessionReport& report)
        : m_plan(plan), m_report(report),
          m_service(std::make_unique<Database>(DatabaseLocation::fromText(plan.database))),
          m_random(plan.seed), m_fund(QString::number(plan.fundId))
    {
    }

    bool logIn(QString& errorText)
    {
        return m_service.login(m_plan.operatorName, m_plan.password, errorText);
    }

    // The deadline is tested between cycles and, for a maker, before each click. A cycle under way
    // is not broken off, so a session can end somewhat after its time.
    void run()
    {
        const QDeadlineTimer end(std::chrono::seconds(m_plan.seconds));
        while (!end.hasExpired()) {
            if (m_plan.checker)
                check();
            else
                make(end);
        }
    }

private:
    // One business call, timed; the text of its result, none when it was refused.
    std::optional<QString> call(const QString& method, const QString& params)
    {
        Variant result;
        QString errorText;
        const auto start = std::chrono::steady_clock::now();
        const int code = m_service.call(method, params, result, errorText);
        // The time is taken before the bookkeeping, so the latency covers the service call alone.
        // Refused calls are timed as well.
        const auto took = std::chrono::steady_clock::now() - start;
        m_report.latencies[method].push_back(
            std::chrono::duration_cast<std::chrono::microseconds>(took).count());
        // These are the calls counted for comparison with the audit trail. If the service audits
        // another method, it belongs here too, or the totals drift apart.
        const bool audited = method == Add || method == Del || method == Edt || method == Verify;
        if (code < 0) {
            ++m_report.refusals[method][errorText];
            m_report.refusedAudited += audited ? 1 : 0;
            return std::nullopt;
        }
        m_report.acceptedAudited += audited ? 1 : 0;
        // An accepted call without a result gives an empty text, which callers can tell from the
        // nullopt of a refusal.
        return result.isNull() ? QString() : result.toString();
    }

    void pause() const { QThread::msleep(ulong(m_plan.pauseMs)); }

    // The verified list is loaded for its cost alone. A refused unverified list leaves the earlier
    // rows in place.
    void list(bool verified)
    {
        const std::optional<QString> text = call(List, listParams(m_fund, verified));
        if (!verified && text)
            m_unverified = switchesOf(*text);
    }
    // A refused call counts as no difference, so a checker then does not verify.
    bool copiesDiffer()
    {
        const std::optional<QString> text = call(IsNoSame, fundParams(m_fund));
        return text && firstValue(*text, u"CC"_s) == u"1"_s;
    }
    // No value means that nobody holds the set or that the call was refused.
    std::optional<int> pendingEditor()
    {
        const std::optional<QString> text = call(ChangedUser, fundParams(m_fund));
        const QString editor = text ? firstValue(*text, u"vc_llr"_s) : QString();
        return editor.isEmpty() ? std::nullopt : std::optional<int>(editor.toInt());
    }
    // The frame's refresh: the verified copy, the unverified copy, the difference, the editor.
    std::optional<int> refresh(bool& differ)
    {
        list(true);
        list(false);
        differ = copiesDiffer();
        return pendingEditor();
    }

    // One refresh is followed by at most three clicks. The empty test is repeated because a click
    // can reload the list.
    void make(const QDeadlineTimer& end)
    {
        bool differ = false;
        refresh(differ);
        pause();
        for (int click = 0; click < 3 && !end.hasExpired() && !m_unverified.empty(); ++click) {
            clickSwitch();
            pause();
        }
    }

    void clickSwitch()
    {
        // The one-editor gate, asked at the click as the screen asks it; a refused click sends nothing.
        const std::optional<int> editor = pendingEditor();
        if (editor && *editor != *m_service.operatorId())
            return;
        // The list must not be empty here: size minus 1 would wrap round to a huge index.
        std::uniform_int_distribution<std::size_t> pick(0, m_unverified.size() - 1);
        // A reference into m_unverified, which list(false) below replaces; the row must not be
        // used after that.
        const Switches& row = m_unverified[pick(m_random)];
        const Click click = clickOn(row, std::bernoulli_distribution(0.5)(m_random));
        if (!click.method.isEmpty()) {
            const std::optional<QString> done =
                call(click.method, changeParams(m_fund, row.code, click.type));
            if (done)
                list(false);
        }
        // Asked again even when the click made no call or was refused.
        pendingEditor();
    }

    void check()
    {
        bool differ = false;
        const std::optional<int> editor = refresh(differ);
        pause();
        // The answers date from before the pause, so another operator may have changed the set by
        // now. A Verify refused for that is counted like other refusals.
        if (!differ || !editor || *editor == *m_service.operatorId())
            return;
        const bool verify = std::bernoulli_distribution(2.0 / 3.0)(m_random);
        call(Verify, verifyParams(m_fund, verify));
        // The copy that the decision changed is reloaded first: the verified one after a
        // verification, the unverified one after a rejection.
        list(verify);
        list(!verify);
        pendingEditor();
        pause();
    }

    static std::vector<Switches> switchesOf(const QString& text)
    {
        const RecordsetPtr rows = readRecordsetXml(QStringView(text));
        const int code = rows->requireField(u"VC_CODE");
        const int xz = rows->requireField(u"XZ");
        const int xs = rows->requireField(u"XS");
        std::vector<Switches> switches;
        switches.reserve(std::size_t(rows->recordCount()));
        // Recordset rows run from 1 up to and including recordCount.
        for (int i = 1; i <= rows->recordCount(); ++i)
            switches.push_back({rows->valueAt(i, code).toString(), rows->valueAt(i, xz).toInt(),
                                rows->valueAt(i, xs).toInt()});
        return switches;
    }

    const SessionPlan& m_plan;
    SessionReport& m_report;
    SqlBusinessService m_service;
    std::mt19937 m_random;
    QString m_fund;
    std::vector<Switches> m_unverified;
};

} // namespace

QJsonObject SessionReport::toJson() const
{
    QJsonObject times;
    for (const auto& [method, values] : latencies) {
        QJsonArray array;
        for (qint64 value : values)
            array.append(value);
        times[method] = array;
    }
    QJsonObject refused;
    for (const auto& [method, texts] : refusals) {
        QJsonObject counts;
        for (const auto& [text, count] : texts)
            counts[text] = count;
        refused[method] = counts;
    }
    return {{u"latencies"_s, times},
            {u"refusals"_s, refused},
            {u"acceptedAudited"_s, acceptedAudited},
            {u"refusedAudited"_s, refusedAudited},
            {u"failure"_s, failure}};
}

// The reverse of toJson; the keys must match there and here. A missing key reads as zero or empty
// and raises no error.
SessionReport SessionReport::fromJson(const QJsonObject& json)
{
    SessionReport report;
    const QJsonObject times = json[u"latencies"_s].toObject();
    for (auto method = times.begin(); method != times.end(); ++method) {
        for (const QJsonValue& value : method.value().toArray())
            report.latencies[method.key()].push_back(value.toInteger());
    }
    const QJsonObject refused = json[u"refusals"_s].toObject();
    for (auto method = refused.begin(); method != refused.end(); ++method) {
        const QJsonObject texts = method.value().toObject();
        for (auto text = texts.begin(); text != texts.end(); ++text)
            report.refusals[method.key()][text.key()] = text.value().toInt();
    }
    report.acceptedAudited = json[u"acceptedAudited"_s].toInt();
    report.refusedAudited = json[u"refusedAudited"_s].toInt();
    report.failure = json[u"failure"_s].toString();
    return report;
}

// The report lives outside the try block, so an Exception in mid-run keeps the figures measured so
// far and adds its message as the failure. After a refused login the session says "failed" and
// returns without waiting for a line.
SessionReport runDesktopSession(const SessionPlan& plan, QIODevice& in, QTextStream& out)
{
    SessionReport report;
    try {
        Desktop desktop(plan, report);
        QString errorText;
        if (!desktop.logIn(errorText)) {
            report.failure = errorText;
            out << u"failed"_s << Qt::endl;
            return report;
        }
        // Qt::endl flushes, so the other side sees the word before this session blocks on
        // readLine.
        out << u"ready"_s << Qt::endl;
        in.readLine();
        desktop.run();
    } catch (const Exception& error) {
        report.failure = error.message();
    }
    return report;
}
