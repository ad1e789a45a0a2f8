#pragma once

class Database;

// One transaction on a Database, rolled back on destruction unless committed.
// A write transaction takes SQLite's write lock at once (BEGIN IMMEDIATE, waiting up to the busy
// timeout), so that what the call checks is still true when it commits; on PostgreSQL writers
// serialise per account set through the row lock of that set (Database::rowLockClause). When the
// PostgreSQL connection was lost since the last transaction, beginning reopens it.
// A snapshot is a read whose statements all see the same state (REPEATABLE READ on PostgreSQL;
// every SQLite transaction reads one state). A write commits only into the SQLite file that is
// still at the database's path (Database::requireFileAtPath).
class Transaction {
public:
    enum class Kind { Read, Snapshot, Write };
    Transaction(Database& db, Kind kind); // raises ServiceError when the transaction cannot begin
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit(); // raises ServiceError; the transaction is then over either way

private:
    Database& m_db;
    bool m_write;
    bool m_open = false;
};
