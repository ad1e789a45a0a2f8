/*
 * Exercises the ways an operator logs in to the host: a password file, the demo credentials, the
 * dialog, and the options that choose among them. The fixture gives each test a fresh SQLite
 * database in a temporary folder. Who is logged in is state kept by the service, so the loops log
 * out before each case and then judge the result by operatorId(). Where a dialog may appear, a
 * DialogScript is installed as the modal hook; it types the answers and records what each
 * appearance showed.
 */
#include "app/HostDatabase.h"
#include "app/HostLogin.h"
#include "app/HostOptions.h"
#include "app/LoginDialog.h"
#include "service/Database.h"
#include "service/Operators.h"
#include "service/SqlBusinessService.h"
#include "service/Transaction.h"
#include "ui/ModalHook.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int TestIterations = 1000;

// A database with two operators who can log in and one who has no password yet.
class HostLoginTest : public testing::Test {
protected:
    HostLoginTest()
        : location(DatabaseLocation::sqliteFile(folder.filePath(u"business.sqlite"_s))),
          service(std::make_unique<Database>(location))
    {
        Transaction transaction(service.database(), Transaction::Kind::Write);
        aliceId = addOperator(service.database(), u"alice"_s, u"right-password"_s, TestIterations);
        makerId = addOperator(service.database(), u"maker"_s, u"Demo2345pass"_s, TestIterations);
        addOperator(service.database(), u"bob"_s, std::nullopt, TestIterations);
        transaction.commit();
    }

    // Truncating lets the cases of a loop reuse one name, such as pw.txt, without leftovers from
    // the case before. Returns the full path, ready to be passed as a password file.
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
        return path;
    }

    // The order of these members matters. The folder must exist before the location names a file
    // in it, and the service needs the location. Destruction runs backwards, so the service goes
    // before the folder is deleted.
    QTemporaryDir folder;
    DatabaseLocation location;
    SqlBusinessService service;
    int aliceId = 0;
    int makerId = 0;
};

TEST_F(HostLoginTest, ScriptedLoginChecksThePasswordFromTheFile)
{
    struct Case {
        const char* name;
        QString user;
        std::optional<QByteArray> passwordFile; // none: the file does not exist
        bool loggedIn;
        QString mentioned;
    };
    // A password file comes in two shapes: the bare password, whose LF or CRLF ending does not
    // count, or a table with name, rights and password separated by tabs. For a table, the user's
    // own row decides, and a user without a row gets a message about the table instead of a plain
    // wrong password.
    const Case cases[] = {
        {"right password", u"alice"_s, "right-password\n", true, {}},
        {"right password, CRLF", u"alice"_s, "right-password\r\n", true, {}},
        {"wrong password", u"alice"_s, "wrong-password\n", false, {}},
        {"unknown operator", u"mallory"_s, "right-password\n", false, {}},
        {"operator without password", u"bob"_s, "anything\n", false, {}},
        {"missing password file", u"alice"_s, std::nullopt, false, u"missing.txt：文件或文件夹不存在"_s},
        {"demo credentials table listing the user",
         u"alice"_s,
         "# Demo operators of this database: name, rights, password. Keep this file private.\n"
         "maker\t1\tDemo2345pass\nalice\t1\tright-password\n",
         true,
         {}},
        {"demo credentials table without the user", u"alice"_s,
         "# Demo operators of this database: name, rights, password. Keep this file private.\n"
         "maker\t1\tDemo2345pass\n",
         false, u"操作员密码表"_s},
        {"a password that starts like a comment", u"alice"_s, "#secret\n", false, {}},
        {"empty password file", u"alice"_s, "\n", false, u"pw.txt"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise the login of an earlier case would still be there when a later one expects no
        // operator.
        service.logout();
        const QString path =
            c.passwordFile ? file(u"pw.txt"_s, *c.passwordFile) : folder.filePath(u"missing.txt"_s);
        QString errorText;
        EXPECT_EQ(logInScripted(service, c.user, path, errorText), c.loggedIn);
        EXPECT_EQ(service.operatorId(), c.loggedIn ? std::optional<int>(aliceId) : std::nullopt);
        EXPECT_EQ(errorText.isEmpty(), c.loggedIn) << errorText.toStdString();
        // An empty expectation is contained in every string, so for those cases the line above is
        // what checks that failures, and only failures, give a reason.
        EXPECT_TRUE(errorText.contains(c.mentioned)) << errorText.toStdString();
    }
    QString errorText;
    // A folder exists but cannot serve as a password file, so it has a message of its own,
    // compared in full.
    EXPECT_FALSE(logInScripted(service, u"alice"_s, folder.path(), errorText));
    EXPECT_EQ(errorText, u"密码文件 %1 是文件夹，不是文件"_s.arg(folder.path()));
}

TEST_F(HostLoginTest, TheDemoOperatorsPasswordComesFromTheCredentialsFile)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> credentials;
        bool loggedIn;
        QString mentioned;
    };
    const Case cases[] = {
        {"listed",
         "# Demo operators of this database: name, rights, password. Keep this file private.\n"
         "maker\t1\tDemo2345pass\nchecker\t12\tOther\n",
         true,
         {}},
        {"listed with a stale password", "maker\t1\tOldPassword\n", false, {}},
        {"not listed", "checker\t12\tOther\n", false, u"maker"_s},
        {"file missing", std::nullopt, false, u".operators"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.logout();
        const QString credentials = demoCredentialsPath(location.target);
        // Removes what the case before wrote; without this, "file missing" would find the table of
        // "not listed".
        QFile::remove(credentials);
        // Only the bare file name is passed on, because file() puts it into the fixture's folder,
        // where the database lies as well.
        if (c.credentials)
            file(QFileInfo(credentials).fileName(), *c.credentials);
        QString errorText;
        EXPECT_EQ(logInDemoOperator(service, location.target, errorText), c.loggedIn);
        EXPECT_EQ(service.operatorId(), c.loggedIn ? std::optional<int>(makerId) : std::nullopt);
        EXPECT_TRUE(errorText.contains(c.mentioned)) << errorText.toStdString();
    }
}

// Answers the login dialog with one (name, password) per turn; nullopt cancels.
struct DialogScript {
    std::vector<std::optional<std::pair<QString, QString>>> turns;
    QStringList errorsShown; // what the dialog showed at each turn
    QList<QSize> sizes;      // and how big it was
    // Called once for each appearance of the dialog. It records the appearance first and then
    // types the answer of that turn, so the record also covers a dialog that is cancelled.
    int operator()(QDialog& window)
    {
        EXPECT_EQ(window.objectName(), u"qeLoginDialog"_s);
        // Lets the layout fit the current contents before measuring, so a longer error text would
        // show up as a different size.
        window.adjustSize();
        sizes.append(window.size());
        const auto* error = window.findChild<QLabel*>(u"lblError"_s);
        // A hidden label counts as no error, whatever text it may hold.
        errorsShown.append(error->isVisible() ? error->text() : QString());
        // The entry just appended gives the turn: one entry means turn 0. Past the end of the
        // script the dialog is cancelled, so an unexpected extra appearance ends instead of
        // repeating, and an empty script cancels at once.
        const std::size_t turn = errorsShown.size() - 1;
        if (turn >= turns.size() || !turns[turn])
            return QDialog::Rejected;
        window.findChild<QLineEdit*>(u"edtUser"_s)->setText(turns[turn]->first);
        auto* password = window.findChild<QLineEdit*>(u"edtPassword"_s);
        EXPECT_TRUE(password->text().isEmpty()); // never offered again
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        password->setText(turns[turn]->second);
        return QDialog::Accepted;
    }
};

TEST_F(HostLoginTest, TheDialogIsAskedAgainWithTheReasonUntilThreeTries)
{
    using Turn = std::optional<std::pair<QString, QString>>;
    const Turn right = std::pair(u"alice"_s, u"right-password"_s);
    const Turn wrong = std::pair(u"alice"_s, u"guess"_s);
    struct Case {
        const char* name;
        std::vector<Turn> turns;
        LoginOutcome outcome;
        int dialogs;
    };
    // The third script holds a right answer in fourth place. It would log in if a fourth dialog
    // came, so Failed with three dialogs proves the limit.
    const Case cases[] = {
        {"right at once", {right}, LoginOutcome::LoggedIn, 1},
        {"right at the third try", {wrong, wrong, right}, LoginOutcome::LoggedIn, 3},
        {"wrong three times", {wrong, wrong, wrong, right}, LoginOutcome::Failed, 3},
        {"cancelled after a wrong try", {wrong, std::nullopt}, LoginOutcome::Cancelled, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.logout();
        DialogScript script{c.turns, {}, {}};
        QString errorText;
        {
            // std::ref makes the hook work on this very script; a copy would collect the records
            // where the checks below cannot see them.
            const ScopedModalHook hook(std::ref(script));
            EXPECT_EQ(logInWithDialog(service, location.displayName(), errorText), c.outcome);
        }
        ASSERT_EQ(script.errorsShown.size(), c.dialogs);
        EXPECT_TRUE(script.errorsShown[0].isEmpty());
        for (int i = 1; i < c.dialogs; ++i)
            EXPECT_FALSE(script.errorsShown[i].isEmpty()) << i; // the reason of the try before
        EXPECT_EQ(service.operatorId().has_value(), c.outcome == LoginOutcome::LoggedIn);
        EXPECT_EQ(errorText.isEmpty(), c.outcome == LoginOutcome::LoggedIn) << errorText.toStdString();
    }
}

TEST_F(HostLoginTest, AnEmptyNameAsksForTheOperatorAndEachFailureSaysTheTriesLeft)
{
    using Turn = std::optional<std::pair<QString, QString>>;
    // Two spaces count as no name, even though the password would be right for alice.
    const Turn empty = std::pair(u"  "_s, u"right-password"_s);
    const Turn wrong = std::pair(u"alice"_s, u"guess"_s);
    // The first dialog shows no error. The second asks for a name, the third follows the first
    // wrong password and says 2 tries are left, and the fourth says 1. The last wrong answer uses
    // that one up and ends the login.
    DialogScript script{{empty, wrong, wrong, wrong}, {}, {}};
    QString errorText;
    {
        const ScopedModalHook hook(std::ref(script));
        EXPECT_EQ(logInWithDialog(service, location.displayName(), errorText), LoginOutcome::Failed);
    }
    ASSERT_EQ(script.errorsShown.size(), 4) << "the empty name took no try";
    EXPECT_EQ(script.errorsShown[1], u"请输入操作员"_s);
    EXPECT_TRUE(script.errorsShown[2].endsWith(u"\n还可以再试 2 次"_s))
        << script.errorsShown[2].toStdString();
    EXPECT_TRUE(script.errorsShown[3].endsWith(u"\n还可以再试 1 次"_s))
        << script.errorsShown[3].toStdString();
    // errorText holds the reason of the last try, and the fourth dialog that of the try before.
    // Both are a wrong password, so the dialog's text begins with the final one and adds the tries
    // left.
    EXPECT_TRUE(script.errorsShown[3].startsWith(errorText)) << "the reason of the failed try comes first";
    for (const QSize& size : std::as_const(script.sizes))
        EXPECT_EQ(size, script.sizes.front()) << "the dialog keeps its size";
}

TEST_F(HostLoginTest, TheOptionsChooseHowToLogIn)
{
    // The demo credentials are valid in all the cases, so when alice wins over the demo operator
    // it is by choice and not because the other login was impossible.
    file(QFileInfo(demoCredentialsPath(location.target)).fileName(), "maker\t1\tDemo2345pass\n");
    const QString alicePassword = file(u"alice.txt"_s, "right-password\n");
    struct Case {
        const char* name;
        HostOptions options;
        std::optional<int> who;
        int dialogs;
    };
    HostOptions demo;
    demo.demo = true;
    HostOptions scripted;
    scripted.user = u"alice"_s;
    scripted.passwordFile = alicePassword;
    HostOptions demoAsAlice = scripted;
    demoAsAlice.demo = true;
    const Case cases[] = {
        {"demo logs in as maker", demo, makerId, 0},
        {"a scripted user", scripted, aliceId, 0},
        {"a scripted user wins over the demo operator", demoAsAlice, aliceId, 0},
        {"otherwise the dialog", HostOptions{}, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.logout();
        // Without turns it cancels the dialog as soon as it appears. The dialog case therefore
        // ends with no operator but one recorded appearance, while the other cases must record
        // none.
        DialogScript script; // cancels
        const ScopedModalHook hook(std::ref(script));
        QString errorText;
        logInOperator(service, c.options, location, errorText);
        EXPECT_EQ(service.operatorId(), c.who);
        EXPECT_EQ(script.errorsShown.size(), c.dialogs);
    }
}

} // namespace
