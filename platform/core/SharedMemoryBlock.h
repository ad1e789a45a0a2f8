#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <optional>

// A named block of memory shared between processes of the same user (POSIX shared memory),
// mapped read-write for as long as the object lives.
//
// Names are free texts: they are turned into valid shared-memory names one to one (ASCII letters,
// digits and '-' stay, every other character is written as its hexadecimal UTF-8 bytes).
// The process that created a block removes its name when it releases it: processes that still
// have it mapped keep their view, and the next opener of the name meets no block. A block only
// opened is left in place. Errors of the system raise Exception with the name and the system's
// message.
class SharedMemoryBlock {
public:
    // The existing block of that name, mapped whole; empty when there is none.
    static std::optional<SharedMemoryBlock> open(const QString& name);
    // The existing block of that name, or a new zero-filled one of `size` bytes (size > 0).
    // An existing block smaller than `size` raises Exception rather than mapping past its end.
    static SharedMemoryBlock openOrCreate(const QString& name, std::size_t size);

    SharedMemoryBlock(SharedMemoryBlock&& other) noexcept;
    SharedMemoryBlock& operator=(SharedMemoryBlock&& other) noexcept;
    SharedMemoryBlock(const SharedMemoryBlock&) = delete;
    SharedMemoryBlock& operator=(const SharedMemoryBlock&) = delete;
    ~SharedMemoryBlock();

    // Unmaps the block and, when this object created it, removes the name. Idempotent.
    void release();

    bool isMapped() const { return m_data != nullptr; }
    void* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool created() const { return m_created; }
    const QString& name() const { return m_name; }

    // The system name a text maps to ("/" followed by the encoded text).
    static QByteArray systemName(const QString& name);

private:
    SharedMemoryBlock(QString name, void* data, std::size_t size, bool created);

    QString m_name;
    void* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_created = false;
};
