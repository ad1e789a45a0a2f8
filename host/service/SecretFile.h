#pragma once

#include <QByteArray>
#include <QString>

// Files that hold passwords, for scripted runs and the demo database.

// The most that is read of such a file: a password is its first line, a demo database's
// credentials table a few lines.
inline constexpr qsizetype SecretFileLimit = 4096;

enum class SecretFileExtent {
    FirstLine, // up to and with the first line end
    WholeFile,
};

// The file's first line or all of it; "-" reads the standard input. Reads at most
// SecretFileLimit bytes (and one more, to know), whatever the file claims to be, so that
// /dev/zero, an endless pipe or a huge file is refused at once. Raises ServiceError when it
// cannot be read or its extent is longer than that.
QByteArray readSecretFile(const QString& path, SecretFileExtent extent);

// The password in a password file ("-": the standard input): its first line, without the line
// end. Raises ServiceError as above, and when that line is empty.
QString readPasswordFile(const QString& path);
// The same password in a text read from the file at path.
QString passwordInFirstLine(const QByteArray& content, const QString& path);

// Writes the whole file so that only its owner can read it (mode 0600 from creation on, also when
// it existed). Raises ServiceError on failure.
void writeOwnerOnlyFile(const QString& path, const QByteArray& content);
