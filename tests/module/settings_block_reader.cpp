#include "core/SharedMemoryBlock.h"

#include <QCoreApplication>
#include <QtEndian>
#include <cstdio>

// Prints the four grid colours of a shared settings block as hexadecimal numbers, or "absent":
// the second process of the module's library test.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const std::optional<SharedMemoryBlock> block = SharedMemoryBlock::open(QString::fromLocal8Bit(argv[1]));
    if (!block) {
        std::puts("absent");
        return 0;
    }
    const auto* bytes = static_cast<const unsigned char*>(block->data());
    for (const int offset : {256, 260, 268, 308})
        std::printf("%s%x", offset == 256 ? "" : " ", qFromLittleEndian<quint32>(bytes + offset));
    std::puts("");
    return 0;
}
