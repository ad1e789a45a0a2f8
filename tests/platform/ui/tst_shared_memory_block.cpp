/*
 * Exercises a named memory block that several processes can map, and a per-process application
 * handle. The tests that share memory take a fresh name, create the block here and, where a second
 * process matters, start a peer program that uses the same name and prints what it found. The
 * creator owns the name: its release removes the block and an opener's does not, so the tests
 * watch whether a later open still succeeds.
 */
#include "core/Exception.h"
#include "core/SharedMemoryBlock.h"
#include "ui/TApplication.h"

#include <QProcess>
#include <QString>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Must reach past the highest offset used below plus four bytes: the value stored at 308 ends at
// 312.
constexpr std::size_t BlockSize = 352;

// The process id keeps parallel runs apart and the counter keeps calls within one run apart, so a
// test does not meet another's block. In process 42 a first call with "shared" gives
// qeTest-42-shared-1.
QString uniqueName(const char* what)
{
    static int counter = 0;
    return u"qeTest-%1-%2-%3"_s.arg(::getpid()).arg(QLatin1StringView(what)).arg(++counter);
}

// Runs the peer process and returns what it printed.
QString runPeer(const QStringList& arguments)
{
    QProcess peer;
    peer.start(QStringLiteral(SHM_PEER_PATH), arguments);
    // EXPECT is used because ASSERT needs a function returning void; the output is returned even
    // after a failed check.
    EXPECT_TRUE(peer.waitForFinished(30000)) << "peer did not finish";
    EXPECT_EQ(peer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().constData();
    return QString::fromUtf8(peer.readAllStandardOutput()).trimmed();
}

std::uint32_t valueAt(const SharedMemoryBlock& block, std::size_t offset)
{
    std::uint32_t value = 0;
    // Copying the bytes avoids a read through a cast pointer, which would need suitable alignment.
    std::memcpy(&value, static_cast<const char*>(block.data()) + offset, sizeof value);
    return value;
}

void store(SharedMemoryBlock& block, std::size_t offset, std::uint32_t value)
{
    std::memcpy(static_cast<char*>(block.data()) + offset, &value, sizeof value);
}

TEST(SharedMemoryBlock, NewBlockIsZeroFilledAndSharedWithAnotherProcess)
{
    const QString name = uniqueName("shared");
    SharedMemoryBlock block = SharedMemoryBlock::openOrCreate(name, BlockSize);
    ASSERT_TRUE(block.created());
    ASSERT_EQ(block.size(), BlockSize);
    const auto* bytes = static_cast<const unsigned char*>(block.data());
    EXPECT_TRUE(std::all_of(bytes, bytes + BlockSize, [](unsigned char b) { return b == 0; }));

    store(block, 256, 0x00FF8040u);
    // The peer prints decimal: 0x00FF8040 is 255 * 65536 + 128 * 256 + 64 = 16744512.
    EXPECT_EQ(runPeer({u"read"_s, name, u"256"_s}), u"16744512"_s);

    EXPECT_EQ(runPeer({u"write"_s, name, u"308"_s, u"255"_s}), u"opened"_s);
    EXPECT_EQ(valueAt(block, 308), 255u);
    // The peer only opened it: its release must not have removed the block.
    EXPECT_TRUE(SharedMemoryBlock::open(name).has_value());
}

TEST(SharedMemoryBlock, CreatorsReleaseRemovesTheName)
{
    const QString name = uniqueName("removal");
    {
        SharedMemoryBlock creator = SharedMemoryBlock::openOrCreate(name, BlockSize);
        std::optional<SharedMemoryBlock> opener = SharedMemoryBlock::open(name);
        ASSERT_TRUE(opener.has_value());
        EXPECT_FALSE(opener->created());
        // Releasing the opener first shows that the name outlives it; the creator's release below
        // then takes the name away.
        opener->release();
        EXPECT_TRUE(SharedMemoryBlock::open(name).has_value());
        creator.release();
        EXPECT_FALSE(creator.isMapped());
        creator.release(); // a second release does nothing
    }
    EXPECT_EQ(runPeer({u"read"_s, name, u"0"_s}), u"absent"_s);

    // A block the other process created is gone once that process has ended.
    EXPECT_EQ(runPeer({u"write"_s, name, u"0"_s, u"7"_s}), u"created"_s);
    EXPECT_FALSE(SharedMemoryBlock::open(name).has_value());
}

TEST(SharedMemoryBlock, MovedBlockReleasesOnce)
{
    const QString name = uniqueName("move");
    // The optional lets the test end the block's life at a chosen point, with reset().
    std::optional<SharedMemoryBlock> holder;
    {
        SharedMemoryBlock block = SharedMemoryBlock::openOrCreate(name, BlockSize);
        holder.emplace(std::move(block));
        EXPECT_FALSE(block.isMapped());
    }
    // The moved-from object went out of scope without removing the block.
    EXPECT_TRUE(SharedMemoryBlock::open(name).has_value());
    holder.reset();
    EXPECT_FALSE(SharedMemoryBlock::open(name).has_value());
}

TEST(SharedMemoryBlock, ExistingBlockSmallerThanAskedIsAnError)
{
    const QString name = uniqueName("small");
    SharedMemoryBlock small = SharedMemoryBlock::openOrCreate(name, 16);
    EXPECT_THROW(SharedMemoryBlock::openOrCreate(name, BlockSize), Exception);
    // Asking for less than exists succeeds and reports the real size, 16, not the 8 requested.
    EXPECT_EQ(SharedMemoryBlock::openOrCreate(name, 8).size(), 16u);
}

TEST(SharedMemoryBlock, NamesBecomeDistinctValidSystemNames)
{
    struct Case {
        QString name;
        QByteArray systemName;
    };
    // The escape character is escaped too, or two names would collide: "a/b" becomes a_2Fb, so a
    // literal "a_2Fb" has to become a_5F2Fb. Other characters are escaped by their UTF-8 bytes,
    // three for the last case.
    const Case cases[] = {
        {u"GlobalMemoryVariantOf-123"_s, "/GlobalMemoryVariantOf-123"},
        {u"a/b"_s, "/a_2Fb"},
        {u"a_2Fb"_s, "/a_5F2Fb"},
        {u"../x y"_s, "/_2E_2E_2Fx_20y"},
        {u"账"_s, "/_E8_B4_A6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SharedMemoryBlock::systemName(c.name), c.systemName) << qPrintable(c.name);

    const QString name = uniqueName("odd/名称 with blanks");
    SharedMemoryBlock block = SharedMemoryBlock::openOrCreate(name, BlockSize);
    EXPECT_TRUE(block.created());
    EXPECT_EQ(runPeer({u"read"_s, name, u"0"_s}), u"0"_s);
}

TEST(SharedMemoryBlock, EmptyOrOverlongNameIsAnError)
{
    EXPECT_THROW(SharedMemoryBlock::open(QString()), Exception);
    EXPECT_THROW(SharedMemoryBlock::openOrCreate(QString(300, u'x'), BlockSize), Exception);
}

TEST(TApplication, HandleIsTheSameInTheProcessAndDiffersBetweenProcesses)
{
    const std::int32_t handle = TApplication::instance().Handle();
    EXPECT_EQ(TApplication::instance().Handle(), handle);
    // The peer prints its own handle in decimal, hence the comparison as text.
    EXPECT_NE(runPeer({u"handle"_s}), QString::number(handle));
}

} // namespace
