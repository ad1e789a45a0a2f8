// A second process for the shared-memory tests:
//   shm_peer handle                 prints the application handle
//   shm_peer read NAME OFFSET       prints the 32-bit value at OFFSET, or "absent"
//   shm_peer write NAME OFFSET V    opens or creates a 352-byte block and stores V at OFFSET
#include "core/SharedMemoryBlock.h"
#include "ui/TApplication.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const QByteArray command = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (command == "handle") {
        std::printf("%d\n", TApplication::instance().Handle());
        return 0;
    }
    if (argc < 4)
        return 2;
    const QString name = QString::fromUtf8(argv[2]);
    const auto offset = static_cast<std::size_t>(std::atoi(argv[3]));
    if (command == "read") {
        const auto block = SharedMemoryBlock::open(name);
        if (!block) {
            std::printf("absent\n");
            return 0;
        }
        std::uint32_t value = 0;
        std::memcpy(&value, static_cast<const char*>(block->data()) + offset, sizeof value);
        std::printf("%u\n", value);
        return 0;
    }
    if (command == "write" && argc == 5) {
        SharedMemoryBlock block = SharedMemoryBlock::openOrCreate(name, 352);
        const auto value = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));
        std::memcpy(static_cast<char*>(block.data()) + offset, &value, sizeof value);
        std::printf("%s\n", block.created() ? "created" : "opened");
        return 0;
    }
    return 2;
}
