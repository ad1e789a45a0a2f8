/*
 * Checks by permission queries alone whether a SQLite database can be used at a path, and writes
 * nothing itself. An existing database needs a readable and writable file in a writable folder. A
 * missing one is either refused or judged by the nearest folder that exists, in which the missing
 * folders would be made. Each problem raises ServiceError at once, so the first one found is the
 * one reported.
 */
#include "service/SqliteFileAccess.h"

#include "core/SystemErrorText.h"
#include "service/ServiceError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// 0 when the effective user has the access, otherwise errno.
int accessProblem(const QString& path, int mode)
{
    // AT_EACCESS asks for the effective user; without it the call would test the real user, which
    // differs in a set-user-id process.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0 ? 0 : errno;
}

void checkExistingFile(const QFileInfo& file)
{
    const QString path = native(file.absoluteFilePath());
    if (file.isDir())
        throw ServiceError(u"数据库 %1 是文件夹，不是数据库文件"_s.arg(path));
    if (const int problem = accessProblem(file.absoluteFilePath(), R_OK))
        throw ServiceError(u"无法读取数据库文件 %1：%2"_s.arg(path, systemErrorText(problem)));
    if (const int problem = accessProblem(file.absoluteFilePath(), W_OK)) {
        // Missing permission gets a text that says what to do; other causes, such as a file system
        // mounted read-only, are shown in the system's words.
        if (problem == EACCES)
            throw ServiceError(u"数据库文件 %1 是只读的，不能写入；请让当前用户可以写这个文件"_s.arg(path));
        throw ServiceError(u"无法写入数据库文件 %1：%2"_s.arg(path, systemErrorText(problem)));
    }
}

void checkWritableFolder(const QString& folder, const QString& databasePath)
{
    // Creating a file in a folder takes both write and search permission on it.
    if (const int problem = accessProblem(folder, W_OK | X_OK)) {
        if (problem == EACCES)
            throw ServiceError(
                u"数据库文件夹 %1 是只读的：数据库 %2 需要在其中写入它的 -wal 和 -shm 文件"_s.arg(
                    native(folder), native(databasePath)));
        throw ServiceError(u"无法写入数据库文件夹 %1：%2"_s.arg(native(folder), systemErrorText(problem)));
    }
}

// The folder that would hold the new file, or the nearest of its ancestors that exists.
QString nearestExistingFolder(const QString& folder)
{
    QFileInfo info(folder);
    // For /data/a/b/x.db where only /data exists, this climbs from /data/a/b through /data/a to
    // /data. The root test ends the loop, since the root has no parent to go on to.
    while (!info.exists() && !info.isRoot())
        info.setFile(info.absolutePath());
    return info.absoluteFilePath();
}

} // namespace

void checkSqliteFileAccess(const QString& path, MissingDatabase missing)
{
    const QFileInfo file(path);
    if (file.exists()) {
        checkExistingFile(file);
        checkWritableFolder(file.absolutePath(), file.absoluteFilePath());
        return;
    }
    if (missing == MissingDatabase::Refuse)
        throw ServiceError(
            u"数据库文件 %1 不存在。新的数据库用 qe-admin init 建立，演示数据库用 qe-host --demo 建立"_s.arg(
                native(file.absoluteFilePath())));
    const QString existing = nearestExistingFolder(file.absolutePath());
    // The climb stops at whatever exists, which can be an ordinary file; no folder could be made
    // below it.
    if (!QFileInfo(existing).isDir())
        throw ServiceError(
            u"无法建立数据库 %1：%2 不是文件夹"_s.arg(native(file.absoluteFilePath()), native(existing)));
    checkWritableFolder(existing, file.absoluteFilePath());
}
