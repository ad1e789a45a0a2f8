#include "service/Transaction.h"

#include "service/Database.h"
#include "service/ServiceError.h"

using namespace Qt::StringLiterals;

Transaction::Transaction(Database& db, Kind kind) : m_db(db), m_write(kind == Kind::Write)
{
    const bool immediate = kind == Kind::Write && db.backend() == Backend::Sqlite;
    const bool snapshot = kind == Kind::Snapshot && db.backend() == Backend::Postgres;
    const QString begin = immediate  ? u"BEGIN IMMEDIATE"_s
                          : snapshot ? u"BEGIN ISOLATION LEVEL REPEATABLE READ"_s
                                     : u"BEGIN"_s;
    try {
        m_db.run(begin);
    } catch (const ServiceError&) {
        // Nothing of this transaction has run yet, so on a reopened connection it may simply begin.
        if (!m_db.reopenIfLost())
            throw;
        m_db.run(begin);
    }
    m_open = true;
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        m_db.run(u"ROLLBACK"_s);
    } catch (...) {
        // The connection is gone; the server has dropped the transaction with it.
    }
}

void Transaction::commit()
{
    // On failure the destructor still rolls back.
    if (m_write)
        m_db.requireFileAtPath();
    m_db.run(u"COMMIT"_s);
    m_open = false;
}
