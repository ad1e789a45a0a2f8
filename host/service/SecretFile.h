#pragma once

#include <QByteArray>
#include <QString>

// Files that hold passwords, for scripted runs and the demo database.

// The password in a file: its first line, without the line end. Raises ServiceError when the file
// cannot be read or the password is empty.
QString readPasswordFile(const QString& path);

// Writes the whole file so that only its owner can read it (mode 0600 from creation on, also when
// it existed). Raises ServiceError on failure.
void writeOwnerOnlyFile(const QString& path, const QByteArray& content);
