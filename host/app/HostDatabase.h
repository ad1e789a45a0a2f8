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

// Opens the database, upgrading its schema. Only with demo is a SQLite file that does not exist
// yet created: filled with the demo data (in one transaction), and `out` says where the passwords
// went. Any other missing file, and a file or folder that cannot be written, are refused before
// anything is written. Raises Exception (ServiceError) with the reason.
std::unique_ptr<Database> openHostDatabase(const DatabaseLocation& location, bool demo, QTextStream& out);
