/*
 * Checks how PlatformServices turns an application identifier into a market link and hands it to
 * an opener. The fixture stands in for the system on both ends: its opener records or refuses each
 * URL, while a log sink and a temporary trace file collect what the runtime reports. Each test
 * then compares the opener's result with those records.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/services/platform_services.h"
#include "engine/scene/runtime.h"

using namespace engine;

namespace {
struct PlatformFixture {
    Runtime rt;
    std::vector<std::string> logLines;
    std::vector<std::string> opened;
    bool refuse = false;
    std::FILE* trace = std::tmpfile();

    PlatformFixture() {
        rt.Log().AddSink([this](std::string_view l) { logLines.emplace_back(l); });
        rt.GetTrace().Attach(trace);
    }
    // Shut the runtime down while the trace file it writes to is still open.
    ~PlatformFixture() {
        rt.Shutdown();
        std::fclose(trace);
    }
    PlatformServices::UrlOpener Opener() {
        return [this](const std::string& url, std::string& error) {
            if (refuse) {
                error = "no browser";
                return false;
            }
            opened.push_back(url);
            return true;
        };
    }
    // Rereads the trace from its start and keeps only "url" events, so a second call returns the
    // earlier ones too.
    std::vector<nlohmann::json> UrlEvents() {
        std::vector<nlohmann::json> out;
        std::fflush(trace);
        std::rewind(trace);
        char buf[4096];
        while (std::fgets(buf, sizeof buf, trace)) {
            auto j = nlohmann::json::parse(buf);
            if (j["ev"] == "url") out.push_back(j);
        }
        return out;
    }
};
}  // namespace

TEST(PlatformServices, StorePageIsTheMarketLinkOfTheOwnIdentifier) {
    PlatformFixture f;
    PlatformServices platform(f.rt, "com.shardhop.game", f.Opener());
    EXPECT_EQ(platform.ApplicationId(), "com.shardhop.game");
    EXPECT_EQ(platform.StoreLink(), "market://details?id=com.shardhop.game");
    EXPECT_TRUE(platform.OpenStorePage());
    EXPECT_EQ(f.opened, std::vector<std::string>{"market://details?id=com.shardhop.game"});
    EXPECT_TRUE(f.logLines.empty());
    auto events = f.UrlEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["opened"], true);
}

TEST(PlatformServices, RefusalIsALogLineAndPlayGoesOn) {
    PlatformFixture f;
    f.refuse = true;
    PlatformServices platform(f.rt, "com.shardhop.game", f.Opener());
    EXPECT_FALSE(platform.OpenStorePage());
    ASSERT_EQ(f.logLines.size(), 1u);
    EXPECT_EQ(f.logLines[0], "Could not open URL market://details?id=com.shardhop.game: no browser");
    auto events = f.UrlEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["opened"], false);

    // Shares the first service's runtime, so its refusal becomes the second line in the same log.
    PlatformServices none(f.rt, "com.shardhop.game", nullptr);  // no opener at all
    EXPECT_FALSE(none.OpenUrl("https://example.invalid/"));
    EXPECT_EQ(f.logLines.size(), 2u);
}

TEST(PlatformServices, IdentifierCannotBreakOutOfTheQuery) {
    PlatformFixture f;
    // The & and = would otherwise start a second query parameter; they become %26 and %3D, and the
    // space %20, while the dot stays.
    PlatformServices platform(f.rt, "com.x&id=evil game", f.Opener());
    EXPECT_EQ(platform.StoreLink(), "market://details?id=com.x%26id%3Devil%20game");
}
