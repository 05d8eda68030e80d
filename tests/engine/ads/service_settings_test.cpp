/*
 * Checks how service settings are read from JSON text and from files. Keys that are left out keep
 * the defaults of ServiceSettings, while unknown keys, wrong types and out-of-range values raise a
 * SettingsError. The error text names the source and, for a bad key, its path, so the tests
 * compare messages as well as the fact of a throw.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/services/service_settings.h"

using namespace engine;

TEST(ServiceSettings, MissingKeysKeepTheirDefaults) {
    const ServiceSettings defaults;
    const ServiceSettings empty = ParseServiceSettings("{}", "settings.json");
    EXPECT_EQ(empty.applicationId, defaults.applicationId);
    EXPECT_EQ(empty.ads.appId, defaults.ads.appId);
    EXPECT_EQ(empty.ads.rewardedAdUnitId, defaults.ads.rewardedAdUnitId);
    EXPECT_FALSE(defaults.ads.interstitialAdUnitId.empty());

    // The one "adverts" object feeds two structs: the identifiers go to ads, the three timings to
    // simulatedAds.
    const ServiceSettings s = ParseServiceSettings(R"({
        "applicationId": "org.example.hop",
        "adverts": {"appId": "app~1", "interstitialAdUnitId": "int/2", "rewardedAdUnitId": "rew/3",
                    "fillDelaySeconds": 0.25, "advertSeconds": 0, "closeAfterSeconds": 2.5}
    })", "settings.json");
    EXPECT_EQ(s.applicationId, "org.example.hop");
    EXPECT_EQ(s.ads.appId, "app~1");
    EXPECT_EQ(s.ads.interstitialAdUnitId, "int/2");
    EXPECT_EQ(s.ads.rewardedAdUnitId, "rew/3");
    EXPECT_FLOAT_EQ(s.simulatedAds.fillDelaySeconds, 0.25f);
    // Zero is a valid time, the lower end of the accepted range of 0 to 600 seconds.
    EXPECT_FLOAT_EQ(s.simulatedAds.advertSeconds, 0.0f);
    EXPECT_FLOAT_EQ(s.simulatedAds.closeAfterSeconds, 2.5f);
}

TEST(ServiceSettings, BadFilesNameTheFileTheKeyAndTheProblem) {
    // Each row holds one fault, from broken JSON through top-level keys to keys inside "adverts".
    // Key names are case-sensitive, so "appID" is unknown although "appId" is accepted there.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"{", "settings.json: not valid JSON"},
        {"[1]", "settings.json: top level: expected an object"},
        {R"({"appId": "x"})", "settings.json: appId: unknown key"},
        {R"({"applicationId": 5})", "settings.json: applicationId: expected a text"},
        {R"({"applicationId": "game"})", "settings.json: applicationId: expected a package name"},
        {R"({"applicationId": "com.x&y"})", "settings.json: applicationId: expected a package name"},
        {R"({"applicationId": "com..x"})", "settings.json: applicationId: expected a package name"},
        {R"({"adverts": []})", "settings.json: adverts: expected an object"},
        {R"({"adverts": {"appID": "x"}})", "settings.json: adverts.appID: unknown key"},
        {R"({"adverts": {"appId": ""}})", "settings.json: adverts.appId: must not be empty"},
        {R"({"adverts": {"rewardedAdUnitId": "a b"}})", "adverts.rewardedAdUnitId: must not contain spaces"},
        {R"({"adverts": {"fillDelaySeconds": -1}})", "adverts.fillDelaySeconds: expected seconds from 0 to 600"},
        {R"({"adverts": {"advertSeconds": "5"}})", "adverts.advertSeconds: expected a number of seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseServiceSettings(c.text, "settings.json");
            // Reached only if parsing did not throw; it records a failure without ending the loop,
            // so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const SettingsError& e) {
            // A substring search, which lets the last three rows leave out the file name.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ServiceSettings, LoadsFromAFileAndReportsUnreadableOnes) {
    const std::string path = ::testing::TempDir() + "shardhop_services.json";
    {
        // The inner scope closes the stream, so the text is on disk before it is loaded.
        std::ofstream out(path);
        out << R"({"applicationId": "com.shardhop.test"})";
    }
    EXPECT_EQ(LoadServiceSettings(path).applicationId, "com.shardhop.test");
    std::remove(path.c_str());
    try {
        LoadServiceSettings(path);
        ADD_FAILURE() << "a missing file loaded";
    } catch (const SettingsError& e) {
        // rfind with position 0 can match only at the start, so this means the message begins with
        // the path.
        EXPECT_EQ(std::string(e.what()).rfind(path + ": cannot be read", 0), 0u) << e.what();
    }
    // A folder, a device and a number beyond a double are refused with the file named.
    for (const std::string& odd : {::testing::TempDir(), std::string("/dev/zero")}) {
        // The shared ": is " checks that both are refused for what they are, not with the "cannot
        // be read" of a missing file.
        try {
            LoadServiceSettings(odd);
            ADD_FAILURE() << odd << " loaded";
        } catch (const SettingsError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(odd + ": is ", 0), 0u) << e.what();
        }
    }
    {
        std::ofstream out(path);
        // 1e400 is well-formed JSON but exceeds the largest double, about 1.8e308.
        out << R"({"adverts": {"advertSeconds": 1e400}})";
    }
    EXPECT_THROW(LoadServiceSettings(path), SettingsError);
    {
        std::ofstream out(path);
        // 71,680 spaces before an empty object are still valid JSON, so it is the length that gets
        // this file refused.
        out << std::string(70 * 1024, ' ') << "{}";
    }
    EXPECT_THROW(LoadServiceSettings(path), SettingsError);
    std::remove(path.c_str());
}
