#pragma once

#include "TestDatabase.h"
#include "service/SqlBusinessService.h"

#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// Password hashing cost for test operators: enough to exercise the real derivation, cheap
// enough for many fixtures. Production hashes use DefaultPasswordIterations.
inline constexpr int TestIterations = 1000;

struct CallOutcome {
    int code = 0;
    QString error;
    QString text; // the recordset text, empty when the call returned none
};

// A fresh database per test on the backend of the parameter, holding:
// - account set 1 "F1" 测试基金 with the chart 1002 > 100201 > 10020101, 10020102; 1021 > 102101;
// - account set 2 "A2" 第二基金 with the single account 1002;
// - operators (password: the name followed by "-pw"), with their rights on set 1:
//   maker 1, maker2 1, checker 4|8, verifier 4, rejecter 8, chief 1|4|8, viewer 0; stranger none.
//   maker also has right 1 on set 2;
// - the verification rule in force (system parameter "2").
// as(name) gives a service logged in as that operator, each on a connection of its own.
class ServiceFixture : public testing::TestWithParam<TestBackend> {
protected:
    void SetUp() override;
    void TearDown() override;

    SqlBusinessService& as(const QString& operatorName);
    Database& admin() { return *m_admin; }
    CallOutcome call(const QString& operatorName, const QString& method, const QString& params);
    void setVerificationParameter(const std::optional<QString>& value);

    // One line per account of a List answer: "code|XZ|XS|state|modifier|verifier", the operators
    // by name and "-" for none.
    QStringList listRows(const QString& operatorName, int fundId, bool verified);
    QString row(const QString& operatorName, const QString& code, bool verified, int fundId = 1);
    // Both copies and the pending editor, to show that a refused call changed nothing.
    QString snapshot(int fundId = 1);

    // Parameter texts as the module formats them (values escaped for XML).
    static QString listParams(int fundId, const QString& flag);
    static QString fundParams(int fundId);
    static QString changeParams(int fundId, const QString& code, const QString& type, const QString& flag);
    static QString verifyParams(int fundId, const QString& flag);

    std::unique_ptr<TestDatabase> m_database;

private:
    std::unique_ptr<Database> m_admin;
    std::vector<std::unique_ptr<SqlBusinessService>> m_services;
    QHash<QString, SqlBusinessService*> m_byName;
    QHash<int, QString> m_operatorNames;
};

// Instantiates a fixture's tests on both backends.
#define QE_ON_BOTH_BACKENDS(Suite)                                                                           \
    INSTANTIATE_TEST_SUITE_P(                                                                                \
        Backends, Suite, testing::Values(TestBackend::Sqlite, TestBackend::Postgres),                        \
        [](const testing::TestParamInfo<TestBackend>& info) { return backendName(info.param); })

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{' << texts.join(u", ").toStdString() << '}';
}

// Escapes a text for a double-quoted XML attribute value.
QString xmlAttribute(const QString& value);
// The rows of a recordset text, fields joined by "|", NULL as "-".
QStringList recordsetRows(const QString& text, const QStringList& fields);
