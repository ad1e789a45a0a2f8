// The host's window around the real module's main window: its title and status bar for the demo
// operators, and Qt's Chinese button texts.
#include "app/ChineseTranslations.h"
#include "app/EmbedWindow.h"
#include "app/HostDatabase.h"
#include "app/HostPresentation.h"
#include "app/HostWindow.h"
#include "app/ModuleLibrary.h"
#include "app/SharedSettingsPublication.h"
#include "qefaLib/BusinessService.h"
#include "service/Database.h"
#include "service/DemoDatabase.h"
#include "service/SqlBusinessService.h"
#include "ui/TAction.h"
#include "ui/TApplication.h"
#include "ui/TComponent.h"
#include "ui/WindowMessages.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

TEST(HostPresentation, TheRoleComesFromTheRights)
{
    // The rights are bits: 1 gives 制单, and either of 4 and 8 gives 复核. So 12 (8 + 4) still names
    // one role, while 13 (8 + 4 + 1) names both.
    const std::pair<int, QString> cases[] = {
        {0, u"只读"_s}, {1, u"制单"_s},  {4, u"复核"_s},
        {8, u"复核"_s}, {12, u"复核"_s}, {13, u"制单、复核"_s},
    };
    for (const auto& [grant, role] : cases)
        EXPECT_EQ(roleText(grant), role) << grant;
}

TEST(ChineseTranslations, StandardButtonsReadInChinese)
{
    QString warning;
    // Installed before the box exists, because the button texts are looked up when
    // setStandardButtons creates the buttons.
    ASSERT_TRUE(installChineseTranslations(warning)) << warning.toStdString();
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), u"确定"_s);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), u"取消"_s);
}

// The demo database, the real module library and the shared settings block it attaches, once for
// the program: the library stays loaded.
class HostWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new QTemporaryDir;
        s_location = DatabaseLocation::sqliteFile(s_folder->filePath(u"demo.sqlite"_s));
        // This connection closes when the function ends; each logIn opens one of its own on the
        // same file.
        Database db(s_location);
        s_credentials =
            new DemoCredentials(fillDemoDatabase(db, demoCredentialsPath(s_location.target), 1000));
        // Published before the module is loaded, because the module attaches to this block under
        // the application's handle.
        s_settings = new SharedSettingsPublication(TApplication::instance().Handle(), defaultGridColors());
        s_module = new ModuleLibrary(QCoreApplication::applicationDirPath());
        QString error;
        ASSERT_TRUE(s_module->load(error)) << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_settings;
        delete s_credentials;
        // Removes the database and the credentials file with the folder, so it goes last. The
        // fixtures and the services they held are already destroyed by then.
        delete s_folder;
    }

    // The module's main window inside the host's, shown and loaded, with the operator logged in.
    void open(const QString& operatorName, bool titleInside = false)
    {
        // Login comes first, so that the service and the user id are registered when the module
        // creates its window.
        logIn(operatorName);
        std::int32_t status = -1;
        // showMainWindow() hands out the module's entry point, and the second pair of parentheses
        // calls it.
        QWidget* content = s_module->showMainWindow()(u"", 0, &status);
        ASSERT_NE(content, nullptr);
        showInHostWindow(content, operatorName, titleInside);
        // The label starts with 尚未 until the first refresh, so callers of open() find the status
        // bar filled. The wait is needed because the load finishes in the event loop.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !field(u"lblRefreshed"_s).startsWith(u"尚未"_s); }));
    }
    // The host's own window around the module's frame, inside the host's window.
    void openEmbedded(const QString& operatorName)
    {
        logIn(operatorName);
        auto* embed = new EmbedWindow(s_module->showList(), true);
        showInHostWindow(embed, operatorName);
        // Comes after the window is exposed. Nothing here waits for a first refresh as open()
        // does, so a test that reads fields after this has to wait itself.
        embed->refreshFrame();
    }

    void logIn(const QString& operatorName)
    {
        // The service lives inside the optional, so the pointer registered below holds until the
        // next emplace or the end of the fixture. Call close() before logging in again, or a
        // window still open would lose its service.
        service.emplace(std::make_unique<Database>(s_location));
        QString error;
        // A name that is not among the demo operators logs nobody in and fails at the check of
        // operatorId().
        for (const DemoOperator& op : s_credentials->operators) {
            if (op.name == operatorName) {
                ASSERT_TRUE(service->login(op.name, op.password, error)) << error.toStdString();
            }
        }
        ASSERT_TRUE(service->operatorId());
        setCurrentUserID(*service->operatorId());
        registerBusinessService(&*service);
    }
    void showInHostWindow(QWidget* content, const QString& operatorName, bool titleInside = false)
    {
        window = std::make_unique<HostWindow>(content, operatorName, s_location.displayName(), titleInside);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override { close(); }

    // The window goes first, while the service its content may call is still registered. Tests
    // call this between cases and TearDown calls it once more; with no window left, it only clears
    // the registrations again.
    void close()
    {
        window.reset();
        registerBusinessService(nullptr);
        setCurrentUserID(0);
    }

    // A status-bar field once the updates asked for have run.
    QString field(const QString& name) const
    {
        // Runs the queued updates first. The name must belong to an existing QLabel, as the result
        // of findChild is used directly.
        QCoreApplication::processEvents();
        return window->findChild<QLabel*>(name)->text();
    }

    QString titleFor(const QString& operatorName, const QString& role, const QString& set) const
    {
        // All four values go into one arg call, so a percent sign in a name or a path is not taken
        // for a place marker.
        return u"操作员 %1（%2） - 账套 %3 - 数据库 %4"_s.arg(operatorName, role, set, s_location.target);
    }

    static inline QTemporaryDir* s_folder = nullptr;
    static inline DatabaseLocation s_location;
    static inline DemoCredentials* s_credentials = nullptr;
    static inline SharedSettingsPublication* s_settings = nullptr;
    static inline ModuleLibrary* s_module = nullptr;

    // Declared before the window: members are destroyed in reverse order, so the window goes
    // before the service even if close() was not reached.
    std::optional<SqlBusinessService> service;
    std::unique_ptr<HostWindow> window;
};

const QString FirstSet = u"101_稳健增利债券型证券投资基金"_s;

TEST_F(HostWindowTest, TheTitleNamesTheOperatorsRoleTheAccountSetAndTheDatabase)
{
    const std::pair<QString, QString> cases[] = {
        {u"maker"_s, u"制单"_s},
        {u"checker"_s, u"复核"_s},
        {u"viewer"_s, u"只读"_s},
    };
    for (const auto& [name, role] : cases) {
        SCOPED_TRACE(name.toStdString());
        open(name);
        EXPECT_EQ(window->windowTitle(), titleFor(name, role, FirstSet));
        // The maker's pending edits of the demo differ in three accounts, whoever looks.
        EXPECT_TRUE(QRegularExpression(u"^已复核：显示 \\d+ 行，共 \\d+ 个科目$"_s)
                        .match(field(u"lblRows"_s))
                        .hasMatch())
            << field(u"lblRows"_s).toStdString();
        EXPECT_EQ(field(u"lblDifferences"_s), u"两表有差异的科目 3 个"_s);
        EXPECT_TRUE(QRegularExpression(u"^最后刷新 \\d\\d:\\d\\d:\\d\\d$"_s)
                        .match(field(u"lblRefreshed"_s))
                        .hasMatch())
            << field(u"lblRefreshed"_s).toStdString();
        // The next login replaces the service, so this case's window must be gone by then.
        close();
    }
}

TEST_F(HostWindowTest, TheStatusBarFollowsTheTabTheTreeAndTheAccountSet)
{
    open(u"checker"_s);
    const QString verifiedRows = field(u"lblRows"_s);
    auto* tabs = window->findChild<QTabWidget*>(u"pagecontrol1"_s);
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(1);
    const QString unverifiedRows = field(u"lblRows"_s);
    // Both tab names are three characters long, so the mid(3) below cuts off just the name.
    EXPECT_TRUE(unverifiedRows.startsWith(u"未复核：显示 "_s)) << unverifiedRows.toStdString();
    // Same chart, same rows shown: only the tab's name differs.
    EXPECT_EQ(unverifiedRows.mid(3), verifiedRows.mid(3));

    // The message is only queued; the wait on the title lets the event loop deliver it before the
    // fields are compared.
    PostMessage(window->content(), AccountSetChangedMessage, SelectAccountSetCommand, 102);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->windowTitle().contains(u"账套 102_"_s); }));
    EXPECT_EQ(field(u"lblDifferences"_s), u"两表一致"_s);
}

// "关闭" closes the window it stands in: the host's, where the host puts the module's window or
// frame inside a window of its own.
TEST_F(HostWindowTest, CloseClosesTheHostsWindowAroundTheModule)
{
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<void(HostWindow&)> close;
    };
    const Case cases[] = {
        {"the main window's toolbar", [this] { open(u"checker"_s); },
         [](HostWindow& w) { QTest::mouseClick(w.findChild<QToolButton*>(u"btnClose"_s), Qt::LeftButton); }},
        {"the embedded frame's action", [this] { openEmbedded(u"checker"_s); },
         [](HostWindow& w) {
             // The cast holds because openEmbedded passed an EmbedWindow as the content. Reuse
             // this lambda only with that way of opening.
             auto* frame = static_cast<EmbedWindow*>(w.content())->frame();
             findComponent<TAction>(frame, u"acClose")->Execute();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        ASSERT_TRUE(window->isVisible());
        c.close(*window);
        // Waits instead of looking once, since the closing may run through the event loop.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isVisible(); }));
        close();
    }
}

// A VNC view has no title bar: there the window shows its title in a line of its own, and keeps
// it as the title changes.
TEST_F(HostWindowTest, WithoutATitleBarTheTitleIsShownInsideTheWindow)
{
    open(u"checker"_s);
    EXPECT_EQ(window->findChild<QLabel*>(u"lblTitle"_s), nullptr) << "the title bar says it";
    close();

    open(u"checker"_s, true);
    // The same label is read before and after the change of account set, so the window has to
    // update it in place rather than make a new one.
    const auto* title = window->findChild<QLabel*>(u"lblTitle"_s);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->text(), titleFor(u"checker"_s, u"复核"_s, FirstSet));
    PostMessage(window->content(), AccountSetChangedMessage, SelectAccountSetCommand, 102);
    ASSERT_TRUE(QTest::qWaitFor([title] { return title->text().contains(u"账套 102_"_s); }));
    EXPECT_EQ(title->text(), window->windowTitle());
}

} // namespace
