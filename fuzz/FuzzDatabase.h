#pragma once

#include "service/Database.h"
#include "service/SqlBusinessService.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// A SQLite database in a temporary folder of its own, filled once in one write transaction, and
// services logged in on it as its operators (whose passwords are their names).
class FuzzDatabase {
public:
    explicit FuzzDatabase(const std::function<void(Database&)>& fill);

    DatabaseLocation location() const;
    // Aborts when the login fails: the target could test nothing.
    std::unique_ptr<SqlBusinessService> login(const QString& operatorName) const;

private:
    QTemporaryDir m_folder;
};
