// The two-operator job at two desktops, each a real qe-host in a window of its own (offscreen),
// driven through that window as the operators work: on a SQLite file and on a throw-away
// PostgreSQL server, the database made with qe-admin. The maker ticks switches deep in the tree;
// the checker's window shows them pending and verifies; both copies end equal in both windows;
// then a new edit, which the checker rejects.
#include "HostProcess.h"
#include "tests/host/service/PostgresShutdown.h"
#include "window_driver/DriverClient.h"

#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;
using namespace hostprocess;

namespace {

enum class Backend { Sqlite, Postgres };

const QString Window = u"qeHostMainWindow"_s;
const QString Unverified = u"qeHostMainWindow/CrashAccountItems_wfh/DBGridEh1"_s;
const QString Verified = u"qeHostMainWindow/CrashAccountItems_yfh/DBGridEh1"_s;
const QString Available = u"可用头寸"_s;
const QString Shown = u"显示"_s;

class TwoDesktops : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        QString database = folder.filePath(u"business.sqlite"_s);
        if (GetParam() == Backend::Postgres) {
            PostgresTestServer* server = PostgresTestServer::instance();
            if (!server)
                GTEST_SKIP() << PostgresTestServer::skipReason().toStdString();
            database = server->createDatabase();
        }
        ASSERT_EQ(setUpBusinessDatabase(database, folder.path()), QString());
        QUrl url(database);
        url.setUserName(QString());
        location.append(GetParam() == Backend::Postgres ? u"--database-url"_s : u"--database"_s);
        location.append(GetParam() == Backend::Postgres ? url.toString() : database);
    }

    // An operator's desktop, its window up on account set 1 after its first refresh.
    std::unique_ptr<DrivenHost> desktop(const QString& name)
    {
        auto host = std::make_unique<DrivenHost>(
            HostExecutable,
            location + QStringList{u"--user"_s, name, u"--password-file"_s, folder.filePath(name + u".pw"_s),
                                   u"--account-set"_s, u"1"_s},
            hostEnvironment(folder.path()), folder.path(), name);
        EXPECT_TRUE(host->ready());
        EXPECT_TRUE(host->waitFor([&] {
            return host->title(Window).contains(u"账套 F1_测试基金"_s) &&
                   host->text(Window + u"/lblRefreshed"_s).startsWith(u"最后刷新"_s);
        })) << host->errors().toStdString();
        return host;
    }

    // The row of an account in a grid as the window shows it: "code|可用头寸|显示".
    static QString row(DrivenHost& host, const QString& grid, const QString& code)
    {
        for (const QString& line : host.rows(grid)) {
            if (line.section(u'|', 0, 0) == code)
                return line;
        }
        return u"(%1 not shown)"_s.arg(code);
    }

    // Opens the branch down to the account with clicks on the accounts and the plus key, as the
    // maker does.
    static void expandTo(DrivenHost& host, const QStringList& ancestors)
    {
        for (const QString& code : ancestors) {
            host.clickCell(Unverified, code, u"科目"_s);
            host.key(Unverified, u"Plus"_s);
        }
    }

    // The click returns once the refresh is over; the status bar follows from the event loop,
    // before the driver's next request.
    static void refresh(DrivenHost& host) { EXPECT_EQ(host.click(Window + u"/btnRefresh"_s), QString()); }

    QTemporaryDir folder;
    QStringList location;
};
INSTANTIATE_TEST_SUITE_P(Backends, TwoDesktops, testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? std::string("SQLite")
                                                                  : std::string("PostgreSQL");
                         });

TEST_P(TwoDesktops, TheMakersEditsAreVerifiedAndRejectedByTheChecker)
{
    const std::unique_ptr<DrivenHost> maker = desktop(u"maker"_s);
    const std::unique_ptr<DrivenHost> checker = desktop(u"checker"_s);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(maker->title(Window).startsWith(u"操作员 maker（制单） - 账套 F1_测试基金"_s))
        << maker->title(Window).toStdString();

    // The maker ticks switches deep in the tree of the unverified copy.
    maker->clickTab(Window + u"/pagecontrol1"_s, u"未复核"_s);
    expandTo(*maker, {u"1002"_s, u"100201"_s, u"10020101"_s, u"1002010101"_s});
    EXPECT_EQ(maker->clickCell(Unverified, u"100201010101"_s, Available), QString());
    EXPECT_EQ(maker->clickCell(Unverified, u"1002010101"_s, Shown), QString());
    EXPECT_EQ(row(*maker, Unverified, u"100201010101"_s), u"100201010101|[x]|[x]"_s);
    EXPECT_EQ(row(*maker, Unverified, u"1002010101"_s), u"1002010101|[ ]|[x]"_s);
    // The maker may not verify the maker's own edits: the window does not offer it.
    EXPECT_FALSE(maker->describe(Window + u"/btnVerify"_s)[u"enabled"_s].toBool());
    EXPECT_FALSE(maker->describe(Window + u"/btnUndo"_s)[u"enabled"_s].toBool());

    // The checker's window shows them pending: title, status bar, warning, review.
    refresh(*checker);
    EXPECT_TRUE(checker->title(Window).startsWith(u"操作员 checker（复核） - 账套 F1_测试基金"_s));
    EXPECT_EQ(checker->text(Window + u"/lblDifferences"_s), u"两表有差异的科目 2 个"_s);
    EXPECT_TRUE(checker->describe(Window + u"/lblDesc"_s)[u"visible"_s].toBool());
    EXPECT_FALSE(checker->click(Window + u"/btnReview"_s).isEmpty()) << "the review opens";
    const QStringList changes = checker->rows(u"modal/lvChanges"_s);
    ASSERT_EQ(changes.size(), 3) << changes.join(u'\n').toStdString();
    EXPECT_TRUE(changes[1].startsWith(u"1002010101|"_s)) << changes[1].toStdString();
    EXPECT_TRUE(changes[2].startsWith(u"100201010101|"_s)) << changes[2].toStdString();
    EXPECT_TRUE(checker->text(u"modal/LabelDesc"_s).contains(u"maker"_s))
        << checker->text(u"modal/LabelDesc"_s).toStdString();
    checker->click(u"modal/BBtnCancel"_s);

    // The checker verifies; after both refresh, the copies are equal in both windows.
    ASSERT_TRUE(checker->describe(Window + u"/btnVerify"_s)[u"enabled"_s].toBool());
    EXPECT_EQ(checker->click(Window + u"/btnVerify"_s), QString()) << "no box: the verification was accepted";
    refresh(*checker);
    refresh(*maker);
    for (DrivenHost* host : {maker.get(), checker.get()}) {
        EXPECT_EQ(host->text(Window + u"/lblDifferences"_s), u"两表一致"_s);
        EXPECT_FALSE(host->describe(Window + u"/lblDesc"_s)[u"visible"_s].toBool());
    }
    // The maker's expansion survived the reloads.
    EXPECT_EQ(row(*maker, Unverified, u"100201010101"_s), u"100201010101|[x]|[x]"_s);

    // A new edit, which the checker rejects: the maker's window shows it gone.
    EXPECT_EQ(maker->clickCell(Unverified, u"1021"_s, Shown), QString());
    EXPECT_EQ(row(*maker, Unverified, u"1021"_s), u"1021|[ ]|[x]"_s);
    refresh(*checker);
    EXPECT_EQ(checker->text(Window + u"/lblDifferences"_s), u"两表有差异的科目 1 个"_s);
    EXPECT_EQ(checker->click(Window + u"/btnUndo"_s), QString());
    refresh(*maker);
    refresh(*checker);
    EXPECT_EQ(row(*maker, Unverified, u"1021"_s), u"1021|[ ]|[ ]"_s);
    for (DrivenHost* host : {maker.get(), checker.get()})
        EXPECT_EQ(host->text(Window + u"/lblDifferences"_s), u"两表一致"_s);
    EXPECT_FALSE(maker->errors().contains(u"permission denied"_s)) << maker->errors().toStdString();
}

} // namespace
