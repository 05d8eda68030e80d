// --record: the script a window's play is written as, what a recording
// refuses, and one real window (under Xvfb) played through its devices -
// mouse clicks through the menu into Level-2, keys, a finger on the stick,
// the jump button - recorded and replayed headless: the same trace, event for
// event, and the hero in the same place in every frame.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "window_test_support.h"
#include "app/runner.h"
#include "app/script.h"
#include "app/script_player.h"
#include "app/window/input_recorder.h"
#include "app/window/window_frontend.h"
#include "engine/input/input.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"
#include "engine/platform/bounded_input.h"
#include "engine/ui/ui_fixture.h"

namespace {

namespace fs = std::filesystem;

// Puts this file's directories under record/, so a short name such as "play" or "store" cannot
// meet a directory that another window test asks the shared helper for.
fs::path TempDir(const std::string& name) { return window_test::TempDir("record/" + name); }

// Binary mode keeps the bytes as they were written, so two recordings can be compared exactly. A
// file that cannot be opened reads as an empty string, not as an error, so callers that need the
// file check its content.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits at line feeds. A final line feed adds no empty last element, and an empty text gives an
// empty list.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) out.push_back(line);
    return out;
}


TEST(RecordedTimes, NameTheirFrameWithTheFewestDecimals) {
    struct Case {
        int64_t frame;
        int32_t fps;
        const char* text;
    };
    // The expected times are cut, not rounded: frame 2 at 30 fps is 0.0666 s and is written 0.06.
    // A time may lie before its frame as long as it lies after the frame before: 0.06 * 30 = 1.8,
    // which is past frame 1 and so falls due at frame 2. Frame 61 at 60 fps needs two decimals,
    // because 1.0 would name frame 60.
    for (Case c : {Case{1, 60, "0.01"}, Case{30, 60, "0.5"}, Case{60, 60, "1"}, Case{61, 60, "1.01"},
                   Case{2, 30, "0.06"}, Case{3, 1, "3"}, Case{1, 1000, "0.001"}, Case{5184000, 60, "86400"}})
        EXPECT_EQ(app::ScriptTimeOfFrame(c.frame, c.fps), c.text) << c.frame << " at " << c.fps;
    // Every frame of long runs at odd rates comes back as itself.
    for (int32_t fps : {1, 24, 30, 50, 60, 144, 997, 1000})
        for (int64_t frame : {int64_t{1}, int64_t{2}, int64_t{7}, int64_t{999}, int64_t{12345},
                              int64_t{86400} * fps - 1, int64_t{86400} * fps}) {
            // The round trip goes through the script parser and the player's own DueFrame, so it
            // also covers what is lost when the text becomes a double. The largest frames lie at
            // one day of play, where a double has the fewest digits left for the fraction.
            const std::string t = app::ScriptTimeOfFrame(frame, fps);
            app::Script s = app::ParseScript(t + " quit");
            ASSERT_TRUE(s.errors.empty()) << t;
            EXPECT_GT(s.lines[0].time, 0.0) << "time 0 would run before the scene loads";
            EXPECT_EQ(app::ScriptPlayer::DueFrame(s.lines[0].time, fps), frame) << t << " at " << fps;
        }
}

TEST(RecordedWords, ReadBackAsTheSameOneWord) {
    struct Case {
        const char* word;
        const char* written;
    };
    // A '#' needs quotes at the start of a word but not inside one. Spaces, tabs, quote marks and
    // the empty word need them too. A backslash is doubled inside quotes and left alone in a bare
    // word, so a\b stays as it is while quote"and\slash gets both escapes.
    for (Case c : {Case{"JumpButton", "JumpButton"}, Case{"Crystal#2", "Crystal#2"}, Case{"#2", "\"#2\""},
                   Case{"Level Button", "\"Level Button\""}, Case{"say \"hi\"", "\"say \\\"hi\\\"\""},
                   Case{"", "\"\""}, Case{"a\\b", "a\\b"}, Case{"tab\there", "\"tab\there\""},
                   Case{"quote\"and\\slash", "\"quote\\\"and\\\\slash\""}}) {
        const std::string written = app::ScriptWord(c.word);
        EXPECT_EQ(written, c.written);
        std::vector<std::string> words;
        std::string error;
        // Comparing the whole list with a list of one word also catches a missing quote that would
        // split the word in two or make it vanish.
        ASSERT_TRUE(app::SplitScriptWords(written, words, error)) << written << ": " << error;
        EXPECT_EQ(words, std::vector<std::string>{c.word}) << written;
    }
}

TEST(InputRecorder, RefusesWhatCannotTakeARecordingAndTouchesNothing) {
    fs::path dir = TempDir("refused");
    fs::create_directories(dir / "folder");
    // Both files are there before any recorder opens, so a refusal that truncated, renamed or
    // deleted either one would show in the checks after the loop.
    std::ofstream(dir / "busy.txt") << "an older recording\n";
    std::ofstream(dir / "busy.txt.part") << "an unfinished one\n";
    struct Case {
        std::string path;
        const char* says;
    };
    // One case for each way a path can be refused: a directory, a device, a parent directory that
    // does not exist, and a .part file already lying beside the target.
    for (const Case& c : {Case{(dir / "folder").string(), "is not a file"}, Case{"/dev/null", "is not a file"},
                          Case{(dir / "missing" / "r.txt").string(), "cannot record to"},
                          Case{(dir / "busy.txt").string(), "is in the way"}}) {
        // A new recorder for each path, destroyed at the end of its turn. The checks below
        // therefore also cover what the destructor does after a refused Open.
        app::InputRecorder recorder(stdout, stderr);
        std::string error;
        EXPECT_FALSE(recorder.Open(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    EXPECT_EQ(ReadFile(dir / "busy.txt"), "an older recording\n");
    EXPECT_EQ(ReadFile(dir / "busy.txt.part"), "an unfinished one\n");
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_FALSE(fs::exists(dir / "folder.part"));
}

TEST(InputRecorder, WritesTheStoreAsItsFirstLinesOrRefusesWhatAScriptCannotHold) {
    fs::path dir = TempDir("store");
    const fs::path path = dir / "r.txt";
    // The runtime never runs a frame in this test, so what the recording holds comes from Begin
    // and Finish alone: the header, the store lines and the quit.
    engine::Runtime runtime(1);
    engine::InputState input;
    engine::Ui ui(runtime, input);

    engine::MemoryStore store;
    store.SetInt("TotalStars", 7);
    store.SetText("Safe", "Level-5");
    // The value mixes what script quoting has to handle: quote marks, two spaces in a row, a '#'
    // after a space and a lone backslash. The empty text below checks that an empty value is still
    // written as a value.
    store.SetText("Note", "say \"hi\"  #1 \\ ok");
    store.SetText("Empty", "");
    {
        app::InputRecorder recorder(stdout, stderr);
        std::string error;
        ASSERT_TRUE(recorder.Open(path.string(), error)) << error;
        ASSERT_TRUE(recorder.Begin({"Level-2", 60, 9}, store, runtime, ui, input, error)) << error;
        EXPECT_TRUE(recorder.Finish());
    }
    const std::string text = ReadFile(path);
    // The header names the scene, frame rate and seed as command-line options, taken from the
    // three values given to Begin.
    EXPECT_NE(text.find("--scene Level-2 --fps 60 --seed 9"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(dir / "r.txt.part"));
    app::Script script = app::ParseScript(text);
    ASSERT_TRUE(script.errors.empty()) << text;
    // Collected in a map so that it can be compared with the store in one step: a lost, added or
    // changed key fails alike.
    std::map<std::string, engine::KeyValueStore::Value> back;
    for (const app::ScriptLine& l : script.lines)
        if (l.command == app::ScriptCommand::StoreSet) {
            // Store lines stand at time 0, ahead of the scene's load, while recorded input must
            // stand after 0. The save is thus in place before the game first reads it.
            EXPECT_EQ(l.time, 0.0);
            back[l.key] = l.value;
        }
    EXPECT_EQ(back, store.All());
    EXPECT_TRUE(script.HasQuit());

    // A text with a line break has no script line: the recording does not
    // start and the last one stays.
    store.SetText("Letter", "two\nlines");
    // The finished recording at this path does not stop Open, unlike a leftover .part file. The
    // old text must survive until a new recording is whole, which is why it is still compared
    // after Begin has failed.
    app::InputRecorder recorder(stdout, stderr);
    std::string error;
    ASSERT_TRUE(recorder.Open(path.string(), error)) << error;
    EXPECT_FALSE(recorder.Begin({"Level-2", 60, 9}, store, runtime, ui, input, error));
    EXPECT_NE(error.find("\"Letter\""), std::string::npos) << error;
    EXPECT_FALSE(recorder.Recording());
    EXPECT_EQ(ReadFile(path), text);
    EXPECT_FALSE(fs::exists(dir / "r.txt.part"));
}

// A menu-like screen on the Ui fixture: a click button, a jump button bound
// to the jump action, a button bound to nothing and a floating stick.
struct RecordedScreen : uitest::UiFixture {
    // Kept so that a test can press the button from code, without a pointer.
    engine::Button* jump = nullptr;
    std::string path;
    // Temporary files stand in for the two output streams so that a test can read the messages
    // back. They are declared before the recorder because members are initialised in order and the
    // recorder's initialiser uses both.
    std::FILE* told = std::tmpfile();  // the recorder's standard output
    std::FILE* said = std::tmpfile();  // ...and its messages
    app::InputRecorder recorder{told, said};

    explicit RecordedScreen(const std::string& name) {
        path = (TempDir(name) / "r.script").string();
        S().BeginBuild("Menu");
        engine::Entity& controller = S().CreateEntity("Controller");
        controller.Add<uitest::Target>();
        // The fixture's screen is 1280 x 720, so this button's centre is at (640, 360) and it
        // covers x 540 to 740 and y 310 to 410.
        engine::Button& play = Widget("Play Button", "Center", {0, 0}, {200, 100}).Add<engine::Button>();
        play.target = &controller;
        play.operation = "Target.Hit";
        jump = &Widget("JumpButton", "BottomRight", {-20, -20}, {100, 100}).Add<engine::Button>();
        jump->target = &controller;
        jump->operation = "Target.Other";
        // Ties the button to the action, so that PressAction("Jump") can be recorded as a tap on
        // JumpButton, the form a script has for it.
        jump->action = "Jump";
        jump->pressOnDown = true;
        Widget("BrokenButton", "TopLeft", {0, 0}, {50, 50}).Add<engine::Button>().operation = "Target.Missing";
        Widget("Stick", "BottomLeft", {0, 0}, {400, 300}).Add<engine::Joystick>();
        S().FinishBuild();
        std::string error;
        EXPECT_TRUE(recorder.Open(path, error)) << error;
        // With an empty store the recording has no store lines, so the first command Written()
        // returns comes from input. Recording begins before any frame has run, which makes the
        // first Frame() call frame 1.
        engine::MemoryStore empty;
        EXPECT_TRUE(recorder.Begin({"Menu", 60, 1}, empty, rt, ui, input, error)) << error;
    }
    ~RecordedScreen() {
        std::fclose(told);
        std::fclose(said);
    }
    // The step has to match the 60 fps given to Begin, since the expected script times are worked
    // out at that rate.
    void Frame() { rt.Frame(1.0f / 60.0f); }
    // The recording's command lines.
    std::vector<std::string> Written() const {
        std::vector<std::string> out;
        // Drops the header and other comment lines, leaving the commands in file order.
        for (const std::string& l : Lines(ReadFile(path)))
            if (!l.empty() && l[0] != '#') out.push_back(l);
        return out;
    }
    std::string Said() {
        // The flush brings out what is still buffered, and the rewind makes each call return the
        // text from its start, not just what was added since the last call.
        std::fflush(said);
        std::rewind(said);
        std::string text;
        // The character is held in an int so that EOF stays distinct from a byte of value 255.
        for (int c; (c = std::fgetc(said)) != EOF;) text += static_cast<char>(c);
        return text;
    }
};

TEST(InputRecorder, WritesWhatEachInputStageTookFrameByFrame) {
    RecordedScreen f("stages");
    // These are widget centres on the 1280 x 720 screen. The stick is 400 x 300 in the bottom left
    // corner, so its centre is at x = 400 / 2 = 200 and y = 720 - 300 / 2 = 570.
    const glm::vec2 play(640, 360), broken(25, 25), stick(200, 570);
    const int32_t mouse = engine::InputState::kMouse;
    f.input.PointerDown(mouse, play);
    f.Frame();  // 1: a click begins
    f.input.PointerUp(mouse, play);
    f.Frame();  // 2: ...and presses on release
    f.input.PointerDown(mouse, broken);
    f.input.PointerUp(mouse, broken);
    f.Frame();  // 3: a button bound to nothing: no tap, which would stop a replay
    f.jump->Press();  // a press from code is the game's own
    f.input.SetStick(engine::StickControl::Steer, {0.5f, -0.25f});
    f.Frame();  // 4
    f.input.PointerDown(3, stick);
    // A drag of 45 pixels to the right reads as the axes (0.5, 0). The x value equals the one the
    // keys gave, so it is y going from -0.25 to 0 that shows which source won.
    f.input.PointerMove(3, stick + glm::vec2(45, 0));
    f.Frame();  // 5: the held stick gives its own axes over the keys'
    f.input.PointerUp(3, stick + glm::vec2(45, 0));
    f.Frame();  // 6: let go, the stick reads the keys' value again
    // The points near y = 100 lie outside all the widgets, so from here to frame 11 the test sees
    // pointer lines without taps or stick lines mixed in.
    f.input.PointerDown(5, {900, 100});
    f.input.PointerDown(6, {950, 100});
    f.Frame();  // 7: two fingers, the first is the primary pointer
    f.input.PointerUp(5, {900, 100});
    f.input.PointerDown(7, {990, 100});
    f.Frame();  // 8: the primary lifts; a finger added while another is down is not primary
    f.input.PointerUp(6, {950, 100});
    f.input.PointerUp(7, {990, 100});
    f.Frame();  // 9: nothing the game reads
    f.input.PointerDown(8, {900, 100});
    f.Frame();  // 10
    f.input.PointerUp(8, {900, 100});
    f.input.PointerDown(9, {900, 100});
    f.Frame();  // 11: up, then down again, in one frame
    f.input.PressAction("Jump");
    f.Frame();  // 12
    f.input.SetStick(engine::StickControl::Second, {-1.0f, 0.0f});
    f.Frame();  // 13
    // A frame without input writes no line but still counts: the quit stands at frame 14, so a
    // replay runs as long as the recording did.
    f.Frame();  // 14
    EXPECT_TRUE(f.recorder.Finish());
    // Expected times are built with the function tested above, so this test pins down the frame
    // and the order, not the spelling of the time.
    auto at = [](int64_t frame, const std::string& command) { return app::ScriptTimeOfFrame(frame, 60) + " " + command; };
    // Order within a frame matters as well: a stick line comes before the pointer line of the same
    // frame, and "pointer up" before the tap it causes. A stick is written when its value changes,
    // so frames 7 to 12 do not repeat the one from frame 6.
    EXPECT_EQ(f.Written(), (std::vector<std::string>{
                               at(1, "pointer down"), at(2, "pointer up"), at(2, "tap \"Play Button\""),
                               at(3, "pointer down"), at(3, "pointer up"), at(4, "stick 0.5 -0.25"),
                               at(5, "stick 0.5 0"), at(5, "pointer down"), at(6, "stick 0.5 -0.25"),
                               at(6, "pointer up"), at(7, "pointer down"), at(8, "pointer up"),
                               at(10, "pointer down"), at(11, "pointer up"), at(11, "pointer down"),
                               at(12, "tap JumpButton"), at(13, "fixedstick -1 0"), at(14, "quit")}));
    EXPECT_EQ(f.Said(), "") << "a whole recording says nothing on the error stream";
}

TEST(InputRecorder, EndsBeforeAScriptWouldHoldTooMuchAndStaysReplayable) {
    RecordedScreen f("limit");
    // A stick that changes in every frame writes a line in every frame.
    int64_t frames = 0;
    // The bound of 60000 turns a recorder that never stops into a failed check instead of an
    // endless loop.
    for (; f.recorder.Recording() && frames < 60000; ++frames) {
        // The x value alternates between two numbers with many digits, so each frame brings a
        // change and a long line, and the size limit is reached sooner.
        f.input.SetStick(engine::StickControl::Steer, {frames % 2 ? 0.123456791f : -0.987654328f, 0.5f});
        f.Frame();
    }
    EXPECT_FALSE(f.recorder.Recording());
    EXPECT_LT(frames, 60000);
    EXPECT_NE(f.Said().find("the recording ends after frame"), std::string::npos) << f.Said();
    std::string text, why;
    // Reading with the script size limit shows that the closing quit line fits as well: the
    // recorder has to keep room for it when it decides to stop.
    ASSERT_TRUE(engine::ReadBoundedFile(f.path, engine::kMaxScriptBytes, text, why)) << why;
    app::Script script = app::ParseScript(text);
    ASSERT_TRUE(script.errors.empty()) << script.errors.front().reason;
    ASSERT_FALSE(script.lines.empty());
    EXPECT_EQ(script.lines.back().command, app::ScriptCommand::Quit);
    EXPECT_EQ(app::ScriptPlayer::DueFrame(script.lines.back().time, 60), f.recorder.LastFrame());
    // If recording stops while frame N runs, the loop still counts that frame and leaves frames at
    // N. The last frame in the file is then N - 1.
    EXPECT_EQ(f.recorder.LastFrame(), frames - 1) << "the frame that would not fit is not in it";
    // Later frames change nothing.
    const std::string before = ReadFile(f.path);
    // A new stick value would add a line if the recorder were still listening.
    f.input.SetStick(engine::StickControl::Steer, {0.0f, 0.0f});
    f.Frame();
    EXPECT_EQ(ReadFile(f.path), before);
}

// A pause panel's Home ends the recording where it is, whole.
TEST(InputRecorder, StopsWhereItIsAndSaysWhy) {
    RecordedScreen f("stop");
    f.input.SetStick(engine::StickControl::Steer, {0.0f, 1.0f});
    f.Frame();
    f.Frame();
    EXPECT_TRUE(f.recorder.Stop("what follows cannot be replayed"));
    f.input.SetStick(engine::StickControl::Steer, {1.0f, 0.0f});
    f.Frame();
    // Finish after Stop still reports success and must not add a second quit or move the first
    // one.
    EXPECT_TRUE(f.recorder.Finish()) << "already ended";
    // The quit takes the number of the last frame run before Stop, which is 2. The stick value set
    // afterwards belongs to frame 3 and is absent.
    EXPECT_EQ(f.Written(), (std::vector<std::string>{app::ScriptTimeOfFrame(1, 60) + " stick 0 1",
                                                     app::ScriptTimeOfFrame(2, 60) + " quit"}));
    EXPECT_NE(f.Said().find("ends after frame 2: what follows cannot be replayed"), std::string::npos) << f.Said();
    EXPECT_FALSE(fs::exists(f.path + ".part"));
}

// ---- one window played through its devices, then replayed headless

using window_test::DisplayAvailable;

// Events enter through SDL's own queue, so the window handles them as it would a device's.
// SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
// number on an error. A failed ASSERT leaves this helper, not the test that called it.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// Fills in the scancode and leaves the key symbol at zero, so input read by symbol would not
// react. A pushed event does not change SDL_GetKeyboardState either; the window has to take the
// key from the event itself.
void PushKey(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
}

void PushMouse(bool down, glm::vec2 at) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    Push(e);
}

// SDL gives finger positions as shares of the window, so pixels are divided by its size: x = 240
// on a window 480 wide becomes 0.5. The fixed finger id makes down, motion and up one and the same
// touch.
void PushFinger(Uint32 type, glm::vec2 at, glm::vec2 screen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 4;
    e.tfinger.x = at.x / screen.x;
    e.tfinger.y = at.y / screen.y;
    Push(e);
}

// Where the hero stands after every frame, by frame.
class HeroTrack : public engine::EngineSystem {
public:
    explicit HeroTrack(engine::Runtime& runtime) : runtime_(runtime) {}
    // Frames in which no Player is found, such as those of the menu, add no entry. The positions
    // therefore cover the time in a level, and a hero that appears earlier or later in the replay
    // changes the set of frames.
    void EndOfFrame() override {
        const engine::Entity* hero = runtime_.GetScene().FindByUniqueName("Player");
        if (hero) positions[runtime_.Clock().Frame()] = hero->Position();
    }
    std::map<int64_t, glm::vec3> positions;

private:
    engine::Runtime& runtime_;
};

using Steps = std::vector<std::pair<int32_t, std::function<void()>>>;

// A window's play, recorded, and its headless replay.
struct PlayAndReplay {
    fs::path dir;
    app::Options options;
    app::WindowOptions window;
    engine::Runtime* runtime = nullptr;  // the window's, while it plays
    // The runtime is handed plain pointers to these trackers, so they are owned here and outlive
    // both runs. Afterwards just their positions are read, not the runtime they refer to.
    std::unique_ptr<HeroTrack> played, replayed;
    std::string script;
    // The preload holds the store events cut from the front of the replay's trace, kept so that
    // their number can be checked.
    std::vector<std::string> playedTrace, replayedTrace, preload;

    PlayAndReplay(const std::string& name, const std::string& scene, glm::vec2 screen) : dir(TempDir(name)) {
        options.assetDir = SHARDHOP_ASSET_DIR;
        options.scene = scene;
        options.storePath = (dir / "progress.db").string();
        options.seed = 5;
        options.recordPath = (dir / "play.script").string();
        options.tracePath = (dir / "window.trace").string();
        window.width = static_cast<int32_t>(screen.x);
        window.height = static_cast<int32_t>(screen.y);
    }
    // The centre of a widget on the window's screen now.
    glm::vec2 Centre(const char* name) const {
        // Looked up at the moment of the call, because the widget may not exist until an earlier
        // click has changed the scene. A missing widget fails the test and gives (0, 0), so the
        // run goes on without a null access.
        engine::Ui* ui = runtime ? runtime->Find<engine::Ui>() : nullptr;
        engine::Entity* e = runtime ? runtime->GetScene().FindByUniqueName(name) : nullptr;
        EXPECT_TRUE(ui && e && e->ActiveInHierarchy()) << name << " is not on screen";
        return ui && e ? ui->RectOf(*e).Center() : glm::vec2(0.0f);
    }
    // Plays with `steps` (picture, what the player does), then replays.
    void Run(const Steps& steps) {
        app::HeadlessHooks hooks;
        hooks.prepare = [&](engine::Runtime& r) {
            runtime = &r;
            played = std::make_unique<HeroTrack>(r);
            r.AddSystem(played.get());
        };
        // Runs the steps due at this picture before the window reads its events, so they count for
        // the same picture. Steps that share a number run in list order.
        window.beforeEvents = [&](int32_t picture) {
            for (auto& [at, push] : steps)
                if (at == picture) push();
        };
        ASSERT_EQ(app::RunWindowed(options, window, stdout, stderr, hooks), 0);
        runtime = nullptr;
        script = ReadFile(*options.recordPath);
        ASSERT_FALSE(fs::exists(*options.recordPath + ".part"));

        // The same options, headless, from an empty store.
        app::Options replay = options;
        // The copy keeps the scene, seed and frame rate, without which the runs would part. The
        // record path is cleared because it names the script about to be read. The store path is
        // cleared because that file now holds what the window's run wrote; the starting save comes
        // from the script's own time 0 lines.
        replay.recordPath.reset();
        replay.storePath.reset();
        replay.scriptPath = options.recordPath;
        replay.tracePath = (dir / "replay.trace").string();
        hooks.prepare = [&](engine::Runtime& r) {
            replayed = std::make_unique<HeroTrack>(r);
            r.AddSystem(replayed.get());
        };
        ASSERT_EQ(app::RunHeadless(replay, stdout, stderr, hooks), 0);
        playedTrace = Lines(ReadFile(dir / "window.trace"));
        replayedTrace = Lines(ReadFile(dir / "replay.trace"));
        // The replay's own first events are the save it was given.
        while (!replayedTrace.empty() && replayedTrace.front().rfind("{\"frame\":0,\"t\":0,\"ev\":\"store\"", 0) == 0) {
            // The window read its save from a file, so its trace has no such events. Cutting stops
            // at the first event of another kind or frame, which leaves store writes made during
            // play to be compared.
            preload.push_back(replayedTrace.front());
            replayedTrace.erase(replayedTrace.begin());
        }
    }
    bool Played(const std::string& piece) const {
        for (const std::string& l : playedTrace)
            if (l.find(piece) != std::string::npos) return true;
        return false;
    }
    // The same trace, event for event, and the hero in the same place after
    // every frame.
    void ExpectTheSameRun() const {
        size_t saved = 0;
        // Each comparison adds 0 or 1, so this counts the lines that begin with a store command at
        // time 0. An equal number shows that the cutting above took the save's events and no event
        // of the game's own.
        for (const std::string& l : Lines(script)) saved += l.rfind("0 store set ", 0) == 0;
        EXPECT_EQ(preload.size(), saved);
        EXPECT_EQ(playedTrace, replayedTrace);
        ASSERT_TRUE(played && replayed);
        // Equal sizes, together with each played frame being found in the replay, mean that both
        // runs saw the hero in the same frames.
        EXPECT_EQ(played->positions.size(), replayed->positions.size());
        for (const auto& [frame, at] : played->positions) {
            auto it = replayed->positions.find(frame);
            ASSERT_NE(it, replayed->positions.end()) << "frame " << frame;
            // The positions are compared without a tolerance, as the replay has to repeat the
            // arithmetic and not merely come close. It stops at the first frame that differs,
            // since one difference tends to carry into the frames after it.
            ASSERT_EQ(it->second, at) << "frame " << frame;
        }
    }
};

TEST(RecordedPlay, ReplaysHeadlessWithTheSameTraceFrameForFrame) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display: " << SDL_GetError();
    const glm::vec2 screen(480, 270);
    PlayAndReplay run("play", "Start", screen);
    // A returning player's save.
    {
        // The save is made by running a small script headless against the same store file, so the
        // window later opens a store the game itself wrote. The stream is a temporary and is
        // closed at the end of this statement, before the script is read.
        std::ofstream(run.dir / "save.script")
            << "0 store set TotalStars int 7\n0 store set Unlock2 int 1\n0 store set Note text \"say \\\"hi\\\" #1\"\n";
        app::Options seed;
        seed.assetDir = SHARDHOP_ASSET_DIR;
        seed.storePath = run.options.storePath;
        seed.scriptPath = (run.dir / "save.script").string();
        // Zero seconds is enough because all three lines stand at time 0.
        seed.seconds = 0.0;
        ASSERT_EQ(app::RunHeadless(seed, stdout, stderr), 0);
    }
    auto click = [&](int32_t at, const char* name) {
        // The position is worked out inside the step, when the button is on screen, not when the
        // list is built. Press and release lie two pictures apart, so the click spans several
        // frames.
        return Steps{{at, [&run, name] { PushMouse(true, run.Centre(name)); }},
                     {at + 2, [&run, name] { PushMouse(false, run.Centre(name)); }}};
    };
    // Picture p runs frame p + 1. The menu takes clicks on its buttons; the
    // level is steered by keys, then by a finger on the stick.
    Steps steps;
    for (const Steps& part : {click(20, "StartToWorld"), click(50, "WorldToBeach"), click(80, "LevelButton-2")})
        steps.insert(steps.end(), part.begin(), part.end());
    // Set by the finger-down step and read by the later ones, so the whole drag is measured from
    // one point even if the stick's drawn place moves under the finger.
    glm::vec2 stick;
    const int32_t level = 140;
    steps.insert(steps.end(), {
        {level + 10, [] { PushKey(SDL_SCANCODE_W, true); }},
        {level + 40, [] { PushKey(SDL_SCANCODE_SPACE, true); }},
        {level + 41, [] { PushKey(SDL_SCANCODE_SPACE, false); }},
        {level + 55, [] { PushKey(SDL_SCANCODE_D, true); }},
        {level + 70, [] { PushKey(SDL_SCANCODE_D, false); }},
        {level + 90, [] { PushKey(SDL_SCANCODE_W, false); }},
        {level + 100, [&] { stick = run.Centre("SteeringJoystick"); PushFinger(SDL_FINGERDOWN, stick, screen); }},
        {level + 103, [&] { PushFinger(SDL_FINGERMOTION, stick + glm::vec2(12, -20), screen); }},
        {level + 125, [&] { PushFinger(SDL_FINGERMOTION, stick + glm::vec2(-25, -8), screen); }},
        {level + 140, [&] { PushFinger(SDL_FINGERUP, stick + glm::vec2(-25, -8), screen); }},
        {level + 150, [&] { PushMouse(true, run.Centre("JumpButton")); }},
        {level + 152, [&] { PushMouse(false, run.Centre("JumpButton")); }},
        {level + 160, [] { PushKey(SDL_SCANCODE_Q, true); }},
        {level + 175, [] { PushKey(SDL_SCANCODE_Q, false); }},
    });
    // The last step is at picture 315 and the window runs to 340, leaving 25 pictures for its
    // effects to be recorded. A fixed count also frees the window from real time.
    run.window.frames = level + 200;
    run.Run(steps);
    // The leading space keeps " stick 0 1" from matching inside a fixedstick line. The note is
    // looked for in its quoted form, just as the save script spelled it.
    for (const char* line : {"0 store set TotalStars int 7", "0 store set Note text \"say \\\"hi\\\" #1\"",
                             " tap StartToWorld", " tap WorldToBeach", " tap LevelButton-2", " tap JumpButton",
                             " stick 0 1", " pointer down", " pointer up", " fixedstick -1 0", " quit"})
        EXPECT_NE(run.script.find(line), std::string::npos) << "no \"" << line << "\" in\n" << run.script;
    // The save has three entries; more are allowed, since the store may hold other keys by the
    // time recording begins.
    EXPECT_GE(run.preload.size(), 3u);
    // These checks keep the final comparison from passing on nothing: two runs that never left the
    // menu would also have equal traces.
    EXPECT_TRUE(run.Played("\"ev\":\"scene\",\"name\":\"Level-2\"")) << "the clicks did not reach the level";
    EXPECT_TRUE(run.Played("\"ev\":\"store\"")) << "the run wrote no store key";
    ASSERT_TRUE(run.played);
    // Run can return early on a failed ASSERT of its own, so the tracker is checked before it is
    // used. The size check also makes sure there is a first and a last position to read.
    ASSERT_GT(run.played->positions.size(), 100u);
    const glm::vec3 first = run.played->positions.begin()->second;
    const glm::vec3 last = run.played->positions.rbegin()->second;
    EXPECT_GT(glm::length(last - first), 2.0f) << "the hero did not move";
    run.ExpectTheSameRun();
}

// Without a frame count the window keeps to real time, however long its
// pictures take: the game still runs whole frames of 1/fps s, so the replay
// matches whatever the machine's speed gave (so nothing here depends on it).
TEST(RecordedPlay, InRealTimeTooUntilTheWindowCloses) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display: " << SDL_GetError();
    // No frame count is set here, so it is the quit event at picture 60 that ends the run.
    PlayAndReplay run("real_time", "Level-1", {320, 180});
    run.options.fps = 50;
    // W and A are still held when the window closes, so the recording has to end whole in the
    // middle of a movement, without releases to tidy it up.
    run.Run({{3, [] { PushKey(SDL_SCANCODE_W, true); }},
             {20, [] { PushKey(SDL_SCANCODE_SPACE, true); }},
             {22, [] { PushKey(SDL_SCANCODE_SPACE, false); }},
             {40, [] { PushKey(SDL_SCANCODE_A, true); }},
             {60, [] {
                  SDL_Event quit{};
                  quit.type = SDL_QUIT;
                  Push(quit);
              }}});
    // A rate other than 60 shows that the header carries the option's own value, and that the
    // script's times hold at that rate.
    EXPECT_NE(run.script.find("--fps 50"), std::string::npos) << run.script;
    ASSERT_TRUE(run.played);
    EXPECT_FALSE(run.played->positions.empty());
    run.ExpectTheSameRun();
}

}  // namespace
