// Opening and calling while another connection holds a lock, desktops racing for one account
// set, and the server killed in the middle of a change.
#include "PostgresTestServer.h"
#include "ServiceFixture.h"
#include "service/AuditLog.h"
#include "service/ServiceError.h"
#include "service/SettingsExport.h"
#include "service/Transaction.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Holds SQLite's write lock on a file from a connection on a thread of its own, from construction
// until `duration` has passed (and at least until destruction).
class HeldWriteLock {
public:
    // Returns once the thread has reported that it holds the lock or could not get it, so the code
    // after the declaration runs against a lock that is already in place. The path and the
    // duration are copied into the thread because it runs on after the constructor has returned.
    HeldWriteLock(const QString& path, std::chrono::milliseconds duration)
    {
        std::promise<QString> locked;
        std::future<QString> outcome = locked.get_future();
        m_thread = std::thread([path, duration, &locked] {
            // The name is fixed, so two of these objects must not be alive together: adding a
            // connection under a name in use replaces the first one.
            const QString name = u"held-write-lock"_s;
            {
                // Qt ties a connection to the thread that created it, so it is added, used and
                // closed here. The inner block ends the query and the handle before
                // removeDatabase, which would otherwise find the connection still in use.
                QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
                db.setDatabaseName(path);
                QSqlQuery query(db);
                // BEGIN IMMEDIATE takes the write lock at once, while a plain BEGIN would leave it
                // free until the first write. The failure may lie in the opening or in the
                // statement, so both error texts are reported.
                if (!db.open() || !query.exec(u"BEGIN IMMEDIATE"_s)) {
                    locked.set_value(u"cannot lock: "_s + db.lastError().text() + query.lastError().text());
                } else {
                    locked.set_value(QString());
                    std::this_thread::sleep_for(duration);
                    // Nothing was written, so this gives up the lock and leaves the file's
                    // contents as they were.
                    query.exec(u"ROLLBACK"_s);
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        // Blocks until the thread has reported. An error fails the test but does not stop it, and
        // the test then runs without the lock.
        const QString error = outcome.get();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
    // The join waits out the rest of the duration, so once the enclosing block is left the lock is
    // gone. A std::thread destroyed without a join would end the program.
    ~HeldWriteLock() { m_thread.join(); }
    HeldWriteLock(const HeldWriteLock&) = delete;
    HeldWriteLock& operator=(const HeldWriteLock&) = delete;

private:
    std::thread m_thread;
};

// Gives each refused call as "method|reason", with the reason cut at its first full-width colon so
// that the driver's own wording does not matter to the caller: a detail beginning "数据库错误：" becomes
// "数据库错误". Without a colon indexOf gives -1, and left(-1) keeps the whole text.
QStringList refusedAudit(Database& db)
{
    Transaction transaction(db, Transaction::Kind::Read);
    QStringList lines;
    for (const AuditEntry& e : readAudit(db, std::nullopt, 10)) {
        if (e.outcome == AuditOutcome::Refused)
            lines.append(e.method + u'|' + e.detail.left(e.detail.indexOf(u'：')));
    }
    return lines;
}

TEST(DatabaseOpening, TheFirstOpenOfANewFileWaitsForAnotherConnectionsLock)
{
    TestDatabase fresh(TestBackend::Sqlite);
    // A second program creating the same new file holds the lock the switch to WAL needs.
    const HeldWriteLock other(fresh.location().target, 1500ms);
    try {
        // The 10 s allowed for waiting is far more than the 1.5 s the lock lasts, so the open has
        // to outlast the lock and then finish the switch to WAL, which the next line checks.
        Database db(fresh.location(), 10s);
        EXPECT_EQ(db.scalar(u"PRAGMA journal_mode"_s).toString(), u"wal"_s);
    } catch (const ServiceError& error) {
        ADD_FAILURE() << error.message().toStdString();
    }
}

// Opens the database and drops it again, giving the error message or a text in parentheses that
// matches none of the expected beginnings. A file that opens by mistake therefore fails the
// comparison and shows up in its output.
QString openingError(const DatabaseLocation& location)
{
    try {
        Database db(location);
    } catch (const ServiceError& error) {
        return error.message();
    }
    return u"(opened)"_s;
}

// ASSERT macros return from the function they stand in, so this must return void, and a failure
// here ends the helper but not the test that called it.
void overwrite(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    // ReadWrite keeps the bytes around the patch; WriteOnly alone would cut the file to nothing
    // first.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Faults of the file itself are said in words an operator can act on, naming the file.
TEST(DatabaseFaults, ADamagedFileOrAFullDiskIsSaidAsSuch)
{
    TestDatabase damaged(TestBackend::Sqlite);
    const QString path = damaged.location().target;
    {
        // Opening once creates the tables, and closing the connection leaves their pages in the
        // file itself, ready to be damaged.
        Database db(damaged.location());
    }
    // Bytes 0 to 4095, with SQLite's file header, stay intact. The file is thus still recognised
    // as a database, which is why this message lacks the "not a database of this system" part
    // expected for the foreign file below.
    overwrite(path, 4096, QByteArray(4096, '\xff')); // the first table's page
    // The second openingError is evaluated when the check fails, to show what was said instead.
    EXPECT_TRUE(
        openingError(damaged.location()).startsWith(u"数据库文件 %1 已损坏，请从备份恢复（"_s.arg(path)))
        << openingError(damaged.location()).toStdString();

    TestDatabase foreign(TestBackend::Sqlite);
    {
        QFile file(foreign.location().target);
        // WriteOnly empties the file before the text goes in, so no SQLite header is left. The
        // block closes the file, and with that flushes it, before it is opened as a database.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("科目代码,科目名称\n").repeated(200));
    }
    EXPECT_TRUE(
        openingError(foreign.location())
            .startsWith(u"数据库文件 %1 已损坏，或不是本系统的数据库文件（"_s.arg(foreign.location().target)))
        << openingError(foreign.location()).toStdString();

    // SQLite says a disk is full as it says a file has reached the most pages it may have.
    TestDatabase full(TestBackend::Sqlite);
    Database db(full.location());
    // The limit becomes the present size, so the file cannot grow by a single page. It belongs to
    // this connection and is not stored in the file, which is why the writes below use the same
    // db.
    db.run(u"PRAGMA max_page_count = "_s + db.scalar(u"PRAGMA page_count"_s).toString());
    try {
        db.run(u"CREATE TABLE filler (x BLOB)"_s);
        // Creating the table already needs a page. Should a free one be found for it, 100000
        // random bytes still need about 25 pages of 4096 bytes, so one of the two statements has
        // to fail.
        db.run(u"INSERT INTO filler VALUES (randomblob(100000))"_s);
        ADD_FAILURE() << "the write fitted";
    } catch (const ServiceError& error) {
        EXPECT_TRUE(error.message().startsWith(
            u"磁盘空间不足，数据库文件 %1 无法写入，修改未保存（"_s.arg(full.location().target)))
            << error.message().toStdString();
    }
}

class DatabaseAccess : public ServiceFixture {};
// These tests run on SQLite alone because HeldWriteLock locks a database file by its path. The
// last argument puts the backend's name into the test names in place of an index.
INSTANTIATE_TEST_SUITE_P(Sqlite, DatabaseAccess, testing::Values(TestBackend::Sqlite),
                         [](const testing::TestParamInfo<TestBackend>& info) {
                             return backendName(info.param);
                         });

TEST_P(DatabaseAccess, ReadersOpenWhileAWriterHoldsTheLock)
{
    // The lock lasts 2 s and the connections below wait 200 ms at most, so an open, a login or a
    // list that needed the write lock would fail here. In WAL mode readers go on beside a writer.
    const HeldWriteLock writer(m_database->location().target, 2s);
    try {
        Database reader(m_database->location(), 200ms);
        SqlBusinessService service(std::make_unique<Database>(m_database->location(), 200ms));
        QString error;
        ASSERT_TRUE(service.login(u"maker"_s, u"maker-pw"_s, error)) << error.toStdString();
        Variant result;
        EXPECT_EQ(service.call(u"qeZEPLO_PLUS_CashAccount_List"_s, listParams(1, u"0"_s), result, error), 0)
            << error.toStdString();
        EXPECT_TRUE(exportSettingsCsv(reader, 1, true).startsWith("code,"));
        EXPECT_TRUE(refusedAudit(reader).isEmpty());
    } catch (const ServiceError& error) {
        ADD_FAILURE() << error.message().toStdString();
    }
}

TEST_P(DatabaseAccess, ARefusalWaitsForTheLockToWriteItsAuditRow)
{
    // The service may wait 5 s and the lock lasts 1 s, so the audit row can be written within the
    // same call.
    SqlBusinessService service(std::make_unique<Database>(m_database->location(), 5s));
    QString error;
    ASSERT_TRUE(service.login(u"maker"_s, u"maker-pw"_s, error)) << error.toStdString();
    Variant result;
    {
        const HeldWriteLock writer(m_database->location().target, 1s);
        // The call is refused for its missing FundID and not for the lock; the lock stands in the
        // way of the audit row alone.
        EXPECT_LT(service.call(u"qeZEPLO_PLUS_CashAccount_Edt"_s, u"<Param/>"_s, result, error), 0);
    }
    // An error that mentions the audit would mean the row was put off, as in the next test, where
    // the wait is shorter than the lock.
    EXPECT_FALSE(error.contains(u"审计"_s)) << error.toStdString();
    EXPECT_EQ(refusedAudit(admin()), QStringList{u"qeZEPLO_PLUS_CashAccount_Edt|缺少参数 FundID"_s});
}

// A refusal that the lock caused keeps its row until the database takes it again: after the
// next call that succeeds, or when the service closes.
TEST_P(DatabaseAccess, ARefusalBecauseOfTheLockIsAuditedOnceTheLockIsGone)
{
    const std::pair<const char*, bool> cases[] = {{"the next call succeeds", true},
                                                  {"the service closes", false}};
    for (const auto& [name, callAgain] : cases) {
        SCOPED_TRACE(name);
        // Held by pointer so that the second case can close the service in the middle of the test
        // with reset().
        auto service =
            std::make_unique<SqlBusinessService>(std::make_unique<Database>(m_database->location(), 200ms));
        QString error;
        ASSERT_TRUE(service->login(u"maker"_s, u"maker-pw"_s, error)) << error.toStdString();
        Variant result;
        {
            // The lock outlasts the service's 200 ms wait, so the change and its audit row both
            // fail to get in. The block then ends after the lock is released.
            const HeldWriteLock writer(m_database->location().target, 1500ms);
            EXPECT_LT(service->call(u"qeZEPLO_PLUS_CashAccount_Add"_s,
                                    changeParams(1, u"10020101"_s, u"1"_s, u"0"_s), result, error),
                      0);
            EXPECT_TRUE(error.contains(u"database is locked"_s)) << error.toStdString();
            EXPECT_TRUE(error.contains(u"审计记录稍后写入"_s)) << error.toStdString();
        }
        // The lock is gone by now, yet the row is still absent: the release alone writes nothing,
        // and it takes the next call or the closing below.
        EXPECT_TRUE(refusedAudit(admin()).isEmpty()) << "kept while the lock was held";
        if (callAgain) {
            // A list changes nothing itself, but its success is the sign that the database takes
            // writes again and the kept row can go in.
            EXPECT_EQ(service->call(u"qeZEPLO_PLUS_CashAccount_List"_s, listParams(1, u"0"_s), result, error),
                      0)
                << error.toStdString();
        } else {
            service.reset();
        }
        EXPECT_EQ(refusedAudit(admin()), QStringList{u"qeZEPLO_PLUS_CashAccount_Add|数据库错误"_s});
        // The refused change left no entry in either copy and did not take the set for the maker.
        EXPECT_EQ(snapshot(), u"pending="_s);
        // The second case starts by expecting no refused row, so the one from this case has to go.
        Transaction clear(admin(), Transaction::Kind::Write);
        admin().run(u"DELETE FROM qe_audit"_s);
        clear.commit();
    }
}

// The file deleted or replaced under a running desktop: its changes would go into a file nobody
// reads again, so none is taken.
TEST_P(DatabaseAccess, AChangeAfterTheFileWasDeletedOrReplacedIsRefused)
{
    const QString file = m_database->location().target;
    // The order matters: a replaced file can still be opened and logged in to by the next case,
    // while after the deletion there is nothing left to open, so that case comes last.
    const struct {
        const char* name;
        std::function<void()> act;
        QString said;
    } cases[] = {
        {"replaced by a copy",
         [&] {
             ASSERT_TRUE(QFile::copy(file, file + u".copy"_s));
             // rename puts the copy in place of the original in one step, where QFile::rename
             // would refuse an existing target. The path now names another file, while the open
             // connection still holds the old one.
             ASSERT_EQ(::rename(QFile::encodeName(file + u".copy"_s).constData(),
                                QFile::encodeName(file).constData()),
                       0);
         },
         u"数据库文件 %1 已被替换，修改未保存"_s.arg(file)},
        {"deleted", [&] { ASSERT_TRUE(QFile::remove(file)); },
         u"数据库文件 %1 已不存在，修改未保存"_s.arg(file)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SqlBusinessService service(std::make_unique<Database>(m_database->location()));
        QString error;
        ASSERT_TRUE(service.login(u"maker"_s, u"maker-pw"_s, error)) << error.toStdString();
        // Done after the login, so the service's connection is already open on the file that is
        // now taken away.
        c.act();
        Variant result;
        EXPECT_LT(service.call(u"qeZEPLO_PLUS_CashAccount_Add"_s,
                               changeParams(1, u"10020101"_s, u"1"_s, u"0"_s), result, error),
                  0);
        EXPECT_EQ(error, c.said);
    }
}

class Races : public ServiceFixture {};
QE_ON_BOTH_BACKENDS(Races);

// Two makers, each on a desktop of its own, send their first edit of the set at the same moment,
// round after round: one of them takes the set, the other is refused, and the copies hold exactly
// the winner's entry; a rejection gives the set back for the next round.
TEST_P(Races, EveryRoundOfTheFirstEditHasOneWinner)
{
    // Many rounds, because a gap between checking that the set is free and taking it shows up only
    // when the two calls happen to interleave.
    constexpr int Rounds = 1000;
    const QString names[2] = {u"maker"_s, u"maker2"_s};
    const QString codes[2] = {u"10020101"_s, u"102101"_s};
    // Each desktop writes its own element between the start and done barriers, and the main thread
    // reads both between done and the next start. The barriers order these accesses, so no mutex
    // is needed.
    int results[2] = {0, 0};
    QString errors[2];
    // Three parties: the two desktops and the main thread, which thereby starts each round and
    // learns when both calls have returned.
    std::barrier start(3);
    std::barrier done(3);
    std::vector<std::thread> desktops;
    for (int i = 0; i < 2; ++i) {
        desktops.emplace_back([&, i] {
            // Made inside the thread because a Qt database connection may be used only by the
            // thread that created it.
            SqlBusinessService desktop(std::make_unique<Database>(m_database->location()));
            QString loginError;
            const bool loggedIn = desktop.login(names[i], names[i] + u"-pw"_s, loginError);
            for (int round = 0; round < Rounds; ++round) {
                start.arrive_and_wait();
                Variant result;
                // A desktop that could not log in reports -1 each round and still passes both
                // barriers; if it returned early, the main thread would wait for it forever.
                results[i] = loggedIn
                                 ? desktop.call(u"qeZEPLO_PLUS_CashAccount_Add"_s,
                                                changeParams(1, codes[i], u"1"_s, u"0"_s), result, errors[i])
                                 : -1;
                if (!loggedIn)
                    errors[i] = loginError;
                done.arrive_and_wait();
            }
        });
    }
    // After a failed round the desktops still finish their rounds, unchecked.
    int wins[2] = {0, 0};
    bool sound = true;
    for (int round = 0; round < Rounds; ++round) {
        start.arrive_and_wait();
        done.arrive_and_wait();
        if (!sound)
            continue;
        // The comparisons add up as 0 or 1 each: 1 means one winner, 2 that both got the set, 0
        // that neither did.
        sound = (results[0] == 0) + (results[1] == 0) == 1;
        EXPECT_TRUE(sound) << "round " << round << ": " << errors[0].toStdString() << " / "
                           << errors[1].toStdString();
        if (!sound)
            continue;
        const int winner = results[0] == 0 ? 0 : 1;
        ++wins[winner];
        EXPECT_TRUE(errors[1 - winner].contains(u"已经有操作员"_s)) << errors[1 - winner].toStdString();
        const QString entries = snapshot();
        // If maker wins, the expected text is "0:10020101=1 pending=1"; if maker2 wins,
        // "0:102101=1 pending=2". An entry of the loser would add to the text and fail the
        // comparison.
        sound = entries == u"0:%1=1 pending=%2"_s.arg(codes[winner]).arg(winner + 1);
        EXPECT_TRUE(sound) << "round " << round << ": " << entries.toStdString();
        // Both desktops wait at the start barrier now, so the rejection cannot run into their
        // calls. It removes the winner's entry and frees the set.
        const CallOutcome reset =
            call(u"checker"_s, u"qeZEPLO_PLUS_CashAccount_Verify"_s, verifyParams(1, u"0"_s));
        // If the set could not be given back, the next round would begin with it taken and its
        // result would say nothing about the race.
        sound = sound && reset.code == 0;
        EXPECT_EQ(reset.code, 0) << reset.error.toStdString();
    }
    // The threads use this function's local variables by reference, so they must have ended before
    // it returns.
    for (std::thread& desktop : desktops)
        desktop.join();
    // Either desktop may win any share of the rounds; the sum falls short when rounds went
    // unchecked after a failure.
    EXPECT_EQ(wins[0] + wins[1], Rounds);
    EXPECT_EQ(snapshot(), u"pending="_s);
}

class ServerRestart : public ServiceFixture {};
INSTANTIATE_TEST_SUITE_P(Postgres, ServerRestart, testing::Values(TestBackend::Postgres),
                         [](const testing::TestParamInfo<TestBackend>& info) {
                             return backendName(info.param);
                         });

TEST_P(ServerRestart, TheNextCallReopensTheConnection)
{
    const QString listMethod = u"qeZEPLO_PLUS_CashAccount_List"_s;
    const QString addMethod = u"qeZEPLO_PLUS_CashAccount_Add"_s;
    // Makes the maker's connection before the server stops, so that the next call meets a
    // connection that was lost and not one never opened.
    ASSERT_EQ(call(u"maker"_s, listMethod, listParams(1, u"0"_s)).code, 0);
    PostgresTestServer& server = *PostgresTestServer::instance();

    server.stop();
    const CallOutcome down = call(u"maker"_s, addMethod, changeParams(1, u"10020101"_s, u"1"_s, u"0"_s));
    EXPECT_LT(down.code, 0);
    // A message ending in a full-width colon would be a heading with no reason after it.
    EXPECT_FALSE(down.error.endsWith(u"："_s)) << down.error.toStdString();
    // The call before found its connection broken; this one tries to connect anew and has to say
    // that it cannot.
    const CallOutcome stillDown = call(u"maker"_s, listMethod, listParams(1, u"0"_s));
    EXPECT_TRUE(stillDown.error.contains(u"无法连接数据库"_s)) << stillDown.error.toStdString();
    EXPECT_FALSE(stillDown.error.endsWith(u"："_s)) << stillDown.error.toStdString();

    server.start();
    // The same change as the one that failed while the server was down, on the same account; it is
    // accepted because that attempt left nothing behind.
    const CallOutcome again = call(u"maker"_s, addMethod, changeParams(1, u"10020101"_s, u"1"_s, u"0"_s));
    EXPECT_EQ(again.code, 0) << again.error.toStdString();
    EXPECT_EQ(row(u"maker"_s, u"10020101"_s, false), u"10020101|1|1|2|maker|-"_s);

    // A restart between two calls: the next one reopens at once and succeeds.
    server.stop();
    // No call falls between stop and start, so the service has had no chance to notice that its
    // connection is dead.
    server.start();
    const CallOutcome afterRestart = call(u"maker"_s, listMethod, listParams(1, u"0"_s));
    EXPECT_EQ(afterRestart.code, 0) << afterRestart.error.toStdString();
}

// The server dies while a change is half done (its entry written, its audit row waiting for a
// lock): the desktop gets a clear error, after the restart the change is wholly absent, and the
// same desktop makes it again.
TEST_P(ServerRestart, AKillInTheMiddleOfAChangeLosesItWhole)
{
    const QString add = u"qeZEPLO_PLUS_CashAccount_Add"_s;
    const QString change = changeParams(1, u"10020101"_s, u"1"_s, u"0"_s);
    ASSERT_EQ(call(u"maker"_s, u"qeZEPLO_PLUS_CashAccount_List"_s, listParams(1, u"0"_s)).code, 0);
    PostgresTestServer& server = *PostgresTestServer::instance();
    CallOutcome killed;
    {
        Database locker(m_database->location());
        Transaction auditLocked(locker, Transaction::Kind::Write);
        // This mode conflicts with the lock an INSERT takes but lets plain reads through. The
        // change below can therefore write its entry and then stops at its audit row.
        locker.run(u"LOCK TABLE qe_audit IN SHARE ROW EXCLUSIVE MODE"_s);
        // The main thread is blocked inside the call, so a second thread has to stop the server,
        // with a connection of its own for watching.
        std::thread killer([&] {
            Database watcher(m_database->location());
            const auto deadline = std::chrono::steady_clock::now() + 20s;
            // A session waiting for a lock in this database means the change has reached the audit
            // table. After 20 s the server is stopped even if none was seen, so the call cannot
            // hang.
            while (std::chrono::steady_clock::now() < deadline &&
                   watcher.scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"
                                  " AND datname = current_database()"_s)
                           .toInt() == 0)
                std::this_thread::sleep_for(10ms);
            server.stop();
        });
        killed = call(u"maker"_s, add, change);
        // Joined inside the block, while the lock's connection still exists; the locker's
        // transaction was never committed and went down with the server.
        killer.join();
    }
    EXPECT_LT(killed.code, 0);
    EXPECT_TRUE(killed.error.startsWith(u"数据库错误："_s)) << killed.error.toStdString();
    server.start();

    // The fixture's own connection was cut by the stop too, and the checks below read through it.
    admin().reopenIfLost();
    EXPECT_EQ(snapshot(), u"pending="_s);
    // The audit row must be gone along with the entry: a row without its entry would claim a
    // change that never took effect.
    EXPECT_EQ(admin().scalar(u"SELECT COUNT(*) FROM qe_audit WHERE outcome = 'accepted'"_s).toInt(), 0);
    const CallOutcome again = call(u"maker"_s, add, change);
    EXPECT_EQ(again.code, 0) << again.error.toStdString();
    EXPECT_EQ(snapshot(), u"0:10020101=1 pending=1"_s);
}

} // namespace
