// Settings files: any bytes on disk, then one write. A write that succeeds reads back as written and
// leaves another key as it read before; a refused write leaves the file's bytes as they were.
#include "FuzzCheck.h"
#include "Qeiniutils.h"
#include "core/Exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

using namespace Qt::StringLiterals;

namespace {

QString utf8(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QTemporaryDir folder;
    static const QString path = folder.filePath(u"user.ini"_s);
    FuzzedDataProvider input(data, size);
    const QString section = utf8(input.ConsumeRandomLengthString(16));
    const QString key = utf8(input.ConsumeRandomLengthString(16));
    const QString value = utf8(input.ConsumeRandomLengthString(64));
    const QString otherSection = utf8(input.ConsumeRandomLengthString(16));
    const QString otherKey = utf8(input.ConsumeRandomLengthString(16));
    const std::string before = input.ConsumeRemainingBytesAsString();
    {
        QFile file(path);
        QE_FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(before.data(), qint64(before.size()));
    }

    TqeIniFile ini(path);
    const QString absent = u"\n(absent)"_s; // no stored value can hold a line break
    const QString otherBefore = ini.ReadString(otherSection, otherKey, absent);
    try {
        ini.WriteString(section, key, value);
    } catch (const Exception&) {
        QE_FUZZ_CHECK(contents(path) == QByteArray::fromStdString(before));
        return 0;
    }
    QE_FUZZ_CHECK(ini.ReadString(section, key, absent) == value);
    if (!sameName(section, otherSection) || !sameName(key, otherKey))
        QE_FUZZ_CHECK(ini.ReadString(otherSection, otherKey, absent) == otherBefore);
    return 0;
}
