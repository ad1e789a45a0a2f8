/*
 * Gives each test its own seeded demo database and a logged-in service, which logIn can replace
 * during the test to switch operators.
 */
#pragma once

#include "ScriptedMainWindow.h"
#include "qefaLib/BusinessService.h"
#include "service/DemoDatabase.h"
#include "service/SqlBusinessService.h"
#include "tests/host/service/TestDatabase.h"

#include <memory>

// The main window on a real SQLite service with the demo data, opened as one of the demo's
// operators.
namespace mainwindowtest {

class DemoWindow : public MainWindow {
protected:
    void SetUp() override
    {
        {
            Database db(database.location());
            credentials = fillDemoDatabase(db, database.folder() + u"/operators.txt"_s, 1000);
        }
        logIn(u"maker"_s);
    }
    void TearDown() override { registerBusinessService(nullptr); }

    // The name must be one of credentials.operators, which SetUp fills first; the password comes
    // from there.
    void logIn(const QString& name)
    {
        auto next = std::make_unique<SqlBusinessService>(std::make_unique<Database>(database.location()));
        QString error;
        for (const DemoOperator& op : credentials.operators) {
            if (op.name == name) {
                ASSERT_TRUE(next->login(name, op.password, error)) << error.toStdString();
            }
        }
        // The new service is registered before the move below destroys the old one, so the
        // registered pointer stays valid.
        registerBusinessService(next.get());
        setCurrentUserID(*next->operatorId());
        service = std::move(next);
    }

    // Declared before service, so it is destroyed after the service that uses it.
    TestDatabase database{TestBackend::Sqlite};
    DemoCredentials credentials;
    std::unique_ptr<SqlBusinessService> service;
};

} // namespace mainwindowtest
