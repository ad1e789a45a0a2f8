#include "service/Transaction.h"

#include "service/Database.h"

using namespace Qt::StringLiterals;

Transaction::Transaction(Database& db, Kind kind) : m_db(db)
{
    const bool immediate = kind == Kind::Write && db.backend() == Backend::Sqlite;
    m_db.run(immediate ? u"BEGIN IMMEDIATE"_s : u"BEGIN"_s);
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
    m_db.run(u"COMMIT"_s); // on failure the destructor still rolls back
    m_open = false;
}
