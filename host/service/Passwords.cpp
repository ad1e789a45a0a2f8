/*
 * Hashes passwords with PBKDF2 under a random salt, checks passwords against such hashes and
 * generates random ones. A stored hash carries its own iteration count and salt, so verification
 * repeats the derivation from the text alone.
 */
#include "service/Passwords.h"

#include "service/ServiceError.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int SaltBytes = 16;
// Verification requires this exact length, so changing it makes hashes already stored fail.
constexpr int KeyBytes = 32;
const QString Scheme = u"pbkdf2-sha256"_s;

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // The buffer starts uninitialized, so anything but success must throw before its content is
    // used.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        throw ServiceError(u"系统随机数来源不可用"_s);
    return bytes;
}

QByteArray deriveKey(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray secret = password.toUtf8();
    QByteArray key(KeyBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), KeyBytes,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw ServiceError(u"密码摘要计算失败"_s);
    return key;
}

} // namespace

QString hashPassword(const QString& password, int iterations)
{
    const QByteArray salt = randomBytes(SaltBytes);
    const QByteArray key = deriveKey(password, salt, iterations);
    // The result is scheme$iterations$salt$key. Base64 has no $, so verifyPassword can split it
    // back into exactly four parts.
    return Scheme + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$' +
           QString::fromLatin1(key.toBase64());
}

bool verifyPassword(const QString& password, const QString& storedHash)
{
    const QStringList parts = storedHash.split(u'$');
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    bool numeric = false;
    const int iterations = parts[1].toInt(&numeric);
    const auto decode = [](const QString& text) {
        return QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    };
    const auto salt = decode(parts[2]);
    const auto stored = decode(parts[3]);
    // Malformed text counts as a failed match, not an error. The length test also guarantees that
    // the comparison below has KeyBytes bytes to read on both sides.
    if (!numeric || iterations < 1 || !salt || !stored || stored.decoded.size() != KeyBytes)
        return false;
    const QByteArray key = deriveKey(password, salt.decoded, iterations);
    // CRYPTO_memcmp takes the same time wherever the first difference lies, which an ordinary
    // comparison does not promise.
    return CRYPTO_memcmp(key.constData(), stored.decoded.constData(), KeyBytes) == 0;
}

QString generatePassword(int length)
{
    static constexpr char16_t Alphabet[] = u"ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    // The literal's closing null is not a choice. That leaves 57 characters, so the limit below is
    // 256 - 28 = 228, and byte 60 gives index 3, a D.
    constexpr int AlphabetSize = int(std::size(Alphabet)) - 1;
    // Bytes at or above the largest multiple of the alphabet size are dropped, so that every
    // character is equally likely.
    constexpr int Limit = 256 - 256 % AlphabetSize;
    QString password;
    while (password.size() < length) {
        // Dropped bytes can leave the password short, so the outer loop draws again until it is
        // full; surplus bytes are ignored.
        for (char byte : randomBytes(length)) {
            const int value = static_cast<unsigned char>(byte);
            if (value < Limit && password.size() < length)
                password.append(QChar(Alphabet[value % AlphabetSize]));
        }
    }
    return password;
}
