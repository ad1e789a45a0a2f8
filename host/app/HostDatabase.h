#pragma once

#include "service/DatabaseLocation.h"

#include <QString>
#include <QTextStream>
#include <memory>

class Database;
struct HostOptions;

// Where the options put the business data: the URL, the file, or the operator's default file.
DatabaseLocation hostDatabaseLocation(const HostOptions& options);

// The file beside a demo database that holds its operators' generated passwords.
QString demoCredentialsPath(const QString& databasePath);

// Opens the database, creating or upgrading its schema. With demo and a file that does not exist
// yet, fills it with the demo data (in one transaction) and says on `out` where the passwords
// went. Raises Exception (ServiceError) with the reason.
std::unique_ptr<Database> openHostDatabase(const DatabaseLocation& location, bool demo, QTextStream& out);
