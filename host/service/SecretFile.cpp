#include "service/SecretFile.h"

#include "core/SystemErrorText.h"
#include "service/ServiceError.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

QString readPasswordFile(const QString& path)
{
    // Qt refuses to open a folder without an errno of its own.
    if (QFileInfo(path).isDir())
        throw ServiceError(u"密码文件 %1 是文件夹，不是文件"_s.arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ServiceError(u"无法读取密码文件 %1：%2"_s.arg(path, systemErrorText(errno)));
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty())
        throw ServiceError(u"密码文件 %1 的第一行为空"_s.arg(path));
    return QString::fromUtf8(line);
}

void writeOwnerOnlyFile(const QString& path, const QByteArray& content)
{
    // open(2) rather than QFile, so that the file never exists with wider rights, not even briefly.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw ServiceError(u"无法写入文件 %1：%2"_s.arg(path, systemErrorText(errno)));
    bool ok = ::fchmod(fd, 0600) == 0;
    for (qsizetype written = 0; ok && written < content.size();) {
        const ssize_t n = ::write(fd, content.constData() + written, std::size_t(content.size() - written));
        ok = n > 0;
        written += ok ? n : 0;
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        throw ServiceError(u"无法写入文件 %1"_s.arg(path));
}
