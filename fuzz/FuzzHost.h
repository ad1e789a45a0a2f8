#pragma once

#include "FuzzDatabase.h"

#include <memory>

// An operator logged in on the database, whose service the module's business calls reach, as the
// host registers it at login; unregistered again when this goes.
class FuzzHost {
public:
    FuzzHost(const FuzzDatabase& database, const QString& operatorName);
    ~FuzzHost();
    FuzzHost(const FuzzHost&) = delete;
    FuzzHost& operator=(const FuzzHost&) = delete;

private:
    std::unique_ptr<SqlBusinessService> m_service;
};
