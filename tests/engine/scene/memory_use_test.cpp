// The process's memory as the system reports it, and the size of a picture
// in GL memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/memory_use.h"

namespace {

TEST(ProcessMemory, ReadsTheStatusFile) {
    struct Case {
        const char* name;
        std::string status;
        bool known;
        uint64_t resident, peak, own;
    } cases[] = {
        {"a Linux status",
         "Name:\tshardhop\nVmPeak:\t  900000 kB\nVmHWM:\t  190000 kB\nVmRSS:\t  180000 kB\nRssAnon:\t   90000 kB\n"
         "RssFile:\t   89000 kB\n",
         true, 180000ull * 1024, 190000ull * 1024, 90000ull * 1024},
        {"no split of the pages: all the game's own, no peak: the resident size", "VmRSS:\t 2048 kB\n", true,
         2048ull * 1024, 2048ull * 1024, 2048ull * 1024},
        {"a key that only starts like one", "VmRSSX:\t 5 kB\nVmRSS:\t 7 kB\n", true, 7 * 1024, 7 * 1024, 7 * 1024},
        {"no resident size", "Name:\tx\nVmHWM:\t 10 kB\n", false, 0, 0, 0},
        {"a damaged number", "VmRSS:\t 12x kB\n", false, 0, 0, 0},
        {"another unit", "VmRSS:\t 12 MB\n", false, 0, 0, 0},
        {"nothing", "", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const engine::ProcessMemory m = engine::ParseProcessStatus(c.status);
        EXPECT_EQ(m.known, c.known) << c.name;
        EXPECT_EQ(m.resident, c.resident) << c.name;
        EXPECT_EQ(m.peak, c.peak) << c.name;
        EXPECT_EQ(m.own, c.own) << c.name;
    }
}

TEST(ProcessMemory, ThisProcessHoldsWhatItTouches) {
    const engine::ProcessMemory before = engine::ReadProcessMemory();
#if defined(__linux__)
    ASSERT_TRUE(before.known);
    EXPECT_GE(before.peak, before.resident);
    EXPECT_LE(before.own, before.resident);
    // 64 MiB written page by page shows in the resident and own figures.
    std::vector<char> block(64u << 20);
    for (size_t i = 0; i < block.size(); i += 4096) block[i] = static_cast<char>(i);
    const engine::ProcessMemory after = engine::ReadProcessMemory();
    EXPECT_GE(after.own, before.own + (60u << 20));
    EXPECT_GE(after.peak, after.resident);
    EXPECT_EQ(block[4096], static_cast<char>(4096));
#endif
}

// A small map: the heap, a library twice (its code, and its tables the
// loader wrote), a second library, shared memory and a thread's stack.
constexpr const char* kSmaps =
    "55d0a0000000-55d0a2000000 rw-p 00000000 00:00 0                          [heap]\n"
    "Size:              32768 kB\n"
    "Rss:               27000 kB\n"
    "Anonymous:         27000 kB\n"
    "7f0000000000-7f0003000000 r-xp 00000000 fe:00 332525                     /usr/lib/libbig.so.1\n"
    "Rss:               49000 kB\n"
    "Anonymous:             0 kB\n"
    "AnonHugePages:      9999 kB\n"
    "VmFlags: rd ex mr mw me\n"
    "7f0003000000-7f0003800000 r--p 03000000 fe:00 332525                     /usr/lib/libbig.so.1\n"
    "Rss:                8300 kB\n"
    "Anonymous:          8200 kB\n"
    "7f0004000000-7f0004100000 r-xp 00000000 fe:00 16179201                   /usr/lib/dri/driver.so\n"
    "Rss:                5000 kB\n"
    "Anonymous:            40 kB\n"
    "7f0005000000-7f0005400000 rw-s 00000000 00:01 5636141                    /SYSV00000000 (deleted)\n"
    "Rss:                3600 kB\n"
    "Anonymous:             0 kB\n"
    "7f0006000000-7f0006800000 rw-p 00000000 00:00 0 \n"
    "Rss:                 120 kB\n"
    "Anonymous:           120 kB\n"
    "7f0007000000-7f0007001000 r--p 00000000 fe:00 11                         /opt/game/shardhop\n"
    "Rss:                   4 kB\n"
    "Anonymous:             0 kB\n";

TEST(MemoryMap, ReadsWhichFilesHoldPagesAndWhichPagesWereWritten) {
    const engine::MemoryMap map = engine::ParseMemoryMap(kSmaps);
    ASSERT_TRUE(map.known);
    EXPECT_EQ(map.heapInUse, 0u);
    // Only files' written pages: not the heap's, the stack's or shared memory.
    EXPECT_EQ(map.filesWritten, (8200ull + 40) * 1024);
    EXPECT_EQ(map.mostWritten.name, "libbig.so.1");
    EXPECT_EQ(map.mostWritten.written, 8200ull * 1024);
    // A file's own pages: both its mappings, less the written ones.
    ASSERT_EQ(map.largestFiles.size(), 3u);
    EXPECT_EQ(map.largestFiles[0].name, "libbig.so.1");
    EXPECT_EQ(map.largestFiles[0].resident, (49000ull + 100) * 1024);
    EXPECT_EQ(map.largestFiles[1].name, "driver.so");
    EXPECT_EQ(map.largestFiles[1].resident, 4960ull * 1024);
    EXPECT_EQ(map.largestFiles[2].name, "shardhop");

    for (const char* notAMap : {"", "Rss: 12 kB\n", "VmRSS:\t 2048 kB\n"})
        EXPECT_FALSE(engine::ParseMemoryMap(notAMap).known) << notAMap;
#if defined(__linux__)
    // This process: its own program is among the mapped files.
    const engine::MemoryMap self = engine::ReadMemoryMap();
    ASSERT_TRUE(self.known);
    EXPECT_FALSE(self.largestFiles.empty());
#endif
}

TEST(PictureBytes, TheChainOfSmallerCopiesDownToOnePixel) {
    EXPECT_EQ(engine::PictureBytes(256, 256, false), 256u * 256 * 4);
    // 256, 128, ..., 1: 4/3 of the picture, less a little.
    EXPECT_EQ(engine::PictureBytes(256, 256, true), 4u * (65536 + 16384 + 4096 + 1024 + 256 + 64 + 16 + 4 + 1));
    // Not square: the short side stays at 1 while the long one halves.
    EXPECT_EQ(engine::PictureBytes(4, 1, true), 4u * (4 + 2 + 1));
    EXPECT_EQ(engine::PictureBytes(1, 1, true), 4u);
}

}  // namespace
