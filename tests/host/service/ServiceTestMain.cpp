#include "PostgresTestServer.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Stops the shared PostgreSQL server, if a test started it, before the application goes.
class PostgresEnvironment : public testing::Environment {
public:
    void TearDown() override { PostgresTestServer::shutdown(); }
};

} // namespace

// Qt SQL loads its drivers as plugins, which needs an application object.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    testing::AddGlobalTestEnvironment(new PostgresEnvironment);
    return RUN_ALL_TESTS();
}
