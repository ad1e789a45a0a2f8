// Two operators at two desktops on one database, on SQLite and on a throw-away PostgreSQL server:
// each desktop a real account-settings frame clicked with the mouse, over the real service
// logged in as its operator.
#include "AccountFrameSupport.h"
#include "ModuleTestSupport.h"
#include "qefaLib/BusinessService.h"
#include "service/Chart.h"
#include "service/Transaction.h"
#include "tests/host/service/PostgresTestServer.h"
#include "tests/host/service/ServiceFixture.h"
#include "ui/TAction.h"

#include <QWidget>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

using namespace accountframe;

// Stops the shared PostgreSQL server, if a test started it, while the application still runs.
class PostgresEnvironment : public testing::Environment {
public:
    void TearDown() override { PostgresTestServer::shutdown(); }
};
const testing::Environment* const postgresShutdown =
    testing::AddGlobalTestEnvironment(new PostgresEnvironment);

const QString Available = u"可用头寸"_s;
const QString Shown = u"显示"_s;
constexpr TAccountTable Verified = TAccountTable::Verified;
constexpr TAccountTable Unverified = TAccountTable::Unverified;

// One operator's desktop: the frame in a window of its own, answered by the service logged in as
// the operator. Business calls reach the desk that use() made current, as on a desktop of its
// own; the desk keeps the methods its frame called. before() lets another desktop act between
// the gate that this desk's frame asked and the change it sends next: a race, one step at a time.
class Desk : public IBusinessService {
public:
    Desk(SqlBusinessService& service, int grant) : m_service(service), m_grant(grant)
    {
        m_window.resize(800, 500);
        use();
        frame = static_cast<TFramZEPLO_PLUS_List*>(SHOW_ZEPLO_PLUS_LIST(
            &m_window, 0, &Desk::contextCallback, reinterpret_cast<std::intptr_t>(this)));
        m_window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    void use()
    {
        registerBusinessService(this);
        setCurrentUserID(*m_service.operatorId());
    }
    int operatorId() const { return *m_service.operatorId(); }
    void setVerify(bool inForce) { m_verify = inForce ? 1 : 0; }

    void refresh()
    {
        use();
        frame->RefreshData();
    }
    void click(TAccountTable table, const QString& code, const QString& column)
    {
        use();
        m_methods.clear();
        clickCell(*frame, table, code, column);
    }
    void run(TAction* action)
    {
        use();
        m_methods.clear();
        action->SetEnabled(true); // as the creator does while the action may run
        action->Execute();
    }
    // The change methods the frame called since the last click or action.
    QStringList changeCalls() const
    {
        QStringList changes = m_methods;
        changes.removeIf([](const QString& method) {
            return method != u"qeZEPLO_PLUS_CashAccount_Add" && method != u"qeZEPLO_PLUS_CashAccount_Del" &&
                   method != u"qeZEPLO_PLUS_CashAccount_Edt";
        });
        return changes;
    }
    const QStringList& methods() const { return m_methods; }
    void before(const QString& method, std::function<void()> otherDesktop)
    {
        m_beforeMethod = method;
        m_otherDesktop = std::move(otherDesktop);
    }

    int call(const QString& method, const QString& paramXml, Variant& result, QString& errorText) override
    {
        if (m_otherDesktop && method == m_beforeMethod) {
            std::exchange(m_otherDesktop, {})();
            use();
        }
        m_methods << method;
        return m_service.call(method, paramXml, result, errorText);
    }

    TFramZEPLO_PLUS_List* frame = nullptr;

private:
    static bool contextCallback(std::intptr_t userData, QString& text)
    {
        const Desk& desk = *reinterpret_cast<Desk*>(userData);
        text = context(u"1"_s, desk.m_verify, desk.m_grant);
        return true;
    }

    SqlBusinessService& m_service;
    int m_grant;
    int m_verify = 1;
    QStringList m_methods;
    QString m_beforeMethod;
    std::function<void()> m_otherDesktop;
    QWidget m_window;
};

// The service fixture's database (set 1: 1002 > 100201 > 10020101, 10020102; 1021 > 102101;
// verification in force) with 10020101 given a child and a grandchild, so that a change deep in
// an expanded branch shows whether the expansion survives the reload.
class TwoOperators : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        if (IsSkipped())
            return;
        Transaction transaction(admin(), Transaction::Kind::Write);
        ASSERT_TRUE(addAccounts(admin(), 1,
                                {{u"1002010101"_s, u"一分行"_s, u"10020101"_s, 0},
                                 {u"100201010101"_s, u"一支行"_s, u"1002010101"_s, 0}})
                        .empty());
        transaction.commit();
    }
    void TearDown() override
    {
        m_desks.clear();
        registerBusinessService(nullptr);
        setCurrentUserID(0);
        ServiceFixture::TearDown();
    }

    Desk& desk(const QString& operatorName, int grant)
    {
        m_desks.push_back(std::make_unique<Desk>(as(operatorName), grant));
        m_desks.back()->setVerify(m_verificationInForce);
        m_desks.back()->refresh();
        return *m_desks.back();
    }
    void setVerification(bool inForce)
    {
        setVerificationParameter(inForce ? u"2"_s : u"3"_s);
        m_verificationInForce = inForce;
        for (const std::unique_ptr<Desk>& d : m_desks)
            d->setVerify(inForce);
    }
    QStringList boxesSince(std::size_t first) const
    {
        QStringList lines;
        for (std::size_t i = first; i < boxes.shown().size(); ++i)
            lines << boxes.shown()[i].caption + u'|' + boxes.shown()[i].text;
        return lines;
    }
    // The two tables of a desk as it shows them, and its view of the pending edits.
    static QString screen(Desk& d)
    {
        return switchRows(*d.frame, Verified).join(u' ') + u" / "_s +
               switchRows(*d.frame, Unverified).join(u' ') +
               (d.frame->NoDifference() ? u" / same"_s : u" / differ"_s) +
               (d.frame->PendingEdit() ? u" / pending %1"_s.arg(d.frame->EditorID()) : u" / none"_s);
    }

    MessageBoxRecorder boxes;

private:
    std::vector<std::unique_ptr<Desk>> m_desks;
    bool m_verificationInForce = true;
};
QE_ON_BOTH_BACKENDS(TwoOperators);

const QString Untouched =
    u"1002|[ ]|[ ] 100201|[ ]|[ ] 10020101|[ ]|[ ] 10020102|[ ]|[ ] 1021|[ ]|[ ] 102101|[ ]|[ ]"_s;

// The maker ticks and clears switches; the checker can change nothing and the maker cannot
// verify the maker's own edits; the checker verifies (or rejects) and both desks show the result
// after their next reload.
TEST_P(TwoOperators, TheMakerEditsAndTheCheckerVerifiesOrRejects)
{
    // The maker's unverified table keeps 10020101 expanded; the other tables show the tree of a
    // first load, where 1002010101 is hidden.
    const QString edited = u"1002|[ ]|[ ] 100201|[ ]|[ ] 10020101|[ ]|[ ] 1002010101|[x]|[x] "
                           u"10020102|[ ]|[x] 1021|[ ]|[ ] 102101|[ ]|[ ]"_s;
    const QString editedCollapsed =
        u"1002|[ ]|[ ] 100201|[ ]|[ ] 10020101|[ ]|[ ] 10020102|[ ]|[x] 1021|[ ]|[ ] 102101|[ ]|[ ]"_s;
    const QString untouchedExpanded = u"1002|[ ]|[ ] 100201|[ ]|[ ] 10020101|[ ]|[ ] 1002010101|[ ]|[ ] "
                                      u"10020102|[ ]|[ ] 1021|[ ]|[ ] 102101|[ ]|[ ]"_s;
    struct Case {
        const char* name;
        TAction* TFramZEPLO_PLUS_List::*action;
        bool keepsEdits;
    };
    const Case cases[] = {{"verify", &TFramZEPLO_PLUS_List::acVerify, true},
                          {"reject", &TFramZEPLO_PLUS_List::acUndo, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The maker has every right, so that only the rule keeps the maker from verifying.
        Desk& maker = desk(u"chief"_s, 1 | 4 | 8);
        Desk& checker = desk(u"checker"_s, 4 | 8);
        const std::size_t firstBox = boxes.shown().size();

        // Deep in an expanded branch: the reload after each click stays there.
        maker.use();
        ASSERT_TRUE(maker.frame->FDataSet_wfh->Locate(u"vc_code"_s, u"10020101"_s, {}));
        maker.frame->SetNodeExpanded(Unverified, true);
        struct Step {
            QString code;
            QString column;
            QString rowAfter;
        };
        const Step steps[] = {
            {u"1002010101"_s, Available, u"1002010101|[x]|[x]"_s},
            {u"102101"_s, Shown, u"102101|[ ]|[x]"_s},
            {u"1002010101"_s, Available, u"1002010101|[ ]|[x]"_s},
            {u"1002010101"_s, Available, u"1002010101|[x]|[x]"_s},
            {u"1002010101"_s, Shown, u"1002010101|[x]|[x]"_s}, // "显示" stays while "可用头寸" is on
            {u"102101"_s, Shown, u"102101|[ ]|[ ]"_s},
            {u"10020102"_s, Shown, u"10020102|[ ]|[x]"_s},
        };
        for (const Step& step : steps) {
            maker.click(Unverified, step.code, step.column);
            EXPECT_TRUE(switchRows(*maker.frame, Unverified).contains(step.rowAfter))
                << step.rowAfter.toStdString() << " in "
                << switchRows(*maker.frame, Unverified).join(u' ').toStdString();
            EXPECT_EQ(maker.frame->FDataSet_wfh->FieldByName(u"vc_code")->AsString(), step.code);
        }
        EXPECT_EQ(switchRows(*maker.frame, Unverified).join(u' '), edited);
        EXPECT_EQ(maker.frame->EditorID(), maker.operatorId());

        // The checker may not change the switches: no change goes out from either tab.
        const QString before = snapshot();
        checker.refresh();
        for (const TAccountTable table : {Unverified, Verified}) {
            checker.click(table, u"10020102"_s, Available);
            EXPECT_EQ(checker.changeCalls(), QStringList());
        }
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(boxesSince(firstBox), QStringList());

        // The host refuses the maker's own verification, and both tables stay as they were.
        maker.run(maker.frame->acVerify);
        EXPECT_EQ(boxesSince(firstBox),
                  QStringList{u"更新银行头寸表科目表|不允许修改人复核自己修改的未复核表"_s});
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(screen(maker),
                  Untouched + u" / "_s + edited + u" / differ / pending %1"_s.arg(maker.operatorId()));

        checker.run(checker.frame->*c.action);
        EXPECT_EQ(boxesSince(firstBox).size(), 1u) << boxesSince(firstBox).join(u'\n').toStdString();
        maker.refresh();
        const QString collapsed = c.keepsEdits ? editedCollapsed : Untouched;
        EXPECT_EQ(screen(checker), collapsed + u" / "_s + collapsed + u" / same / none"_s);
        EXPECT_EQ(screen(maker),
                  collapsed + u" / "_s + (c.keepsEdits ? edited : untouchedExpanded) + u" / same / none"_s);
        TearDown();
    }
}

// While verification is off the verified table is changed directly, each click followed by the
// rejection call that makes the unverified table equal to it.
TEST_P(TwoOperators, DirectChangesWhileVerificationIsOff)
{
    setVerification(false);
    Desk& maker = desk(u"maker"_s, 1);
    Desk& checker = desk(u"checker"_s, 4 | 8);
    struct Step {
        QString code;
        QString column;
        QStringList methods;
        QString rowAfter;
    };
    const QString change = u"qeZEPLO_PLUS_CashAccount_Add"_s;
    const QStringList reload{u"qeZEPLO_PLUS_CashAccount_List"_s, u"qeZEPLO_PLUS_CashAccount_is_no_same"_s};
    const QString resync = u"qeZEPLO_PLUS_CashAccount_Verify"_s;
    const Step steps[] = {
        {u"10020101"_s, Available, QStringList{change} + reload + QStringList{resync}, u"10020101|[x]|[x]"_s},
        {u"10020101"_s, Shown, {resync}, u"10020101|[x]|[x]"_s},
        {u"102101"_s, Shown, QStringList{change} + reload + QStringList{resync}, u"102101|[ ]|[x]"_s},
    };
    for (const Step& step : steps) {
        maker.click(Verified, step.code, step.column);
        EXPECT_EQ(maker.methods(), step.methods);
        EXPECT_TRUE(switchRows(*maker.frame, Verified).contains(step.rowAfter))
            << step.rowAfter.toStdString();
    }
    EXPECT_EQ(snapshot(), u"0:10020101=1 0:102101=2 1:10020101=1 1:102101=2 pending="_s);
    const QString both =
        u"1002|[ ]|[ ] 100201|[ ]|[ ] 10020101|[x]|[x] 10020102|[ ]|[ ] 1021|[ ]|[ ] 102101|[ ]|[x]"_s;
    for (Desk* d : {&maker, &checker}) {
        d->refresh();
        EXPECT_EQ(screen(*d), both + u" / "_s + both + u" / same / none"_s);
    }
    EXPECT_EQ(boxes.shown().size(), 0u);
}

// Two makers click at once: the second desk's gate was asked before the first desk's change
// reached the host. Exactly one change is stored; the other desk sees the host's refusal and
// then the winner's edit.
TEST_P(TwoOperators, TwoMakersRaceForTheFirstEdit)
{
    for (const bool secondWins : {false, true}) {
        SCOPED_TRACE(secondWins ? "the second desk wins" : "the first desk wins");
        SetUp();
        Desk& first = desk(u"maker"_s, 1);
        Desk& second = desk(u"maker2"_s, 1);
        Desk& winner = secondWins ? second : first;
        Desk& loser = secondWins ? first : second;
        const QString winnerCode = secondWins ? u"102101"_s : u"10020101"_s;
        const QString loserCode = secondWins ? u"10020101"_s : u"102101"_s;
        const std::size_t firstBox = boxes.shown().size();

        loser.before(u"qeZEPLO_PLUS_CashAccount_Add"_s,
                     [&] { winner.click(Unverified, winnerCode, Available); });
        loser.click(Unverified, loserCode, Available);

        EXPECT_EQ(loser.changeCalls(), QStringList{u"qeZEPLO_PLUS_CashAccount_Add"_s});
        EXPECT_EQ(winner.changeCalls(), QStringList{u"qeZEPLO_PLUS_CashAccount_Add"_s});
        const QStringList shown = boxesSince(firstBox);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].startsWith(u"增加银行头寸表科目条目|当前账套的未复核表已经有操作员 %1"_s.arg(
            secondWins ? u"maker2"_s : u"maker"_s)))
            << shown[0].toStdString();
        EXPECT_EQ(snapshot(), u"0:%1=1 pending=%2"_s.arg(winnerCode).arg(winner.operatorId()));
        EXPECT_TRUE(switchRows(*winner.frame, Unverified).contains(winnerCode + u"|[x]|[x]"_s));
        // The loser's table was not reloaded; its gate now knows who holds the account set.
        EXPECT_TRUE(switchRows(*loser.frame, Unverified).contains(loserCode + u"|[ ]|[ ]"_s));
        EXPECT_TRUE(loser.frame->PendingEdit());
        EXPECT_EQ(loser.frame->EditorID(), winner.operatorId());

        loser.refresh();
        EXPECT_TRUE(switchRows(*loser.frame, Unverified).contains(winnerCode + u"|[x]|[x]"_s));
        loser.click(Unverified, loserCode, Available);
        EXPECT_EQ(loser.changeCalls(), QStringList());
        EXPECT_EQ(boxesSince(firstBox).size(), 1u);
        EXPECT_EQ(snapshot(), u"0:%1=1 pending=%2"_s.arg(winnerCode).arg(winner.operatorId()));
        TearDown();
    }
}

} // namespace
