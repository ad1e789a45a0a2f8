// Operators' passwords and login.
#include "ServiceFixture.h"
#include "service/Operators.h"
#include "service/Passwords.h"
#include "service/SecretFile.h"
#include "service/ServiceError.h"
#include "service/Transaction.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Tests the layers of operator login from the bottom up: hashing and generating passwords, files
// that hold one, then login through SqlBusinessService against a stored database. The login tests
// add operators in a write transaction and commit it before any service looks them up. They also
// rely on operators such as maker, checker and chief, which the fixture has already stored with
// passwords of the form "maker-pw".
TEST(Passwords, HashesAreSaltedAndVerifyOnlyTheirPassword)
{
    const QString hash = hashPassword(u"секрет 密码"_s, TestIterations);
    EXPECT_TRUE(hash.startsWith(u"pbkdf2-sha256$1000$"_s)) << hash.toStdString();
    // The same password hashed twice must differ, which only a fresh salt for each call brings
    // about.
    EXPECT_NE(hashPassword(u"секрет 密码"_s, TestIterations), hash);
    EXPECT_TRUE(verifyPassword(u"секрет 密码"_s, hash));

    struct Case {
        const char* name;
        QString password;
        QString stored;
    };
    QString tampered = hash;
    // Choosing B when the character is already A guarantees that the text really changes.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == u'A' ? u'B' : u'A';
    // The renamed schemes keep a valid salt and key, so only a strict check of the scheme's name
    // can refuse them. The last row hashes with one iteration, which makes "$1$" the count that
    // becomes "$0$".
    const Case refused[] = {
        {"wrong password", u"секрет 密"_s, hash},
        {"empty password", u""_s, hash},
        {"tampered key", u"секрет 密码"_s, tampered},
        {"empty hash", u"секрет 密码"_s, u""_s},
        {"clear text stored", u"секрет 密码"_s, u"секрет 密码"_s},
        {"unknown scheme", u"x"_s, u"md5$1$abc$def"_s},
        {"scheme renamed", u"секрет 密码"_s, QString(hash).replace(u"pbkdf2-sha256$"_s, u"pbkdf2-sha512$"_s)},
        {"scheme in capitals", u"секрет 密码"_s,
         QString(hash).replace(u"pbkdf2-sha256$"_s, u"PBKDF2-SHA256$"_s)},
        {"zero iterations", u"x"_s, hashPassword(u"x"_s, 1).replace(u"$1$"_s, u"$0$"_s)},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(verifyPassword(c.password, c.stored));
    }
}

TEST(Passwords, GeneratedPasswordsAreRandomAndUnambiguous)
{
    const QString first = generatePassword();
    EXPECT_EQ(first.size(), 16);
    EXPECT_NE(generatePassword(), first);
    // Sixteen characters could miss a forbidden one by luck. Among 62 letters and digits, 2000
    // draws show each about 32 times.
    for (QChar c : generatePassword(2000))
        EXPECT_FALSE(QStringView(u"0O1lI").contains(c)) << c.toLatin1();
}

TEST(Passwords, GeneratedCharactersAreEquallyLikely)
{
    // 57 characters, 10,000 expected each: a count off by 6 % is six standard deviations away,
    // while a mapping that favours some characters puts them 11 % above the others.
    constexpr int Characters = 57;
    constexpr int Expected = 10000;
    QHash<QChar, int> counts;
    for (QChar c : generatePassword(Characters * Expected))
        ++counts[c];
    // A character that was never drawn has no entry in counts, so the loop below would not notice
    // it; this check does. The loop then accepts counts from 9400 to 10600.
    EXPECT_EQ(counts.size(), Characters);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        EXPECT_NEAR(it.value(), Expected, Expected * 6 / 100) << it.key().toLatin1();
}

TEST(PasswordFiles, ThePasswordIsTheFirstLine)
{
    QTemporaryDir folder;
    struct Case {
        const char* name;
        QByteArray content;
        std::optional<QString> password;
    };
    // Only the line end is cut off, CR included; blanks before it belong to the password. An empty
    // first line is an error even when a later line has text.
    const Case cases[] = {
        {"line end", "s3cret\n", u"s3cret"_s},
        {"CR LF and more lines", "密码 with blanks \r\nsecond line\n", u"密码 with blanks "_s},
        {"no line end", "s3cret", u"s3cret"_s},
        {"empty first line", "\nsecret\n", std::nullopt},
        {"empty file", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(u"pw"_s);
        // All cases share one path, so each write must replace the longer or shorter content of
        // the case before.
        writeOwnerOnlyFile(path, c.content);
        if (c.password)
            EXPECT_EQ(readPasswordFile(path), *c.password);
        else
            EXPECT_THROW(readPasswordFile(path), ServiceError);
    }
    EXPECT_THROW(readPasswordFile(folder.filePath(u"missing"_s)), ServiceError);
}

TEST(PasswordFiles, SecretFilesAreReadableByTheOwnerOnly)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"secret"_s);
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // Longer than the "new" written later, so a write that did not truncate would leave a tail for
    // readAll to show.
    existing.write("old content that is longer");
    existing.close();
    // Opens the file to group and others first: writeOwnerOnlyFile must tighten an existing file,
    // not just create new ones with narrow permissions.
    ASSERT_TRUE(
        existing.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

    writeOwnerOnlyFile(path, "new");
    EXPECT_EQ(existing.permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("new"));
}

class OperatorLogin : public ServiceFixture {};
QE_ON_BOTH_BACKENDS(OperatorLogin);

TEST_P(OperatorLogin, OnlyTheRightPasswordLogsIn)
{
    {
        Transaction transaction(admin(), Transaction::Kind::Write);
        // Having no password differs from having an empty one: the last case below tries this
        // operator with an empty text and expects a refusal.
        addOperator(admin(), u"no-password"_s, std::nullopt);
        addOperator(admin(), u"strong"_s, u"长密码 with blanks "_s); // the production iteration count
        transaction.commit();
    }
    struct Case {
        const char* name;
        QString operatorName;
        QString password;
        std::optional<int> operatorId;
    };
    // The ids are literal, so adding or reordering operators before this point can change the 10.
    const Case cases[] = {
        {"right password", u"maker"_s, u"maker-pw"_s, 1},
        {"production hash", u"strong"_s, u"长密码 with blanks "_s, 10},
        {"wrong password", u"maker"_s, u"maker-pw2"_s, std::nullopt},
        {"another operator's password", u"maker"_s, u"checker-pw"_s, std::nullopt},
        {"empty password", u"maker"_s, u""_s, std::nullopt},
        {"name in another case", u"Maker"_s, u"maker-pw"_s, std::nullopt},
        {"unknown operator", u"nobody"_s, u"maker-pw"_s, std::nullopt},
        {"operator without a password", u"no-password"_s, u""_s, std::nullopt},
    };
    // One service runs through all cases, so their order matters: "wrong password" follows the
    // login of operator 10, and operatorId() must then be empty again.
    SqlBusinessService service(std::make_unique<Database>(m_database->location()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(service.login(c.operatorName, c.password, error), c.operatorId.has_value());
        EXPECT_EQ(service.operatorId(), c.operatorId);
        EXPECT_EQ(error.isEmpty(), c.operatorId.has_value()) << error.toStdString();
    }
}

TEST_P(OperatorLogin, AFailedLoginEndsTheEarlierOne)
{
    SqlBusinessService service(std::make_unique<Database>(m_database->location()));
    QString error;
    ASSERT_TRUE(service.login(u"maker"_s, u"maker-pw"_s, error));
    EXPECT_FALSE(service.login(u"checker"_s, u"wrong"_s, error));
    Variant result;
    // The text matters as much as the negative code: it shows that the call failed because nobody
    // is logged in, not even maker.
    EXPECT_LT(service.call(u"qeHost_BookList"_s, u"<Param/>"_s, result, error), 0);
    EXPECT_TRUE(error.contains(u"尚未登录"_s)) << error.toStdString();
}

// An operator's name may hold "@"; it names that operator whole, never the one whose name comes
// before the "@" (on PostgreSQL the role is the name, "@" and the database's name).
TEST_P(OperatorLogin, ANameHoldingAnAtSignIsNoOtherOperator)
{
    // The second name is built like chief's own role: in a database named db it is "chief@db",
    // whose role would be "chief@db@db".
    const QStringList names = {u"chief@x"_s, u"chief@"_s + admin().databaseName()};
    std::vector<int> ids;
    {
        Transaction transaction(admin(), Transaction::Kind::Write);
        for (const QString& name : names)
            ids.push_back(addOperator(admin(), name, name + u"-pw"_s, TestIterations));
        transaction.commit();
    }
    const QString before = snapshot();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(names[qsizetype(i)].toStdString());
        EXPECT_EQ(as(names[qsizetype(i)]).operatorId(), ids[i]);
        // chief may change set 1; this operator has no right on it.
        const CallOutcome change = call(names[qsizetype(i)], u"qeZEPLO_PLUS_CashAccount_Add"_s,
                                        changeParams(1, u"1002"_s, u"1"_s, u"0"_s));
        // A negative code alone could come from another error, so the text must name the missing
        // right on set 1.
        EXPECT_LT(change.code, 0);
        EXPECT_TRUE(change.error.contains(u"您没有账套 1 的权限"_s)) << change.error.toStdString();
        EXPECT_EQ(snapshot(), before);
    }
}

} // namespace
