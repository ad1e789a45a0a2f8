/*
 * Creates, opens, maps and removes named POSIX shared-memory blocks, one mapping per object. A
 * text name is encoded by systemName, opened with shm_open, and the whole block is mapped;
 * openOrCreate tries open first and creates only when that finds nothing. Whether the object made
 * the block decides what release does: the creator unlinks the name as well as unmapping. Moves
 * hand over the mapping and that duty together.
 */
#include "core/SharedMemoryBlock.h"

#include "core/Exception.h"
#include "core/FileDescriptor.h"
#include "core/SystemErrorText.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Counted on the encoded name with its slash: a Chinese character of three UTF-8 bytes takes nine,
// so 28 of them give 253 and still fit, 29 do not.
constexpr std::size_t MaxSystemNameLength = 255;

[[noreturn]] void raiseSystemError(const QString& name, const QString& what, int error)
{
    throw Exception(u"共享内存“%1”%2失败：%3"_s.arg(name, what, systemErrorText(error)));
}

void* mapWhole(const QString& name, int fd, std::size_t size)
{
    // A mapping outlives the descriptor it was made from, so callers need not keep fd open.
    void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED)
        raiseSystemError(name, u"映射"_s, errno);
    return data;
}

std::size_t sizeOf(const QString& name, int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        raiseSystemError(name, u"读取大小"_s, errno);
    return static_cast<std::size_t>(status.st_size);
}

} // namespace

QByteArray SharedMemoryBlock::systemName(const QString& name)
{
    QByteArray result("/");
    const QByteArray utf8 = name.toUtf8();
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-';
        if (plain) {
            result.append(c);
        } else {
            // '_' is escaped too, as "_5F", which keeps two names from meeting: "a_b" becomes
            // "/a_5Fb". Zero-padding to two digits shows where an escape ends.
            result.append('_');
            result.append(QByteArray::number(byte, 16).rightJustified(2, '0').toUpper());
        }
    }
    return result;
}

SharedMemoryBlock::SharedMemoryBlock(QString name, void* data, std::size_t size, bool created)
    : m_name(std::move(name)), m_data(data), m_size(size), m_created(created)
{
}

std::optional<SharedMemoryBlock> SharedMemoryBlock::open(const QString& name)
{
    const QByteArray sysName = systemName(name);
    if (name.isEmpty() || static_cast<std::size_t>(sysName.size()) > MaxSystemNameLength)
        throw Exception(u"共享内存名称“%1”为空或过长"_s.arg(name));
    const FileDescriptor fd(::shm_open(sysName.constData(), O_RDWR, 0));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        raiseSystemError(name, u"打开"_s, errno);
    }
    const std::size_t size = sizeOf(name, fd.get());
    if (size == 0)
        throw Exception(u"共享内存“%1”大小为 0，无法映射"_s.arg(name));
    return SharedMemoryBlock(name, mapWhole(name, fd.get(), size), size, false);
}

SharedMemoryBlock SharedMemoryBlock::openOrCreate(const QString& name, std::size_t size)
{
    Q_ASSERT(size > 0);
    // Another process may create the block between our open and create: then open again.
    for (;;) {
        if (std::optional<SharedMemoryBlock> existing = open(name)) {
            if (existing->size() < size)
                throw Exception(u"共享内存“%1”只有 %2 字节，需要 %3 字节"_s.arg(
                    name, QString::number(existing->size()), QString::number(size)));
            return std::move(*existing);
        }
        const QByteArray sysName = systemName(name);
        // O_EXCL lets just one of several racing processes create the block, so just that one gets
        // created() true and later removes the name.
        const FileDescriptor fd(
            ::shm_open(sysName.constData(), O_RDWR | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR));
        if (fd.get() < 0) {
            if (errno == EEXIST)
                continue;
            raiseSystemError(name, u"创建"_s, errno);
        }
        // From here the name exists: when sizing or mapping fails it is unlinked again, or a block
        // of size 0 could stay behind and make later calls of open raise.
        try {
            if (::ftruncate(fd.get(), static_cast<off_t>(size)) != 0)
                raiseSystemError(name, u"设置大小"_s, errno);
            return SharedMemoryBlock(name, mapWhole(name, fd.get(), size), size, true);
        } catch (...) {
            ::shm_unlink(sysName.constData());
            throw;
        }
    }
}

// The source is left with null data, so its destructor neither unmaps the block nor removes the
// name.
SharedMemoryBlock::SharedMemoryBlock(SharedMemoryBlock&& other) noexcept
    : m_name(std::move(other.m_name)), m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)), m_created(std::exchange(other.m_created, false))
{
}

SharedMemoryBlock& SharedMemoryBlock::operator=(SharedMemoryBlock&& other) noexcept
{
    // Without this check a self-move would release the very block it should keep.
    if (this != &other) {
        release();
        m_name = std::move(other.m_name);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_created = std::exchange(other.m_created, false);
    }
    return *this;
}

SharedMemoryBlock::~SharedMemoryBlock()
{
    release();
}

void SharedMemoryBlock::release()
{
    if (m_data == nullptr)
        return;
    ::munmap(m_data, m_size);
    m_data = nullptr;
    if (m_created)
        ::shm_unlink(systemName(m_name).constData());
    m_created = false;
}
