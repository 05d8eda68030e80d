// The words of the memory report and of the overlay's memory lines.
#include <gtest/gtest.h>

#include "app/memory_report.h"

namespace {

// The tests build sizes from multiples of this so that the one-decimal figures come out as plain
// numbers: 3 * kMiB + kMiB / 2 must print as 3.5 MiB.
constexpr uint64_t kMiB = 1024 * 1024;

// The parts print in this order, and their sum is 3.5 + 0 + 36 + 0.1 + 1 = 40.6 MiB. The part of
// zero bytes is there on purpose: the report lists it and the overlay drops it.
const std::vector<engine::MemoryPart> kParts = {
    {"textures", 3 * kMiB + kMiB / 2, 12, "pictures loaded of 65"},
    {"text", 0, 0, "lines, 1 font faces"},
    {"render targets", 36 * kMiB, 2, "4 samples at 1280x720, shadow map 2048x2048"},
    {"meshes", kMiB / 10, 11, "shared meshes and the instance buffer"},
    {"scene", kMiB, 781, "entities"},
};

// The text is compared whole, so a change of column width or wording shows here. The 80.0 MiB of
// mapped files is derived: 150 resident less 70 of the game's own.
TEST(MemoryReport, TheProcessThenAPartALineAndTheirSum) {
    const engine::ProcessMemory process{true, 150 * kMiB, 190 * kMiB, 70 * kMiB};
    EXPECT_EQ(app::MemoryReportText(process, kParts),
              "memory: 150.0 MiB resident (peak 190.0 MiB), 70.0 MiB of it the game's own; the rest, 80.0 MiB, is "
              "mapped files (the program, its libraries, the graphics driver's code)\n"
              "  textures               3.5 MiB     12  pictures loaded of 65\n"
              "  text                   0.0 MiB      0  lines, 1 font faces\n"
              "  render targets        36.0 MiB      2  4 samples at 1280x720, shadow map 2048x2048\n"
              "  meshes                 0.1 MiB     11  shared meshes and the instance buffer\n"
              "  scene                  1.0 MiB    781  entities\n"
              "  tallied               40.6 MiB\n");
    // A system that does not say: the tallies still stand.
    const std::string unknown = app::MemoryReportText({}, {{"scene", kMiB, 3, "entities"}});
    // A default ProcessMemory has no figures, so just the first line changes; the sum below it is
    // still printed.
    EXPECT_EQ(unknown.substr(0, unknown.find('\n')), "memory: the system does not say how much this process holds");
    EXPECT_NE(unknown.find("  tallied                1.0 MiB\n"), std::string::npos);
}

TEST(MemoryReport, TheMapSaysWhatTheOwnPagesAreAndWhichFilesHoldTheRest) {
    // The heap's remainder is what the parts do not name. With kParts that is 35 less 40.6, below
    // zero, so no line is printed; with one part of 1 MiB it is 35 - 1 = 34.0.
    const engine::ProcessMemory process{true, 130 * kMiB, 170 * kMiB, 47 * kMiB};
    engine::MemoryMap map;
    map.known = true;
    map.heapInUse = 35 * kMiB;
    map.filesWritten = 10 * kMiB;
    // A file entry holds two sizes. The "own pages" line prints the second (8.0), while the
    // "files" line prints the first (49.0 and 7.5).
    map.mostWritten = {"libbig.so.1", 57 * kMiB, 8 * kMiB};
    map.largestFiles = {{"libbig.so.1", 49 * kMiB, 8 * kMiB}, {"driver.so", 7 * kMiB + kMiB / 2, 0}};
    const std::string text = app::MemoryReportText(process, map, kParts);
    EXPECT_NE(text.find("\n  own pages        10.0 MiB written in libraries (libbig.so.1 8.0 MiB); the heap hands out "
                        "35.0 MiB\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n  files            libbig.so.1 49.0 MiB, driver.so 7.5 MiB\n"), std::string::npos) << text;
    // The parts name more than the heap holds (on a graphics card the
    // pictures are not on the heap): nothing is left to say of it.
    EXPECT_EQ(text.find("heap, the rest"), std::string::npos) << text;
    // The heap beyond the one part the game names.
    const std::string rest = app::MemoryReportText(process, map, {{"scene", kMiB, 781, "entities"}});
    EXPECT_NE(rest.find("\n  tallied                1.0 MiB\n  heap, the rest        34.0 MiB "), std::string::npos)
        << rest;
    // No map, no such lines.
    const std::string plain = app::MemoryReportText(process, kParts);
    EXPECT_EQ(plain.find("own pages"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("heap, the rest"), std::string::npos) << plain;
}

// Process figures are rounded to whole MiB and parts to one decimal. With the empty "text" part
// gone, four parts remain, so "scene" wraps onto a second line.
TEST(MemoryReport, TheOverlaySaysThreePartsALineAndLeavesOutEmptyOnes) {
    const engine::ProcessMemory process{true, 150 * kMiB, 190 * kMiB, 70 * kMiB};
    EXPECT_EQ(app::MemoryOverlayText(process, kParts),
              "memory 150 MiB (own 70 MiB)\ntextures 3.5  targets 36.0  meshes 0.1\nscene 1.0");
    // With no figures and no parts the bare word remains, with no line break after it.
    EXPECT_EQ(app::MemoryOverlayText({}, {}), "memory");
}

}  // namespace
