#pragma once

#include "service/Database.h"
#include "service/SqlBusinessService.h"

#include <QTemporaryDir>
#include <QWidget>
#include <memory>

class TFramZEPLO_PLUS_List;

// A synthetic account set of `accounts` accounts in its own SQLite file, or its own database on a
// throw-away PostgreSQL server, served by a logged-in SqlBusinessService. Beside the generated tree it holds
// the branch 9999 > 999901 > 99990101 whose last account (level 2, so shown collapsed by a first load) has
// 100 leaf children.
class AccountSetBench {
public:
    static constexpr int FundId = 1;
    static const QString& wideParent();

    explicit AccountSetBench(int accounts, Backend backend = Backend::Sqlite);
    ~AccountSetBench();

    // False when the backend cannot be had here (no PostgreSQL server installed).
    bool available() const { return m_service != nullptr; }

    // Makes this set's service the one business calls reach, and its operator the current one.
    void use();
    // The floor of any list of the set (bench/support/ListFloor.h), on a connection of its own.
    std::size_t chartRows();
    // The set's entries counted as changed by another program, so that the next list reads them.
    void markEntriesChanged();
    // Sets the system parameter that switches verification (none set: off).
    void setVerificationParameter(const QString& value);

private:
    QTemporaryDir m_folder;
    DatabaseLocation m_location;
    std::unique_ptr<SqlBusinessService> m_service;
    Database& ownerConnection();

    std::unique_ptr<Database> m_ownerConnection;
};

// An account-settings frame created the way a host creates it, in a hidden 800 x 500 window,
// whose context names the bench account set with verification in force. Loaded once, unless
// told not to.
class LoadedFrame {
public:
    explicit LoadedFrame(AccountSetBench& accounts, bool load = true);

    TFramZEPLO_PLUS_List& frame() { return *m_frame; }
    // Makes the account with 100 children current in the unverified table; false when the
    // table does not show it.
    bool moveToWideParent();
    QWidget& window() { return m_window; }

private:
    QWidget m_window;
    TFramZEPLO_PLUS_List* m_frame = nullptr;
};
