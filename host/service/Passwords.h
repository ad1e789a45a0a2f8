#pragma once

#include <QString>

// Operator passwords are stored as "pbkdf2-sha256$ITERATIONS$SALT$KEY" (salt and key in base64):
// PBKDF2-HMAC-SHA256 with a random 16-byte salt per hash and a 32-byte key. The iteration count is
// stored with the hash, so raising the default later leaves old hashes valid.
inline constexpr int DefaultPasswordIterations = 600000;

// Raises ServiceError when the system's random source fails.
QString hashPassword(const QString& password, int iterations = DefaultPasswordIterations);
// Constant-time comparison of the derived key; false for a malformed or empty stored hash.
bool verifyPassword(const QString& password, const QString& storedHash);
// A random password of `length` characters from letters and digits, without look-alikes (0/O, 1/l/I).
QString generatePassword(int length = 16);
