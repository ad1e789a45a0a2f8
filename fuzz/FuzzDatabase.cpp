/*
 * Fills the database file over a connection used only by the constructor; each login then opens
 * its own on the same file. The temporary folder goes with this object, so services should not
 * outlive it.
 */
#include "FuzzDatabase.h"

#include "FuzzCheck.h"
#include "service/Transaction.h"

using namespace Qt::StringLiterals;

FuzzDatabase::FuzzDatabase(const std::function<void(Database&)>& fill)
{
    Database db(location());
    Transaction transaction(db, Transaction::Kind::Write);
    fill(db);
    transaction.commit();
}

DatabaseLocation FuzzDatabase::location() const
{
    return DatabaseLocation::sqliteFile(m_folder.filePath(u"fuzz.db"_s));
}

std::unique_ptr<SqlBusinessService> FuzzDatabase::login(const QString& operatorName) const
{
    auto service = std::make_unique<SqlBusinessService>(std::make_unique<Database>(location()));
    QString error;
    QE_FUZZ_CHECK(service->login(operatorName, operatorName, error));
    return service;
}
