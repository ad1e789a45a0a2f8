#pragma once

#include "PostgresTestServer.h"

#include <gtest/gtest.h>

// Stops the shared PostgreSQL server, if a test started it, when the program's tests are over,
// while the application object still lives. Include it in one source of the test program.
class PostgresShutdown : public testing::Environment {
public:
    void TearDown() override { PostgresTestServer::shutdown(); }
};
inline const testing::Environment* const postgresShutdown =
    testing::AddGlobalTestEnvironment(new PostgresShutdown);
