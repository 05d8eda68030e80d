// "auto" quality on a made-up frame clock: each case gives every frame's
// cost from the rung it is drawn at and the time, plays 60 frames a second of
// it through the governor and compares the rungs it went through (and when).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/quality.h"
#include "engine/render/quality_governor.h"

namespace {

using engine::QualityGovernor;

constexpr double kFrame = 1.0 / 60.0;
const int kRungs = static_cast<int>(engine::QualityLadder().size());

struct Change {
    double at;  // seconds
    int rung;
};

// Plays `seconds` of 60 Hz frames; `cost(rung, frame, time)` is the frame's
// cost in milliseconds. Returns every change of rung.
std::vector<Change> Play(int start, double seconds, const std::function<double(int, int, double)>& cost) {
    QualityGovernor g(kRungs, start);
    std::vector<Change> changes;
    int rung = g.Rung();
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames; ++i) {
        const double t = i * kFrame;
        int next = g.Frame(cost(rung, i, t), kFrame);
        if (next != rung) changes.push_back({t, next});
        rung = next;
    }
    return changes;
}

std::string Path(int start, const std::vector<Change>& changes) {
    std::string s = std::to_string(start);
    for (const Change& c : changes) s += " " + std::to_string(c.rung);
    return s;
}

TEST(QualityGovernor, WalksTheLadderAsTheFramesAllow) {
    struct Case {
        const char* what;
        int start;
        double seconds;
        std::function<double(int, int, double)> cost;
        const char* path;  // the rungs it stands on, in order
    };
    const Case cases[] = {
        {"fast frames hold at the top", 0, 60, [](int, int, double) { return 5.0; }, "0"},
        {"slow frames step down a rung at a time and hold at the bottom", 0, 60,
         [](int, int, double) { return 40.0; }, "0 1 2 3 4"},
        {"slow, then fast again: down, then all the way back up", 0, 90,
         [](int, int, double t) { return t < 15 ? 40.0 : 5.0; }, "0 1 2 3 4 3 2 1 0"},
        {"frames inside the budget but not far inside hold where they are", 2, 60,
         [](int, int, double) { return 14.0; }, "2"},
        {"one long hitch among good frames moves nothing", 0, 60,
         [](int, int i, double) { return i == 300 ? 250.0 : 12.0; }, "0"},
        {"a fifth of the frames missing is not enough to step down", 0, 60,
         [](int, int i, double) { return i % 5 == 0 ? 30.0 : 12.0; }, "0"},
        {"alternating fast and slow frames step down only, never back and forth", 0, 60,
         [](int, int i, double) { return i % 2 ? 24.0 : 6.0; }, "0 1 2 3 4"},
        {"a cheaper rung lets the frames fit: it stops there", 0, 60,
         [](int rung, int, double) { return rung < 2 ? 22.0 : 14.0; }, "0 1 2"},
        {"auto's start on a fast device: up to the top", engine::RungOf(engine::Quality::Auto), 60,
         [](int, int, double) { return 5.0; }, "2 1 0"},
        {"auto's start on a slow device: two steps to the bottom", engine::RungOf(engine::Quality::Auto), 60,
         [](int, int, double) { return 40.0; }, "2 3 4"},
    };
    for (const Case& c : cases) EXPECT_EQ(Path(c.start, Play(c.start, c.seconds, c.cost)), c.path) << c.what;
}

TEST(QualityGovernor, StepsDownWithinSecondsAndWaitsLongerToComeBack) {
    auto changes = Play(0, 30, [](int, int, double t) { return t < 10 ? 40.0 : 5.0; });
    ASSERT_GE(changes.size(), 2u);
    // The first window of slow frames steps down.
    EXPECT_GE(changes[0].at, QualityGovernor::kWindowSeconds - kFrame);
    EXPECT_LE(changes[0].at, QualityGovernor::kWindowSeconds + 0.1);
    // Once fast, the first step up waits for the calm time.
    const Change* up = nullptr;
    for (const Change& c : changes)
        if (c.at > 10) {
            up = &c;
            break;
        }
    ASSERT_NE(up, nullptr);
    EXPECT_GE(up->at - 10.0, QualityGovernor::kCalmSeconds);
    EXPECT_LE(up->at - 10.0, QualityGovernor::kCalmSeconds + QualityGovernor::kWindowSeconds + 1.0);
}

TEST(QualityGovernor, ARungThatDoesNotFitIsTriedEverMoreRarely) {
    // Rung 1 misses, rung 2 is far inside the budget: the governor tries rung
    // 1 again now and then, each time waiting twice as long.
    auto changes = Play(2, 600, [](int rung, int, double) { return rung < 2 ? 20.0 : 8.0; });
    std::vector<double> ups;
    for (const Change& c : changes) {
        EXPECT_GE(c.rung, 1);
        if (c.rung == 1) ups.push_back(c.at);
    }
    ASSERT_GE(ups.size(), 4u);
    // The waits between tries grow (about twice each time) up to the longest calm.
    for (size_t i = 2; i < ups.size(); ++i)
        EXPECT_GE(ups[i] - ups[i - 1], std::min(1.5 * (ups[i - 1] - ups[i - 2]), QualityGovernor::kMostCalmSeconds))
            << "try " << i;
    // Ten minutes hold few tries (the wait grows to about a minute).
    EXPECT_LE(ups.size(), 14u);
    // It always falls back: the last change stands on rung 2 or a try is on.
    for (size_t i = 0; i + 1 < changes.size(); ++i)
        if (changes[i].rung == 1) {
            EXPECT_EQ(changes[i + 1].rung, 2);
            EXPECT_LE(changes[i + 1].at - changes[i].at, QualityGovernor::kSettleSeconds + QualityGovernor::kWindowSeconds + 0.1);
        }
}

TEST(QualityGovernor, FixedLevelsStandOnTheirRungs) {
    EXPECT_EQ(engine::RungOf(engine::Quality::High), 0);
    // Auto starts in the middle, with no multisampled targets to make.
    EXPECT_EQ(engine::RungOf(engine::Quality::Auto), engine::RungOf(engine::Quality::Medium));
    EXPECT_EQ(engine::QualityLadder()[static_cast<size_t>(engine::RungOf(engine::Quality::Auto))].multisampling, 0);
    EXPECT_EQ(engine::RungOf(engine::Quality::Low), kRungs - 1);
    const auto ladder = engine::QualityLadder();
    const int medium = engine::RungOf(engine::Quality::Medium);
    EXPECT_GT(medium, 0);
    EXPECT_LT(medium, kRungs - 1);
    // Each rung down costs less: fewer samples, a smaller map or a smaller 3D pass.
    for (size_t i = 1; i < ladder.size(); ++i) {
        const auto &a = ladder[i - 1], &b = ladder[i];
        EXPECT_TRUE(b.multisampling < a.multisampling || b.shadowMapSize < a.shadowMapSize ||
                    b.renderScale < a.renderScale)
            << i;
        EXPECT_LE(b.multisampling, a.multisampling);
        EXPECT_LE(b.shadowMapSize, a.shadowMapSize);
        EXPECT_LE(b.renderScale, a.renderScale);
    }
    for (const char* name : {"auto", "high", "medium", "low"}) {
        auto q = engine::ParseQuality(name);
        ASSERT_TRUE(q) << name;
        EXPECT_EQ(engine::QualityName(*q), name);
    }
    for (const char* bad : {"", "High", "ultra", "auto "}) EXPECT_FALSE(engine::ParseQuality(bad)) << bad;
}

}  // namespace
