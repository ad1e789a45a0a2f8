/*
 * Reads and writes small files that hold passwords, through POSIX descriptors. readPasswordFile
 * chains the two reading steps: readSecretFile fetches a bounded number of bytes, and
 * passwordInFirstLine cuts the password out of them. The second step also works alone on content
 * already read, with the path serving only for messages.
 */
#include "service/SecretFile.h"

#include "core/FileDescriptor.h"
#include "core/SystemErrorText.h"
#include "service/ServiceError.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// "标准输入" or "密码文件 PATH", for messages; spaced, with a space after the path to go on with.
QString secretFileName(const QString& path, bool spaced = false)
{
    if (path == u"-"_s)
        return u"标准输入"_s;
    return u"密码文件 %1%2"_s.arg(QDir::toNativeSeparators(path), spaced ? u" "_s : QString());
}

} // namespace

QByteArray readSecretFile(const QString& path, SecretFileExtent extent)
{
    // The standard input stays open.
    const bool standardInput = path == u"-"_s;
    // For the standard input the wrapper holds -1 and the descriptor is used without being owned
    // by it.
    const FileDescriptor opened(
        standardInput ? -1 : ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    const int fd = standardInput ? STDIN_FILENO : opened.get();
    if (fd < 0)
        throw ServiceError(u"无法读取%1：%2"_s.arg(secretFileName(path), systemErrorText(errno)));
    // A folder opens for reading; only its first read fails, with a cause that names no folder.
    if (struct stat status{}; ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode))
        throw ServiceError(u"%1是文件夹，不是文件"_s.arg(secretFileName(path, true)));
    QByteArray content;
    while (content.size() <= SecretFileLimit) {
        char buffer[512];
        // Asks for at most one byte past the limit: after 4096 bytes the last read wants 1. A file
        // of exactly 4096 bytes then meets the end and is accepted, one of 4097 leaves the loop.
        const auto wanted = std::min<qsizetype>(sizeof buffer, SecretFileLimit + 1 - content.size());
        const ssize_t got = ::read(fd, buffer, std::size_t(wanted));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw ServiceError(u"无法读取%1：%2"_s.arg(secretFileName(path), systemErrorText(errno)));
        // The end of the file also ends a first line that has no line end.
        if (got == 0)
            return content;
        content.append(buffer, got);
        const qsizetype lineEnd = content.indexOf('\n');
        // Bytes read beyond the line end are dropped; from a pipe they are consumed and cannot be
        // read again.
        if (extent == SecretFileExtent::FirstLine && lineEnd >= 0)
            return content.left(lineEnd + 1);
    }
    // Reached only with 4097 bytes in hand and, for FirstLine, no line end among them.
    if (extent == SecretFileExtent::FirstLine)
        throw ServiceError(
            u"%1的第一行超过 %2 字节，不是密码"_s.arg(secretFileName(path, true)).arg(SecretFileLimit));
    throw ServiceError(
        u"%1超过 %2 字节，不是密码文件"_s.arg(secretFileName(path, true)).arg(SecretFileLimit));
}

QString passwordInFirstLine(const QByteArray& content, const QString& path)
{
    const qsizetype lineEnd = content.indexOf('\n');
    QByteArray line = lineEnd < 0 ? content : content.left(lineEnd);
    // Makes files with Windows line ends work: "abc\r\n" gives "abc". Blanks are kept as part of
    // the password.
    while (line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty())
        throw ServiceError(u"%1的第一行为空"_s.arg(secretFileName(path, true)));
    return QString::fromUtf8(line);
}

QString readPasswordFile(const QString& path)
{
    return passwordInFirstLine(readSecretFile(path, SecretFileExtent::FirstLine), path);
}

void writeOwnerOnlyFile(const QString& path, const QByteArray& content)
{
    // open(2) rather than QFile, so that the file never exists with wider rights, not even briefly.
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW makes the open fail when the path's last part is a symbolic link. O_TRUNC empties
    // an existing file at once, so a later failure does not bring its old content back.
    FileDescriptor file(
        ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    const int fd = file.get();
    if (fd < 0)
        throw ServiceError(u"无法写入文件 %1：%2"_s.arg(path, systemErrorText(errno)));
    // The mode given to open counts only for a file it creates; an existing one is narrowed here,
    // before the first byte is written.
    bool ok = ::fchmod(fd, 0600) == 0;
    for (qsizetype written = 0; ok && written < content.size();) {
        // One write may take only part of the content, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, content.constData() + written, std::size_t(content.size() - written));
        ok = n > 0;
        written += ok ? n : 0;
    }
    // close() stands first so that it runs even after a failed write, and its own failure counts
    // as well.
    ok = file.close() && ok;
    if (!ok)
        throw ServiceError(u"无法写入文件 %1"_s.arg(path));
}
