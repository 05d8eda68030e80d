// The windowed frontend's own options, the player's settings file, the pause
// panel's controls and the frame log: no window needed.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "window_test_support.h"
#include "app/window/frame_stats.h"
#include "app/window/pause_panel.h"
#include "app/window/user_settings.h"
#include "app/window/window_frontend.h"
#include "engine/render/render.h"

namespace {

namespace fs = std::filesystem;
using app::UserSettings;

// Checks what surrounds the window without opening one, by calling each piece directly and reading
// back its result. Command-line options come first: they are taken out of the argument list, and a
// picture option not given stays unset so that the settings can decide. Settings are parsed from
// text, formatted back, and saved and loaded through a file; the pause panel edits the same
// settings in place. The frame log is written, closed and read back line by line. Tests that write
// files work in a directory of their own under "window/".
fs::path TempDir(const std::string& name) { return window_test::TempDir("window/" + name); }

TEST(WindowOptions, TakesItsOwnOptionsAndLeavesTheRest) {
    std::vector<std::string> args{"--scene", "Level-1", "--screenshot", "a.png", "--frames", "12", "--window",
                                  "640x360", "--ads", "none", "--seed", "3"};
    app::WindowOptions w;
    std::string error;
    // The argument list is changed in place: the window's options go with their values, wherever
    // they stand, and the others keep their order for the next parser.
    ASSERT_TRUE(app::TakeWindowOptions(args, w, error)) << error;
    EXPECT_EQ(args, (std::vector<std::string>{"--scene", "Level-1", "--seed", "3"}));
    EXPECT_EQ(w.screenshotPath, "a.png");
    EXPECT_EQ(w.frames, 12);
    EXPECT_EQ(w.width, 640);
    EXPECT_EQ(w.height, 360);
    EXPECT_EQ(w.adverts, "none");
    EXPECT_FALSE(w.shadows.has_value()) << "the settings file decides unless told";
    EXPECT_FALSE(w.multisampling.has_value());
    EXPECT_FALSE(w.quality.has_value());

    std::vector<std::string> picture{"--shadows", "off", "--msaa", "0", "--scene", "Level-3", "--quality", "low"};
    app::WindowOptions p;
    ASSERT_TRUE(app::TakeWindowOptions(picture, p, error)) << error;
    EXPECT_EQ(picture, (std::vector<std::string>{"--scene", "Level-3"}));
    // An optional equals false only when it holds false, so an option that was never stored would
    // fail here. The same goes for the 0 below: "off" and "not given" stay apart.
    EXPECT_EQ(p.shadows, false);
    EXPECT_EQ(p.multisampling, 0);
    EXPECT_EQ(p.quality, engine::Quality::Low);
}

TEST(WindowOptions, RefusesBadValues) {
    // The first element spells out its type so that the list's element type can be deduced; the
    // rest can then be plain braces. Besides bad and missing values, the cases cover an option
    // given twice, refused even when both values are good, and "High", refused because names are
    // matched by case.
    for (std::vector<std::string> args : {std::vector<std::string>{"--frames", "0"}, {"--frames", "ten"},
                                          {"--frames"}, {"--screenshot", ""}, {"--window", "640"},
                                          {"--window", "10x10"}, {"--window", "640x-1"},
                                          {"--ads", "off"}, {"--ads"}, {"--shadows", "yes"}, {"--shadows"},
                                          {"--msaa", "-1"}, {"--msaa", "17"}, {"--msaa", "4x"},
                                          {"--msaa", "2", "--msaa", "4"}, {"--quality", "ultra"},
                                          {"--quality", "High"}, {"--quality"},
                                          {"--screenshot", "a.png", "--frames", "5", "--screenshot", "b.png"}}) {
        app::WindowOptions w;
        std::string error;
        EXPECT_FALSE(app::TakeWindowOptions(args, w, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(UserSettingsText, ReadsClampsAndFallsBackToDefaults) {
    struct Case {
        const char* text;
        float sound, music;
        bool error;
        const char* adverts = "simulated";
    };
    // Numbers out of range are clamped without an error: 7 becomes 1 and -2 becomes 0. A wrong
    // type or an unknown word is an error that drops the whole text, so "adverts": "off" also
    // loses the good musicVolume of 0.5 beside it, which reads as 1.
    for (Case c : {Case{R"({"soundVolume": 0.25, "musicVolume": 0.5})", 0.25f, 0.5f, false},
                   Case{R"({"musicVolume": 0})", 1.0f, 0.0f, false}, Case{"{}", 1.0f, 1.0f, false},
                   Case{R"({"soundVolume": 7, "musicVolume": -2})", 1.0f, 0.0f, false},
                   Case{R"({"soundVolume": "loud"})", 1.0f, 1.0f, true}, Case{"[0.5, 0.5]", 1.0f, 1.0f, true},
                   Case{"not json", 1.0f, 1.0f, true}, Case{"", 1.0f, 1.0f, true},
                   Case{R"({"adverts": "none", "musicVolume": 0.5})", 1.0f, 0.5f, false, "none"},
                   Case{R"({"adverts": "simulated"})", 1.0f, 1.0f, false, "simulated"},
                   Case{R"({"adverts": "off", "musicVolume": 0.5})", 1.0f, 1.0f, true},
                   Case{R"({"adverts": false})", 1.0f, 1.0f, true}}) {
        std::string error;
        UserSettings s = app::ParseUserSettings(c.text, error);
        EXPECT_FLOAT_EQ(s.soundVolume, c.sound) << c.text;
        EXPECT_FLOAT_EQ(s.musicVolume, c.music) << c.text;
        EXPECT_EQ(s.adverts, c.adverts) << c.text;
        EXPECT_EQ(!error.empty(), c.error) << c.text;
        if (!c.error) {
            std::string again;
            EXPECT_EQ(app::ParseUserSettings(app::FormatUserSettings(s), again), s) << "written and read back";
        }
    }
}

TEST(UserSettingsText, ABadFileSaysWhatIsWrongWithIt) {
    const struct {
        const char* text;
        const char* errorPart;
    } cases[] = {
        {R"({"soundVolume": 1e400})", "a number too large to read ('1e400')"},
        {R"({"musicVolume": NaN})", "is not JSON: at byte 17"},
        {R"({"musicVolume": Infinity, "soundVolume": 0.5})", "is not JSON"},
        {"7", "is not a JSON object (it holds a number)"},
        {"[0.5]", "is not a JSON object (it holds an array)"},
        {R"({"soundVolume": "loud"})", "\"soundVolume\" is not a number"},
    };
    for (const auto& c : cases) {
        std::string error;
        UserSettings s = app::ParseUserSettings(c.text, error);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << ": " << error;
        EXPECT_EQ(s, UserSettings{}) << "the defaults, for " << c.text;
    }
}

TEST(UserSettingsText, PictureKeys) {
    struct Case {
        const char* text;
        bool shadows;
        int32_t multisampling;
        bool error;
        engine::Quality quality = engine::Quality::Auto;
    };
    using Q = engine::Quality;
    // Unlike the volumes, a sample count outside 0 to 16 is refused, not clamped: 16 is kept, 17
    // gives the default 4 and an error. One bad key again resets the others, so "ultra" brings
    // shadows back on.
    for (Case c : {Case{"{}", true, 4, false}, Case{R"({"shadows": false, "multisampling": 0})", false, 0, false},
                   Case{R"({"multisampling": 16, "soundVolume": 0.5})", true, 16, false},
                   Case{R"({"shadows": "off"})", true, 4, true}, Case{R"({"shadows": 0})", true, 4, true},
                   Case{R"({"multisampling": 17})", true, 4, true}, Case{R"({"multisampling": -2})", true, 4, true},
                   Case{R"({"multisampling": 2.5})", true, 4, true}, Case{R"({"multisampling": "4"})", true, 4, true},
                   Case{R"({"quality": "low", "shadows": false})", false, 4, false, Q::Low},
                   Case{R"({"quality": "medium"})", true, 4, false, Q::Medium},
                   Case{R"({"quality": "high"})", true, 4, false, Q::High},
                   Case{R"({"quality": "ultra", "shadows": false})", true, 4, true},
                   Case{R"({"quality": 2})", true, 4, true}}) {
        std::string error;
        UserSettings s = app::ParseUserSettings(c.text, error);
        EXPECT_EQ(s.shadows, c.shadows) << c.text;
        EXPECT_EQ(s.multisampling, c.multisampling) << c.text;
        EXPECT_EQ(s.quality, c.quality) << c.text;
        EXPECT_EQ(!error.empty(), c.error) << c.text;
        std::string again;
        // After an error the settings are the defaults, so this also checks that Quality::Auto
        // survives being written and read.
        EXPECT_EQ(app::ParseUserSettings(app::FormatUserSettings(s), again), s) << "written and read back: " << c.text;
    }
}

TEST(SettingsFile, SavesInTheBackgroundAndReadsBack) {
    fs::path dir = TempDir("settings");
    std::string path = app::SettingsFile::BesideStore((dir / "progress.db").string());
    EXPECT_EQ(fs::path(path), dir / "settings.json");
    {
        app::SettingsFile file(path);
        std::string error;
        EXPECT_EQ(file.Load(error), UserSettings{});  // no file yet: defaults, quietly
        EXPECT_TRUE(error.empty());
        file.Save({0.3f, 0.9f});
        file.Save({0.2f, 0.7f});  // the latest wins
        // Saving runs in the background, so the queue has to be emptied before the error is read
        // and the file loaded; otherwise the load could come before the write.
        file.Flush();
        EXPECT_EQ(file.LastError(), "");
        UserSettings back = file.Load(error);
        EXPECT_FLOAT_EQ(back.soundVolume, 0.2f);
        EXPECT_FLOAT_EQ(back.musicVolume, 0.7f);
        // No flush follows, so 0.6 can reach the disk only through the destructor at the end of
        // this block.
        file.Save({0.6f, 0.1f});
    }  // the destructor writes what is still queued
    std::string error;
    UserSettings last = app::SettingsFile(path).Load(error);
    EXPECT_FLOAT_EQ(last.soundVolume, 0.6f);
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    // The unnamed stream is closed at the end of this statement, so the damaged text is on disk
    // before the next line loads it.
    std::ofstream(path) << "{ damaged";
    UserSettings damaged = app::SettingsFile(path).Load(error);
    EXPECT_EQ(damaged, UserSettings{});
    // ParseUserSettings never sees a path, so the file's name in the message has to come from
    // SettingsFile.
    EXPECT_NE(error.find(path), std::string::npos);
}

TEST(PausePanel, ButtonsAndVolumeControls) {
    app::PausePanel panel;
    glm::vec2 screen(1280, 720);
    auto layout = app::PausePanel::LayoutFor(screen);
    UserSettings s{0.5f, 0.5f};
    EXPECT_EQ(panel.Press(layout.resume.Center(), screen, s), app::PausePanel::Action::None) << "closed panel";
    panel.Open();
    EXPECT_EQ(panel.Press(layout.resume.Center(), screen, s), app::PausePanel::Action::Resume);
    // The panel was not reopened after Resume, so a press reports the action but leaves the panel
    // open; closing it is up to the caller.
    EXPECT_EQ(panel.Press(layout.home.Center(), screen, s), app::PausePanel::Action::Home);
    EXPECT_EQ(panel.Press({5, 5}, screen, s), app::PausePanel::Action::None);

    // Index 0 is the sound row and 1 the music row. A press moves that volume by 0.1 in the
    // caller's settings and leaves the other alone.
    EXPECT_EQ(panel.Press(layout.plus[0].Center(), screen, s), app::PausePanel::Action::VolumeChanged);
    EXPECT_FLOAT_EQ(s.soundVolume, 0.6f);
    EXPECT_FLOAT_EQ(s.musicVolume, 0.5f);
    EXPECT_EQ(panel.Press(layout.minus[1].Center(), screen, s), app::PausePanel::Action::VolumeChanged);
    EXPECT_FLOAT_EQ(s.musicVolume, 0.4f);
    // Pressing along the bar sets the volume there; the ends clamp.
    glm::vec2 quarter = layout.bar[1].min + glm::vec2(layout.bar[1].size.x * 0.25f, layout.bar[1].size.y * 0.5f);
    // The point lies a quarter along the bar and halfway down it, so the volume jumps from 0.4 to
    // about 0.25 instead of moving by a step.
    panel.Press(quarter, screen, s);
    EXPECT_NEAR(s.musicVolume, 0.25f, 0.01f);
    s.soundVolume = 1.0f;
    // VolumeChanged means the value really changed, so a press at the limit reports None.
    EXPECT_EQ(panel.Press(layout.plus[0].Center(), screen, s), app::PausePanel::Action::None) << "already full";
    EXPECT_FLOAT_EQ(s.soundVolume, 1.0f);
    // The layout scales with the window's height.
    auto small = app::PausePanel::LayoutFor({640, 360});
    EXPECT_NEAR(small.resume.size.x, layout.resume.size.x * 0.5f, 1e-3f);
}

TEST(FrameLog, OneTabSeparatedLinePerFrameUnderItsHeader) {
    fs::path dir = TempDir("frame_log");
    const std::string path = (dir / "frames.tsv").string();
    {
        app::FrameLog log;
        std::string error;
        ASSERT_TRUE(log.Open(path, error)) << error;
        // The values follow the header's columns: frame number, six times in milliseconds, draw
        // calls, entities, quality rung. The last one, a text for the overlay, has no column in
        // the log.
        log.Write({1, 16.5, 0.5, 2.25, 1.0, 0.75, 12.0, 90, 420, 3, ""});
        log.Write({2, 17.0, 0.5, 2.0, 0.0, 0.5, 14.0, 91, 419, 0, ""});
        // Close reports through its result and error text, and comes before the file is read back.
        EXPECT_TRUE(log.Close(error)) << error;
    }
    std::ifstream in(path);
    std::string header, first, second, extra;
    std::getline(in, header);
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_FALSE(std::getline(in, extra));
    EXPECT_EQ(header, "frame\tframe_ms\tinput_ms\tlogic_ms\tphysics_ms\tanimation_ms\trendering_ms\tdraw_calls\tentities\tquality_rung");
    // Times are written with three decimals, so 2.25 becomes 2.250, while counts stay whole. The
    // exact match also rules out a trailing tab for the text left out.
    EXPECT_EQ(first, "1\t16.500\t0.500\t2.250\t1.000\t0.750\t12.000\t90\t420\t3");
    EXPECT_EQ(second.substr(0, 2), "2\t");
    EXPECT_NE(app::FrameOverlayText({1, 16.5, 0.5, 2.25, 1.0, 0.75, 12.0, 90, 420, 0, ""}).find("90 draw calls  420 entities"),
              std::string::npos);
    app::FrameStats drawn{1, 16.5, 0.5, 2.25, 1.0, 0.75, 12.0, 90, 420, 3, "quality auto: plain edges"};
    // The quality text gets its own line straight after the entity count.
    EXPECT_NE(app::FrameOverlayText(drawn).find("entities\nquality auto: plain edges"), std::string::npos);
    // F3's memory lines come last.
    drawn.memory = "memory 150 MiB (own 70 MiB)\ntextures 3.5";
    EXPECT_NE(app::FrameOverlayText(drawn).find("plain edges\nmemory 150 MiB (own 70 MiB)\ntextures 3.5"),
              std::string::npos);

    app::FrameLog bad;
    std::string error;
    // Open does not create the missing directory: it fails, and the error names the file.
    EXPECT_FALSE(bad.Open((dir / "missing" / "frames.tsv").string(), error));
    EXPECT_NE(error.find("frames.tsv"), std::string::npos);
}

}  // namespace
