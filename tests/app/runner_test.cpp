// Headless runs end to end through app::Main: exit codes, the trace's store,
// probe and miss events, --dump-store, the timing of script lines, how long a
// run lasts, and the first-run upgrade on the real Start scene.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include "app/app.h"
#include "app/game_builder.h"
#include "engine/assets/assets.h"
#include "engine/physics/physics.h"
#include "engine/scene/runtime.h"
#include "engine/store/store.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// ---------------------------------------------------------------- fixtures

// What the test components saw, provided to them as a service.
struct Observed {
    // The frame comes first so that a test can pour the list into a map and look a frame up. One
    // Bumper is active in the Arena scene, so a frame appears once.
    std::vector<std::pair<int64_t, int32_t>> keyK;  // frame, store "K" at each Update
    int64_t updates = 0;
    // Stays -1 until a Bumper is created, which tells "never created" apart from a store that held
    // 0.
    int32_t totalStarsAtCreation = -1;
};

// The probe most tests rely on. It counts frames, notes what the store held at each of them, and
// offers an operation that script lines can call.
class Bumper : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Bumper";
    // Naming the operation in the schema is what lets a script line such as "call Hero
    // Bumper.Bump" find it, and what the message about an unknown operation lists.
    static void Describe(engine::Schema<Bumper>& s) { s.Op("Bump", &Bumper::Bump); }
    void OnCreate() override {
        // Read at creation, so a value set by a script line at time 0 is seen here only if that
        // line ran before the scene was built.
        Service<Observed>().totalStarsAtCreation = Service<engine::KeyValueStore>().GetInt("TotalStars");
    }
    void Update() override {
        Observed& o = Service<Observed>();
        ++o.updates;
        // The value is taken during Update, so it shows whether a script line of the same frame
        // ran earlier in that frame.
        o.keyK.emplace_back(Clock().Frame(), Service<engine::KeyValueStore>().GetInt("K"));
    }
    // Reads, adds one and writes back, so each call leaves a store event in the trace and the
    // number of calls in the dump.
    void Bump() {
        auto& store = Service<engine::KeyValueStore>();
        store.SetInt("Bumps", store.GetInt("Bumps") + 1);
    }
};

// A fault inside the game: throws out of a frame.
class Thrower : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Thrower";
    static void Describe(engine::Schema<Thrower>&) {}
    void Update() override {
        // Two frames pass first, so the error message has to name the frame really reached, not
        // simply the first.
        if (Clock().Frame() == 3) throw std::runtime_error("thrown on purpose");
    }
};

// Asks for a service no run provides.
struct NeverProvided {};
class Needy : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Needy";
    static void Describe(engine::Schema<Needy>&) {}
    // The lookup itself is the fault: the result is not used, and the run must end with an
    // internal error that names the type asked for.
    void Update() override { Service<NeverProvided>(); }
};

// Writes the name of whatever enters its entity's trigger to the store.
class TriggerRecorder : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "TriggerRecorder";
    static void Describe(engine::Schema<TriggerRecorder>&) {}
    // The store write turns a physics contact into a trace event with a frame number, which a test
    // can then check.
    void OnTriggerEnter(engine::Entity& other) override {
        Service<engine::KeyValueStore>().SetText("Entered", other.UniqueName());
    }
};

// Scenes built in code, so these runs do not depend on the game's scene files. Build and Exists
// must be kept in step: a name missing from Exists is reported as no such scene.
class CodeScenes : public engine::SceneSource {
public:
    void Build(engine::Scene& scene, const std::string& name) override {
        if (name == "Arena") {
            scene.CreateEntity("Hero").Add<Bumper>();
            // Decoy carries the same tag as Goal and is created first, but is inactive. A tag
            // lookup that ignored the active flag would send the hero to (-9, -9, -9) instead of
            // (0, 0, 10).
            engine::Entity& decoy = scene.CreateEntity("Decoy");
            decoy.SetTag("Finish");
            decoy.SetActive(false);
            decoy.SetPosition({-9, -9, -9});
            engine::Entity& goal = scene.CreateEntity("Goal");
            goal.SetTag("Finish");
            goal.SetPosition({0, 0, 10});
            // Two entities share this name, so the second has to be addressed as "Crystal#2".
            scene.CreateEntity("Crystal").SetPosition({1, 0, 0});
            scene.CreateEntity("Crystal").SetPosition({2, 0, 0});
            // Switched off before the scene starts, so its Bumper is never created or updated. A
            // call on it must be refused, and it does not add to the frame count.
            engine::Entity& sleeper = scene.CreateEntity("Sleeper");
            sleeper.Add<Bumper>();
            sleeper.SetActive(false);
        } else if (name == "Gate") {
            engine::Entity& hero = scene.CreateEntity("Hero");
            // Without gravity the hero stays at the origin until a script line moves it, so the
            // sole contact is the one the warp causes.
            hero.Add<engine::RigidBody>().useGravity = false;
            hero.Add<engine::SphereCollider>();
            engine::Entity& zone = scene.CreateEntity("Zone");
            zone.SetPosition({0, 0, 20});
            auto& box = zone.Add<engine::BoxCollider>();
            // A trigger reports contacts without pushing the hero away, so the warp into its
            // centre stands.
            box.isTrigger = true;
            box.size = {2, 2, 2};
            zone.Add<TriggerRecorder>();
        } else if (name == "Faulty") {
            scene.CreateEntity("Faulty").Add<Thrower>();
        } else if (name == "Needy") {
            scene.CreateEntity("Needy").Add<Needy>();
        } else if (name == "Broken") {
            // Exists says yes to this scene and building it fails, which sets a scene that cannot
            // be loaded apart from one that is not there. Both end with exit code 3.
            throw engine::AssetError({"scenes/Broken.json: /entities/0/components/0: a component type name"});
        } else {
            throw std::runtime_error("no scene " + name);
        }
    }
    bool Exists(const std::string& name) const override {
        return name == "Arena" || name == "Gate" || name == "Faulty" || name == "Needy" || name == "Broken";
    }
};

// Stands in for standard output or error: a FILE that writes to memory, so a test can read what
// the program printed.
class Capture {
public:
    Capture() : file_(open_memstream(&buffer_, &size_)) {}
    ~Capture() {
        // The stream is closed before the buffer is freed, because closing still writes to the
        // buffer and may move it. The buffer of open_memstream belongs to the caller, hence the
        // free.
        std::fclose(file_);
        std::free(buffer_);
    }
    std::FILE* File() const { return file_; }
    std::string Text() {
        // open_memstream brings the pointer and the size up to date only on a flush or a close, so
        // without this the text could be stale or the pointer null.
        std::fflush(file_);
        return std::string(buffer_, size_);
    }

private:
    // These two must stay declared above file_. Members are set up in the order they are declared,
    // so placed after it their initial values would overwrite what open_memstream had stored.
    char* buffer_ = nullptr;
    size_t size_ = 0;
    std::FILE* file_;
};

// An empty folder for one test, removed with the object. The path is made of the process, suite
// and test names, so a second one alive in the same test would wipe the first; loops create theirs
// inside the body.
class TempDir {
public:
    TempDir() {
        // Google Test gives null here outside a running test, so a TempDir must not be a global.
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("shardhop_app_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    // Gives a string, ready for an argument list. An empty name gives the folder itself with a
    // slash at its end.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    // Makes the folders on the way, so "assets/scenes/Start.json" needs no preparation, and
    // returns the full path for use as an argument.
    std::string Write(const std::string& name, const std::string& text) const {
        std::string p = *this / name;
        fs::create_directories(fs::path(p).parent_path());
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before the path is handed out.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

private:
    fs::path path_;
};

// A file that cannot be opened reads as an empty string, so a test that cares whether it exists
// has to check that separately.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits the text into lines and keeps the JSON objects that have an "ev" member. The line of
// --dump-store has none and is dropped, so a trace mixed with a dump can be passed in as it is.
std::vector<json> ParseTrace(const std::string& text) {
    std::vector<json> events;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its newline; it is still taken, and the next start then lies past
        // the end and stops the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        // With exceptions off, a bad line gives a discarded value. The test is marked as failed,
        // but the remaining lines are still read.
        json j = json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
        if (!j.is_discarded() && j.contains("ev")) events.push_back(j);
    }
    return events;
}

// Picks the events of one kind in trace order, so indexes into the result follow time. It relies
// on ParseTrace having kept just those with an "ev".
std::vector<json> Events(const std::vector<json>& trace, const std::string& ev) {
    std::vector<json> out;
    for (const json& e : trace)
        if (e["ev"] == ev) out.push_back(e);
    return out;
}

struct RunResult {
    int code;
    std::string out;
    std::string err;
    Observed observed;
};

// Runs the program with the code-built scenes and test components.
RunResult RunShardhop(const std::vector<std::string>& args, bool codeScenes = true) {
    // The hook below keeps a reference to r.observed and the runtime a pointer to it, so r has to
    // live until app::Main has returned. The same holds for the scenes.
    RunResult r;
    CodeScenes scenes;
    app::HeadlessHooks hooks;
    // Without the code-built scenes the hooks stay empty, and the program runs with its own scenes
    // and component types.
    if (codeScenes) {
        hooks.sceneSource = &scenes;
        hooks.registerComponents = [](engine::ComponentRegistry& reg) {
            reg.Register<Bumper>();
            reg.Register<Thrower>();
            reg.Register<Needy>();
            reg.Register<TriggerRecorder>();
        };
        hooks.prepare = [&r](engine::Runtime& runtime) { runtime.Provide<Observed>(&r.observed); };
    }
    Capture out, err;
    // The program runs inside the test's process, so its exit code is a plain return value and the
    // services can be inspected afterwards.
    r.code = app::Main(args, out.File(), err.File(), hooks);
    r.out = out.Text();
    r.err = err.Text();
    return r;
}

// A headless run of scene Arena with `script`; the trace lands in `trace`.
RunResult RunArena(const TempDir& dir, const std::string& script, std::vector<std::string> extra = {}) {
    // These options are already given here, and an option given twice is refused, so `extra` must
    // not repeat --scene, --script or --trace.
    std::vector<std::string> args = {"--headless", "--scene", "Arena", "--script", dir.Write("script.txt", script),
                                     "--trace", dir / "trace.jsonl"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunShardhop(args);
}

// ---------------------------------------------------------------- exit codes

TEST(HeadlessRun, ExitCodes) {
    // One table for the meaning of the codes: 0 for a good run, 1 for a fault inside the game, 2
    // for bad arguments, scripts or outputs, 3 for a scene that is absent or broken.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* script;  // nullptr: no --script
        int code;
        const char* errPart;
    };
    const Case cases[] = {
        {"unknown argument", {"--headless", "--bogus"}, nullptr, 2, "unknown argument \"--bogus\""},
        {"no windowed frontend", {}, nullptr, 2, "--headless"},
        {"help", {"--help"}, nullptr, 0, ""},
        {"a good run", {"--headless", "--scene", "Arena"}, "0.1 probe Hero\n", 0, ""},
        {"bad script line", {"--headless", "--scene", "Arena"}, "0.1 probe Hero\n0.2 jump\n", 2,
         "script.txt:2: unknown command \"jump\""},
        {"unknown operation", {"--headless", "--scene", "Arena"}, "# first\n0.5 call Hero Bumper.Explode\n", 2,
         "script.txt:2: Bumper has no operation \"Explode\" (its operations: Bump)"},
        {"unknown component type", {"--headless", "--scene", "Arena"}, "0.5 call Hero Rocket.Fire\n", 2,
         "script.txt:1: no component type \"Rocket\""},
        {"tap on a missing button", {"--headless", "--scene", "Arena"}, "0.5 probe Hero\n1 tap JumpButton\n", 2,
         "script.txt:2: "},
        {"call on a missing entity", {"--headless", "--scene", "Arena"}, "0.5 call Ghost Bumper.Bump\n", 2,
         "script.txt:1: no entity \"Ghost\" in scene \"Arena\""},
        {"call on an entity without the component", {"--headless", "--scene", "Arena"}, "\n0.5 call Goal Bumper.Bump\n",
         2, "script.txt:2: entity \"Goal\" has no Bumper"},
        {"call on a never-created component", {"--headless", "--scene", "Arena"}, "0.5 call Sleeper Bumper.Bump\n", 2,
         "never been active"},
        {"missing scene", {"--headless", "--scene", "Nowhere"}, nullptr, 3, "there is no scene \"Nowhere\""},
        {"broken scene", {"--headless", "--scene", "Broken"}, nullptr, 3,
         "scenes/Broken.json: /entities/0/components/0: a component type name"},
        {"fault in the game", {"--headless", "--scene", "Faulty"}, nullptr, 1, "internal error at frame 3: thrown on purpose"},
        {"a service never provided", {"--headless", "--scene", "Needy"}, nullptr, 1,
         "internal error at frame 1: the service (anonymous namespace)::NeverProvided was never provided"},
        {"trace cannot be written", {"--headless", "--scene", "Arena", "--trace", "/nonexistent-dir/t.jsonl"}, nullptr, 2,
         "cannot write the trace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made inside the loop so that each case starts from an empty folder and finds no script
        // of the case before.
        TempDir dir;
        std::vector<std::string> args = c.args;
        if (c.script) {
            args.push_back("--script");
            args.push_back(dir.Write("script.txt", c.script));
        }
        RunResult r = RunShardhop(args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
        // An empty errPart is found in any text, so this is the check that makes a good run prove
        // it was silent.
        if (c.code == 0) {
            EXPECT_EQ(r.err, "");
        }
    }
}

// Kept out of the table above, which writes a script file for each case that has one.
TEST(HeadlessRun, MissingScriptFile) {
    RunResult r = RunShardhop({"--headless", "--scene", "Arena", "--script", "/nonexistent/script.txt"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("cannot read the script \"/nonexistent/script.txt\""), std::string::npos) << r.err;
}

TEST(HeadlessRun, RefusedScriptTouchesNothing) {
    // A script refused before the run neither writes a trace nor opens the store.
    TempDir dir;
    std::string store = dir / "progress.db";
    // The first line is valid and would write to the store at time 0. The fault on the second must
    // be found before that line runs, which shows the script is checked as a whole first.
    RunResult r = RunArena(dir, "0 store set Safe text Level-4\n1 call Hero Bumper.Nope\n", {"--store", store});
    EXPECT_EQ(r.code, 2);
    EXPECT_FALSE(fs::exists(store));
    EXPECT_FALSE(fs::exists(dir / "trace.jsonl"));
    // Not even one frame ran.
    EXPECT_EQ(r.observed.updates, 0);
}

// ---------------------------------------------------------------- store and trace

TEST(HeadlessRun, StoreWritesShowInTraceAndDump) {
    TempDir dir;
    // At the default 60 frames per second, 0.5 s is frame 30 and 1 s is frame 60. The run of 1.5 s
    // leaves room for both.
    RunResult r = RunArena(dir,
                           "0 store set Safe text \"Level 3\"\n"
                           "0 store set TotalStars int 7\n"
                           "0.5 store set TotalStars int 9\n"
                           "1 call Hero Bumper.Bump\n",
                           {"--dump-store", "--seconds", "1.5"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Lines at time 0 ran before the scene was created.
    EXPECT_EQ(r.observed.totalStarsAtCreation, 7);

    std::vector<json> trace = ParseTrace(ReadFile(dir / "trace.jsonl"));
    std::vector<json> stores = Events(trace, "store");
    // Two lines at time 0, one at 0.5 s, and the write made by Bump itself: changes made by the
    // game are traced like those of the script.
    ASSERT_EQ(stores.size(), 4u);
    // Comparing the whole object also proves that the event carries no further members.
    EXPECT_EQ(stores[0], json::parse(R"({"frame":0,"t":0,"ev":"store","key":"Safe","text":"Level 3"})"));
    EXPECT_EQ(stores[1], json::parse(R"({"frame":0,"t":0,"ev":"store","key":"TotalStars","int":7})"));
    EXPECT_EQ(stores[2]["frame"], 30);
    EXPECT_EQ(stores[2]["int"], 9);
    EXPECT_EQ(stores[3]["frame"], 60);
    EXPECT_EQ(stores[3]["key"], "Bumps");
    EXPECT_EQ(stores[3]["int"], 1);
    // The preloaded writes come before the scene event.
    EXPECT_EQ(trace[2]["ev"], "scene");
    EXPECT_EQ(trace[2]["name"], "Arena");

    // The dump holds the last value of each key, sorted by key: TotalStars is 9, not the 7 it
    // started with.
    EXPECT_EQ(r.out, "{\"Bumps\":1,\"Safe\":\"Level 3\",\"TotalStars\":9}\n");
}

TEST(HeadlessRun, TraceToStandardOutputThenDump) {
    TempDir dir;
    RunResult r = RunShardhop({"--headless", "--scene", "Arena", "--trace", "-", "--dump-store", "--script",
                       dir.Write("s.txt", "0 store set K int 4\n0.1 probe Hero\n")});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<json> trace = ParseTrace(r.out);
    // Three events from four lines: ParseTrace leaves out the dump, which is looked at on its own
    // below.
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[0]["ev"], "store");
    EXPECT_EQ(trace[1]["ev"], "scene");
    EXPECT_EQ(trace[2]["ev"], "probe");
    // The dump is the last line, and the only one without an "ev".
    std::string last = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
    EXPECT_EQ(last, "{\"K\":4}\n");
}

TEST(HeadlessRun, MemoryReportGoesToStandardErrorAndLeavesTheTraceClean) {
    RunResult r = RunShardhop({"--headless", "--scene", "Arena", "--trace", "-", "--memory"});
    ASSERT_EQ(r.code, 0) << r.err;
    // A line of the report that strayed into this output would not parse as JSON, and ParseTrace
    // would fail the test for it.
    for (const json& e : ParseTrace(r.out)) EXPECT_TRUE(e.contains("ev"));
    // The process's figures (where the system gives them), then the scene's
    // entities and the sum; a headless run draws and decodes nothing.
#if defined(__linux__)
    EXPECT_EQ(r.err.rfind("memory: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(" resident (peak "), std::string::npos) << r.err;
#endif
    // The position is kept so that the word "entities" is looked for after the start of the
    // scene's line, not anywhere in the report.
    const size_t scene = r.err.find("\n  scene ");
    ASSERT_NE(scene, std::string::npos) << r.err;
    EXPECT_NE(r.err.find("entities\n", scene), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("textures"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\n  tallied "), std::string::npos) << r.err;
}

// A progress store holding one row the game cannot read (a blob), which the
// store skips with a log line.
std::string StoreWithAnUnreadableRow(const TempDir& dir) {
    const std::string path = dir / "progress.db";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // One good row sits beside the blob, so the expected count of ignored rows is 1 and the rest
    // of the store is still usable.
    sqlite3_exec(db,
                 "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                 "INSERT INTO progress VALUES ('TotalStars', 4), ('Odd', x'00ff')",
                 nullptr, nullptr, nullptr);
    // Closed before the path is returned, so this connection holds nothing when the game opens the
    // file.
    sqlite3_close(db);
    return path;
}

// The debug log (Level-1's camera switcher writes "45" at every load) is for
// the trace; of its lines only the store's, about the player's own progress
// file, are also printed, with or without a trace.
TEST(HeadlessRun, OnlyTheStoresLogLinesArePrinted) {
    // Both ways are tried because a trace must add the log to its own file without changing what
    // is printed.
    for (bool traced : {false, true}) {
        TempDir dir;
        std::string store = StoreWithAnUnreadableRow(dir);
        std::vector<std::string> args{"--headless", "--scene", "Level-1", "--seconds", "0.1", "--store", store};
        if (traced) args.insert(args.end(), {"--trace", dir / "trace.jsonl"});
        RunResult r = RunShardhop(args, false);
        EXPECT_EQ(r.code, 0) << r.err;
        const std::string stored = "store: \"" + store + "\": ignored 1 rows";
        // The store's line must come first; the loop below then checks that each further line is
        // the store's as well.
        EXPECT_EQ(r.err.rfind("shardhop: " + stored, 0), 0u) << r.err;
        std::istringstream lines(r.err);
        for (std::string line; std::getline(lines, line);)
            EXPECT_EQ(line.rfind("shardhop: store: ", 0), 0u) << "not the store's: " << line;
        EXPECT_EQ(r.out, "");
        if (!traced) continue;
        // The trace, in contrast, has to hold both: the store's message as its first log event,
        // and the "45" that was not printed.
        std::vector<std::string> logged;
        for (const json& e : Events(ParseTrace(ReadFile(dir / "trace.jsonl")), "log")) logged.push_back(e["text"]);
        ASSERT_FALSE(logged.empty());
        EXPECT_EQ(logged[0].rfind(stored, 0), 0u);
        EXPECT_NE(std::find(logged.begin(), logged.end(), "45"), logged.end()) << testing::PrintToString(logged);
    }
}

// ---------------------------------------------------------------- timing

TEST(HeadlessRun, LinesAtOneTimeRunInFileOrderBeforeThatFramesUpdates) {
    TempDir dir;
    RunResult r = RunArena(dir, "0.5 store set K int 1\n0.5 store set K int 2\n0.75 store set K int 3\n");
    ASSERT_EQ(r.code, 0) << r.err;
    // Built from pairs of frame and value, so seen.at(n) gives what Update read in frame n, and
    // fails the test if that frame never ran.
    std::map<int64_t, int32_t> seen(r.observed.keyK.begin(), r.observed.keyK.end());
    EXPECT_EQ(seen.at(29), 0);
    EXPECT_EQ(seen.at(30), 2);  // frame 30 is t = 0.5: both lines ran, in order, before its Update
    EXPECT_EQ(seen.at(44), 2);
    EXPECT_EQ(seen.at(45), 3);
    // The value 1 was overwritten by the second line before Update ran, so seeing it would mean
    // the two lines were spread over different frames.
    for (const auto& [frame, value] : r.observed.keyK) EXPECT_NE(value, 1) << "frame " << frame;
}

TEST(HeadlessRun, LateLinesRunInTheirExactFrame) {
    TempDir dir;
    // Frame 90 * 50 = 4500 is far enough in for a clock that adds up rounded frame times to be off
    // by a frame. The 91 seconds leave 50 more frames after it.
    RunResult r = RunArena(dir, "90 store set K int 7\n", {"--fps", "50", "--seconds", "91"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::map<int64_t, int32_t> seen(r.observed.keyK.begin(), r.observed.keyK.end());
    EXPECT_EQ(seen.at(4499), 0);
    EXPECT_EQ(seen.at(4500), 7);
}

// The number of updates is the number of frames run, as the one active Bumper counts itself once a
// frame.
TEST(HeadlessRun, HowLongARunLasts) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* script;
        int64_t updates;
    };
    // Frames are seconds times rate: 0.25 s at 60 is 15, and 2 s at 30 is 60. With a script and no
    // --seconds, the run goes on for one second past the latest line, whatever the order of the
    // lines: 2 + 1 = 3 s, or 180 frames.
    const Case cases[] = {
        {"no script, no seconds: one second", {}, nullptr, 60},
        {"seconds", {"--seconds", "0.5"}, nullptr, 30},
        {"seconds at another frame rate", {"--seconds", "2", "--fps", "30"}, nullptr, 60},
        {"zero seconds runs no frame", {"--seconds", "0"}, nullptr, 0},
        {"quit", {}, "0.25 quit\n5 probe Hero\n", 15},
        {"quit at time 0 still runs the first frame", {}, "0 quit\n", 1},
        {"seconds before quit", {"--seconds", "0.1"}, "0.25 quit\n", 6},
        {"quit before seconds", {"--seconds", "3"}, "0.25 quit\n", 15},
        {"one second after the last line", {}, "2 probe Hero\n0.5 probe Hero\n", 180},
        {"seconds cut the script short", {"--seconds", "2"}, "5 probe Hero\n", 120},
        // 0.02 s is not exact in float: summed frame times would drift a frame.
        {"long run at 50 fps", {"--seconds", "100", "--fps", "50"}, nullptr, 5000},
        {"long script at 50 fps", {"--fps", "50"}, "99 probe Hero\n", 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> args = {"--headless", "--scene", "Arena"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        if (c.script) {
            args.push_back("--script");
            args.push_back(dir.Write("s.txt", c.script));
        }
        // The run has no trace or dump; the count comes from the Observed service alone.
        RunResult r = RunShardhop(args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.observed.updates, c.updates);
    }
}

// ---------------------------------------------------------------- warp, probe, miss

TEST(HeadlessRun, WarpProbeAndMiss) {
    TempDir dir;
    // The trailing numbers are the script's line numbers, which the miss events below refer to.
    RunResult r = RunArena(dir,
                           "0.1 probe Hero\n"                 // 1
                           "0.2 warp Hero 1 2 3\n"            // 2
                           "0.2 probe Hero\n"                 // 3
                           "0.3 warp Hero name:Goal\n"        // 4
                           "0.3 probe Hero\n"                 // 5
                           "0.4 warp Hero -4 0 0\n"           // 6
                           "0.4 warp Hero tag:Finish\n"       // 7: the active one, not Decoy
                           "0.4 probe Hero\n"                 // 8
                           "0.5 warp Ghost 1 1 1\n"           // 9
                           "0.5 warp Hero name:Nobody\n"      // 10
                           "0.5 warp Hero tag:Nothing\n"      // 11
                           "0.5 probe Hero\n"                 // 12: unmoved by the misses
                           "0.6 probe Crystal#2\n"            // 13
                           "0.6 probe Nobody\n"               // 14
                           "0.7 probe Sleeper\n");            // 15
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<json> trace = ParseTrace(ReadFile(dir / "trace.jsonl"));
    std::vector<json> probes = Events(trace, "probe");
    ASSERT_EQ(probes.size(), 7u);
    auto pos = [](const json& p) { return p["pos"].get<std::vector<float>>(); };
    EXPECT_EQ(probes[0]["entity"], "Hero");
    EXPECT_EQ(probes[0]["frame"], 6);
    EXPECT_EQ(probes[0]["exists"], true);
    EXPECT_EQ(probes[0]["active"], true);
    EXPECT_EQ(pos(probes[0]), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(probes[0]["euler"], json::parse("[0,0,0]"));
    EXPECT_EQ(probes[0]["scale"], json::parse("[1,1,1]"));
    EXPECT_EQ(pos(probes[1]), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(pos(probes[2]), (std::vector<float>{0, 0, 10}));
    EXPECT_EQ(pos(probes[3]), (std::vector<float>{0, 0, 10}));
    EXPECT_EQ(pos(probes[4]), (std::vector<float>{0, 0, 10}));
    EXPECT_EQ(probes[5]["entity"], "Crystal#2");
    EXPECT_EQ(pos(probes[5]), (std::vector<float>{2, 0, 0}));
    EXPECT_EQ(probes[6]["entity"], "Sleeper");
    EXPECT_EQ(probes[6]["active"], false);

    std::vector<json> misses = Events(trace, "miss");
    // A target that is not found while warping or probing is noted in the trace and the run goes
    // on to exit code 0, unlike a call on an entity that does not exist, which is refused up
    // front.
    ASSERT_EQ(misses.size(), 4u);
    // The event gives the script line and the target as written, here with t = 30 / 60 = 0.5.
    EXPECT_EQ(misses[0], json::parse(R"({"frame":30,"t":0.5,"ev":"miss","line":9,"target":"Ghost"})"));
    EXPECT_EQ(misses[1]["line"], 10);
    EXPECT_EQ(misses[1]["target"], "name:Nobody");
    EXPECT_EQ(misses[2]["line"], 11);
    EXPECT_EQ(misses[2]["target"], "tag:Nothing");
    EXPECT_EQ(misses[3]["line"], 14);
    EXPECT_EQ(misses[3]["target"], "Nobody");
}

TEST(HeadlessRun, WarpIntoATriggerGivesTheContactAtTheNextPhysicsStep) {
    TempDir dir;
    // The script's one line is at 0.5 s, so the run lasts until 1.5 s and has plenty of frames
    // left for the contact to arrive.
    std::vector<std::string> args = {"--headless", "--scene", "Gate", "--trace", dir / "trace.jsonl", "--script",
                                     dir.Write("s.txt", "0.5 warp Hero name:Zone\n")};
    RunResult r = RunShardhop(args);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<json> stores = Events(ParseTrace(ReadFile(dir / "trace.jsonl")), "store");
    // The hero stays inside the box for the rest of the run, so one event shows that entering is
    // reported once and not at every step.
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(stores[0]["text"], "Hero");
    // Frame 30 (t = 0.5) has a physics step; the contact comes in it or, at
    // the latest, in the next frame that steps.
    EXPECT_GE(stores[0]["frame"].get<int>(), 30);
    EXPECT_LE(stores[0]["frame"].get<int>(), 31);
}

// ---------------------------------------------------------------- the real Start scene

const char* kOldSave =
    "# a save from before the upgrade: last level started was 5\n"
    "0 store set Safe text Level-5\n"
    "0 store set 1star int 3\n"
    "0 store set 2star int 3\n"
    "0 store set 3star int 1\n"
    "0 store set 5star int 2\n"
    "0 store set TotalStars int 40\n";

TEST(HeadlessRun, StartSceneUpgradesAPreparedSave) {
    TempDir dir;
    // No --scene is given, so the default scene, Start, is the one that runs.
    RunResult r = RunShardhop({"--headless", "--script", dir.Write("save.txt", kOldSave), "--trace", dir / "trace.jsonl",
                       "--dump-store"},
                      false);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<json> trace = ParseTrace(ReadFile(dir / "trace.jsonl"));
    // The six prepared writes, then the upgrade's, then the scene event.
    ASSERT_GE(trace.size(), 13u);
    std::vector<std::string> upgrade;
    // The script made six writes, at indexes 0 to 5, so the upgrade's six are at 6 to 11. Both
    // their order and their values matter: the balance of 40 is replaced by 11, and the mark that
    // the upgrade is done comes last.
    for (size_t i = 6; i < 12; ++i) {
        ASSERT_EQ(trace[i]["ev"], "store") << trace[i].dump();
        upgrade.push_back(trace[i]["key"].get<std::string>() + "=" + trace[i]["int"].dump());
    }
    EXPECT_EQ(upgrade, (std::vector<std::string>{"Unlock2=1", "Unlock3=1", "Unlock4=1", "Unlock5=1", "TotalStars=11",
                                                 "HasCheckUpdate=1"}));
    // The upgrade runs before anything else of the scene is created: the next
    // store write, if any, and the scene event come after it.
    size_t sceneAt = 0;
    while (sceneAt < trace.size() && trace[sceneAt]["ev"] != "scene") ++sceneAt;
    ASSERT_LT(sceneAt, trace.size());
    // Thus twelve store events, the script's and the upgrade's, lie before the scene event.
    EXPECT_GE(sceneAt, 12u);
    EXPECT_EQ(trace[sceneAt]["name"], "Start");
    // Both sides are parsed, so the order of the keys and the spacing do not matter, but an extra
    // or absent key does.
    EXPECT_EQ(json::parse(r.out), json::parse(R"({"1star":3,"2star":3,"3star":1,"5star":2,"HasCheckUpdate":1,
        "Safe":"Level-5","TotalStars":11,"Unlock2":1,"Unlock3":1,"Unlock4":1,"Unlock5":1})"));
}

TEST(HeadlessRun, StartSceneUpgradeIsKeptInTheStoreFileAndNotRepeated) {
    TempDir dir;
    std::string store = dir / "progress.db";
    // The first run performs the upgrade and leaves its result, with the mark HasCheckUpdate, in
    // the file that the second run opens.
    RunResult first = RunShardhop({"--headless", "--store", store, "--script", dir.Write("save.txt", kOldSave)}, false);
    ASSERT_EQ(first.code, 0) << first.err;
    // Later play changed the balance; the next start must not recompute it.
    RunResult second = RunShardhop({"--headless", "--store", store, "--trace", dir / "trace.jsonl", "--dump-store", "--script",
                            dir.Write("later.txt", "0 store set TotalStars int 2\n")},
                           false);
    ASSERT_EQ(second.code, 0) << second.err;
    std::vector<json> stores = Events(ParseTrace(ReadFile(dir / "trace.jsonl")), "store");
    // The script's own write is the only store event, so the upgrade wrote nothing this time. A
    // repeat would have set TotalStars anew and lost the 2.
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(stores[0]["key"], "TotalStars");
    json dump = json::parse(second.out);
    EXPECT_EQ(dump["TotalStars"], 2);
    EXPECT_EQ(dump["Unlock5"], 1);
    EXPECT_EQ(dump["HasCheckUpdate"], 1);
}

// Every file below `root` with its bytes (links as where they point).
std::map<std::string, std::string> Files(const std::string& root) {
    // A picture of a folder taken before and after a run; if the two maps are equal, no file was
    // added, removed or changed in content.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = e.path().lexically_relative(root).string();
        // symlink_status looks at the link itself. Following links would fail on the loop of links
        // some cases set up. Pipes are not opened either, since reading one would wait for a
        // writer.
        const fs::file_type type = fs::symlink_status(e.path()).type();
        if (type == fs::file_type::symlink)
            files[rel] = "-> " + fs::read_symlink(e.path()).string();
        else if (type == fs::file_type::regular)
            files[rel] = ReadFile(e.path().string());
        else
            files[rel] = type == fs::file_type::directory ? "<folder>" : "<other>";
    }
    return files;
}

// Counts newlines, so a message whose last line is not ended would count one short.
size_t LineCount(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(HeadlessRun, AStoreThatCannotBeOpenedAndWrittenStopsTheRunWithOneLine) {
    // --store names a file of the player's: only the game's own save file is
    // ever moved aside or played from memory; anything else that cannot be
    // opened and written stops the run before it starts, and touches nothing.
    struct Case {
        // Each case makes its own obstacle in a fresh folder and names the reason the message has
        // to give.
        const char* name;
        std::function<std::string(const TempDir&)> make;  // gives the --store path
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a text file of the player's",
         [](const TempDir& d) { return d.Write("notes.txt", "not a database at all" + std::string(2000, '?')); },
         "is not a progress store"},
        {"a pipe",
         [](const TempDir& d) {
             // Makes a named pipe. Opening one can block until the other end is opened, so a run
             // that tried would hang rather than fail.
             EXPECT_EQ(::mkfifo((d / "pipe").c_str(), 0600), 0);
             return d / "pipe";
         },
         "not a regular file"},
        {"a folder",
         [](const TempDir& d) {
             fs::create_directory(d / "folder");
             return d / "folder";
         },
         "is a folder"},
        {"a device", [](const TempDir&) { return std::string("/dev/null"); }, "not a regular file"},
        {"a folder that does not exist", [](const TempDir& d) { return d / "no-such-folder/progress.db"; },
         "cannot be opened and written"},
        {"a link to nothing",
         [](const TempDir& d) {
             // The target is never created. SQLite could create a new file through such a link,
             // which the comparison of the folder would then show.
             fs::create_symlink(d / "gone.db", d / "link.db");
             return d / "link.db";
         },
         "is a link to a file that does not exist"},
        {"a loop of links",
         [](const TempDir& d) {
             fs::create_symlink(d / "b.db", d / "a.db");
             fs::create_symlink(d / "a.db", d / "b.db");
             return d / "a.db";
         },
         "cannot be opened (a loop of links)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The obstacle has to exist before the folder is recorded, or it would itself count as a
        // change.
        const std::string store = c.make(dir);
        const auto before = Files(dir / "");
        RunResult r = RunShardhop({"--headless", "--scene", "Level-1", "--store", store, "--dump-store"}, false);
        EXPECT_EQ(r.code, 2);
        // The message must begin with this, and the single-line check below it rules out a second
        // message from deeper down.
        EXPECT_EQ(r.err.rfind("shardhop: the store \"" + store + "\" ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(LineCount(r.err), 1u) << r.err;
        EXPECT_EQ(r.out, "");
        // Compared inside EXPECT_TRUE so that a failure prints this short message and not the
        // bytes of every file.
        EXPECT_TRUE(Files(dir / "") == before) << "a file was made or changed";
    }
}

TEST(HeadlessRun, AStoreAnotherProgramHoldsLockedIsRefusedAtTheStart) {
    TempDir dir;
    const std::string store = dir / "progress.db";
    // A first run creates a genuine store, so the lock is the sole reason left for the refusal.
    ASSERT_EQ(RunShardhop({"--headless", "--scene", "Level-1", "--seconds", "0.1", "--store", store}, false).code, 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    // The second connection holds its lock for the whole run, because the transaction is ended
    // only after RunShardhop has returned.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    RunResult r = RunShardhop({"--headless", "--scene", "Level-1", "--store", store, "--trace", dir / "t.jsonl"}, false);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "shardhop: the store \"" + store + "\" cannot be opened and written (database is locked)\n");
    // The trace file may or may not have been made by then; an absent one reads as empty. What
    // counts is that it has no scene event.
    EXPECT_EQ(ReadFile(dir / "t.jsonl").find("\"scene\""), std::string::npos) << "the scene started";
}

TEST(HeadlessRun, AStoreWithoutPermissionIsRefusedAndLeftAsItWas) {
    // Root reads and writes anything: the child gives root up first.
    TempDir dir;
    // The folder is opened to everyone so that a child without root can reach it, and the refusal
    // comes from the permissions of the files themselves.
    fs::permissions(dir / "", fs::perms::all);
    const std::string readOnly = dir / "read-only.db", closed = dir / "closed.db";
    // Both stores are made valid first, while they can still be written; the permissions are taken
    // away afterwards.
    for (const std::string& p : {readOnly, closed})
        ASSERT_EQ(RunShardhop({"--headless", "--scene", "Level-1", "--seconds", "0.1", "--store", p}, false).code, 0);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(closed, fs::perms::none);
    const auto before = Files(dir / "");
    // As a player without root: the run's message, and its exit code.
    auto runAsPlayer = [](const std::string& store) {
        // The group goes first, since after giving up root the process may no longer change it.
        // Exit code 9 keeps a failure here apart from the expected 2.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(9);
        RunResult r = RunShardhop({"--headless", "--scene", "Level-1", "--store", store}, false);
        // The run's messages went to memory, and EXPECT_EXIT matches what the child writes to the
        // real standard error, so they are passed on.
        std::fputs(r.err.c_str(), stderr);
        std::_Exit(r.code);
    };
    // In this style the child starts the test program afresh and runs this test up to the death
    // test. Its process number, and so its folder, differ from the parent's, which is why the
    // pattern leaves the path open.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // One file can be read but not written and the other not even opened, so the pattern allows
    // the message with or without "and written".
    for (const std::string& store : {readOnly, closed}) {
        SCOPED_TRACE(store);
        EXPECT_EXIT(runAsPlayer(store), testing::ExitedWithCode(2),
                    "^shardhop: the store \"[^\n]*\" cannot be opened( and written)? \\([^\n]*\\)\n$");
    }
    EXPECT_TRUE(Files(dir / "") == before) << "a file was made or changed";
}

TEST(HeadlessRun, AStoreThatStopsTakingWritesEndsTheRunNamingTheKeys) {
    TempDir dir;
    const std::string store = dir / "progress.db";
    // Once the store is open, no file can grow: a full disk mid-run.
    auto runOntoAFullDisk = [&store] {
        app::HeadlessHooks hooks;
        // The limit is set in this hook and not before app::Main, because opening the store has to
        // succeed first. The signal is ignored because its default action ends the process;
        // ignored, the write fails with an error the store can report.
        hooks.prepare = [](engine::Runtime&) {
            ::signal(SIGXFSZ, SIG_IGN);
            // Only the soft limit drops to 0. The hard limit stays unlimited, so the limit can be
            // raised again below without special rights.
            rlimit full{0, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &full);
        };
        // The messages go to memory: no file, not even the test's own, grows.
        char* text = nullptr;
        size_t size = 0;
        std::FILE* err = ::open_memstream(&text, &size);
        const int code = app::Main({"--headless", "--scene", "Level-1", "--store", store}, stdout, err, hooks);
        // Closing the stream brings `text` up to date, so it must come before the message is
        // passed on.
        std::fclose(err);
        // The limit is lifted first because standard error may itself be a file, and then the
        // message could not be written.
        rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &room);
        std::fputs(text, stderr);
        std::_Exit(code);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The run stops in the very first frame, when a changed key cannot be saved, and the message
    // names that key so the player knows what was lost.
    EXPECT_EXIT(runOntoAFullDisk(), testing::ExitedWithCode(2),
                "the store \"[^\n]*progress.db\" could not save \"Safe\" \\([^\n]*\\); the run stops at frame 1\n");
}

TEST(HeadlessRun, AnOutputNeverLandsOnAFileTheRunReadsOrWrites) {
    // Each case names one file twice; the run stops before anything opens and
    // every file is as it was.
    struct Case {
        const char* name;
        std::vector<std::string> args;  // "@" stands for the folder of the case
        const char* namesPart;
    };
    // The cases go beyond equal paths: the "-wal" file SQLite keeps, a copy set aside earlier, a
    // link, a path with "." and ".." in it, and a new file inside the assets folder.
    const Case cases[] = {
        {"the trace onto the store", {"--store", "@/progress.db", "--trace", "@/progress.db"}, "the progress store"},
        {"onto the store's journal", {"--store", "@/progress.db", "--trace", "@/progress.db-wal"}, "the progress store"},
        {"onto a set-aside copy", {"--store", "@/progress.db", "--trace", "@/progress.db.damaged-2"},
         "the progress store"},
        {"through a link to the store", {"--store", "@/progress.db", "--trace", "@/link.db"}, "the progress store"},
        {"onto the script, spelt another way", {"--script", "@/play.txt", "--trace", "@/./sub/../play.txt"},
         "--script"},
        {"onto the route", {"--route", "@/Arena.route", "--trace", "@/Arena.route"}, "--route"},
        {"into the assets folder", {"--assets", "@/assets", "--trace", "@/assets/scenes/trace.jsonl"},
         "a file in the assets folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // A short run makes the store, so the later run has a real save to protect and the link
        // below has a target.
        ASSERT_EQ(RunShardhop({"--headless", "--scene", "Arena", "--store", dir / "progress.db", "--seconds", "0.1"})
                      .code,
                  0);
        dir.Write("progress.db.damaged-2", "an earlier save");
        dir.Write("play.txt", "0.5 probe Hero\n");
        dir.Write("Arena.route", "go 0 1\n");
        dir.Write("assets/scenes/readme.txt", "the scenes");
        // The folder must exist for "@/./sub/../play.txt" to lead to the script on disk.
        fs::create_directory(dir / "sub");
        fs::create_symlink(dir / "progress.db", dir / "link.db");
        const auto before = Files(dir / "");
        std::vector<std::string> args = {"--headless", "--scene", "Arena"};
        // Turns "@/x" into a path in this case's folder: the first two characters are cut off and
        // the rest is appended. Other arguments pass unchanged.
        for (std::string a : c.args) args.push_back(a[0] == '@' ? dir / a.substr(2) : a);
        RunResult r = RunShardhop(args);
        EXPECT_EQ(r.code, 2);
        // In each case the trace is the output at fault, so the message begins with it and then
        // says whose file it names.
        EXPECT_EQ(r.err.rfind("shardhop: --trace \"", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(" names " + std::string(c.namesPart)), std::string::npos) << r.err;
        EXPECT_EQ(LineCount(r.err), 1u) << r.err;
        EXPECT_TRUE(Files(dir / "") == before) << "a file was made or changed";
    }
}

TEST(HeadlessRun, AFileThatIsNotARouteIsQuotedByItsFirstBadLineOnly) {
    TempDir dir;
    std::string binary(3000, '\0');
    // Gives bytes from 1 to 251, so no zero byte ends the text early. Byte 10, a newline, first
    // comes at index 73 (73 * 7 % 251 + 1 = 10) and again every 251 bytes, so the file has many
    // bad lines.
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7 % 251 + 1);
    const std::string route = dir.Write("Arena.route", "go 0 1\n" + binary);
    RunResult r = RunShardhop({"--headless", "--scene", "Arena", "--route", route});
    EXPECT_EQ(r.code, 2);
    std::istringstream lines(r.err);
    std::string first, second, third;
    std::getline(lines, first);
    std::getline(lines, second);
    // Just two lines are allowed: the first fault, and a summary of how many more lines there are.
    EXPECT_FALSE(std::getline(lines, third)) << r.err;
    EXPECT_EQ(first.rfind(route + ":2: unknown step", 0), 0u) << first;
    // The quote of the line: at most 80 bytes, then "...".
    const size_t quote = first.rfind(": \"");
    ASSERT_NE(quote, std::string::npos);
    // The 4 stands for the three characters of the opening `: "` and the closing quote, so what is
    // measured is the quoted text alone.
    EXPECT_LE(first.size() - quote - 4, 80u + 3u) << first;
    EXPECT_NE(second.find("more line"), std::string::npos) << second;
}

// ---------------------------------------------------------------- bounded input and output

TEST(HeadlessRun, InputsThatCannotBeReadWithinBoundsAreRefused) {
    TempDir dir;
    const std::string folder = dir / "folder";
    fs::create_directory(folder);
    // 3 << 20 is 3145728 bytes, above the limit of 2097152. The text is one long comment, so its
    // size is the one thing to refuse.
    const std::string big = dir.Write("big.txt", std::string(3u << 20, '#'));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* errPart;
    };
    // /dev/zero never reaches an end, so reading it to the end would not return; it has to be
    // refused by its kind.
    const Case cases[] = {
        {"a device as the script", {"--script", "/dev/zero"}, "cannot read the script \"/dev/zero\": it is not a regular file"},
        {"a folder as the script", {"--script", folder}, "it is a folder"},
        {"a script beyond the size limit", {"--script", big}, "it is larger than 2097152 bytes"},
        {"a folder as the route", {"--route", folder}, "cannot read the route"},
        {"a device as the route", {"--route", "/dev/zero"}, "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--headless", "--scene", "Arena"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = RunShardhop(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
    }
}

TEST(HeadlessRun, OutputsThatCannotBeWrittenFailTheRun) {
    // /dev/full takes the open and fails every write, as a full disk does.
    {
        // The path opens without trouble, so the failure shows only when data is written, and the
        // run must notice it and not end with 0.
        RunResult r = RunShardhop({"--headless", "--scene", "Arena", "--trace", "/dev/full"});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("cannot write the trace \"/dev/full\""), std::string::npos) << r.err;
    }
    {
        // Here standard output itself is the full device. RunShardhop always captures it in
        // memory, so this part sets up the hooks by hand.
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        Capture err;
        CodeScenes scenes;
        app::HeadlessHooks hooks;
        hooks.sceneSource = &scenes;
        hooks.registerComponents = [](engine::ComponentRegistry& reg) {
            reg.Register<Bumper>();
            reg.Register<Thrower>();
            reg.Register<TriggerRecorder>();
        };
        Observed observed;
        hooks.prepare = [&observed](engine::Runtime& runtime) { runtime.Provide<Observed>(&observed); };
        // The dump is the only thing this run prints to standard output, so it is the dump's
        // failed write that gives exit code 2.
        int code = app::Main({"--headless", "--scene", "Arena", "--dump-store"}, full, err.File(), hooks);
        std::fclose(full);
        EXPECT_EQ(code, 2);
        EXPECT_NE(err.Text().find("cannot write standard output"), std::string::npos) << err.Text();
    }
}

TEST(HeadlessRun, TheDumpAndTheTraceAreValidJsonWhateverTheSaveHolds) {
    // A save written by hand (or damaged) may hold bytes that are not UTF-8.
    TempDir dir;
    const std::string store = dir / "progress.db";
    {
        // The block closes the store before the game opens the same file.
        engine::DebugLog quiet;
        engine::SqliteStore save(store, quiet);
        // Neither byte can occur in UTF-8, so each becomes its own replacement character U+FFFD,
        // the bytes ef bf bd, and the expected text has two. The key below ends in a lead byte
        // with nothing after it and gets one.
        save.SetText("Safe", "Level-\xff\xfe");
        save.SetInt("Odd\xc3", 2);
    }
    // With zero seconds no frame runs, and the dump is still printed.
    RunResult r = RunShardhop({"--headless", "--store", store, "--dump-store", "--seconds", "0"}, false);
    ASSERT_EQ(r.code, 0) << r.err;
    json dump = json::parse(r.out, nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << r.out;
    EXPECT_EQ(dump["Safe"], "Level-\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(dump["Odd\xef\xbf\xbd"], 2);
}

// ---------------------------------------------------------------- validation

TEST(Validate, StartSceneIsValid) {
    // The program's own component types are used here, as the names in the scene file refer to
    // those.
    RunResult r = RunShardhop({"--validate", "Start"}, false);
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("ok"), std::string::npos);
}

TEST(Validate, EveryShippedSceneAndPrefabIsValid) {
    // Buttons and animation events are bound against the game's component
    // types, so this also proves the validator sees the real registry.
    RunResult r = RunShardhop({"--validate", "all"}, false);
    // Both outputs are shown on failure, since the findings go to standard output and other errors
    // to standard error.
    EXPECT_EQ(r.code, 0) << r.out << r.err;
}

TEST(Validate, ALevelWithoutARouteOrWithOneThatDoesNotClearItIsReported) {
    // The game's own assets, but for the routes: Level-1's stops short, and
    // every other level has none.
    TempDir dir;
    const std::string assets = dir / "assets";
    // The routes folder is a real one, made before the links, so the short route written below
    // does not land among the game's own files.
    fs::create_directories(assets + "/routes");
    // Linking the entries gives the validator the whole game without copying it. The targets are
    // made absolute because a relative one would be looked up from the link's own folder.
    for (const auto& e : fs::directory_iterator(SHARDHOP_ASSET_DIR))
        if (e.path().filename() != "routes") fs::create_symlink(fs::absolute(e.path()), assets + "/" + e.path().filename().string());
    // The single step is valid but stops early, so the route is readable, and what is reported is
    // the crystals and the finish it misses.
    dir.Write("assets/routes/Level-1.route", "go 0 2\n");
    RunResult r = RunShardhop({"--validate", "all", "--assets", assets}, false);
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.out.find(assets + "/scenes/Level-1.json: its route does not clear it: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("crystals missed (Crystal"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the finish not reached"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(assets + "/scenes/Level-2.json: no route at routes/Level-2.route"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Start.json: no route"), std::string::npos) << "a menu has no route";
}

TEST(Validate, ButtonNamingAnUnknownOperationIsReported) {
    TempDir dir;
    // StartScript is a known component and the target exists, so the operation's name is the one
    // thing wrong in this scene.
    dir.Write("assets/scenes/Start.json", R"({"entities": [
        {"name": "StartScript", "components": ["StartScript"]},
        {"name": "Go", "components": [{"type": "Button", "target": "StartScript", "operation": "StartScript.Fly"}]}]})");
    RunResult r = RunShardhop({"--validate", "all", "--assets", dir / "assets"}, false);
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.out.find("has no operation \"Fly\""), std::string::npos) << r.out;
}

TEST(Validate, BrokenSceneIsReportedWithExitThree) {
    TempDir dir;
    // The assets folder holds this single scene, so "all" has nothing else to report on.
    dir.Write("assets/scenes/Start.json", R"({"entities": [{"name": "StartScript", "components": ["NoSuchThing"]}]})");
    RunResult r = RunShardhop({"--validate", "all", "--assets", dir / "assets"}, false);
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.out.find("Start.json"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("NoSuchThing"), std::string::npos) << r.out;
}

// The same broken scene as above, but run and not validated: the exit code is the same, while the
// message goes to standard error.
TEST(HeadlessRun, BrokenSceneFileGivesExitThreeNamingFileAndPath) {
    TempDir dir;
    dir.Write("assets/scenes/Start.json", R"({"entities": [{"name": "StartScript", "components": ["NoSuchThing"]}]})");
    RunResult r = RunShardhop({"--headless", "--assets", dir / "assets"}, false);
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("Start.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("/entities/0/components/0"), std::string::npos) << r.err;
}

}  // namespace

namespace {

TEST(DefaultStorePath, UnderTheUsersPreferenceFolder) {
    TempDir dir;
    std::string home = dir / "data";
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may overwrite or free the text that getenv pointed to. After that,
    // `before` serves only to tell whether the variable was set.
    std::string saved = before ? before : "";
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    std::string error;
    std::string path = app::DefaultStorePath(error);
    // Put back before the first assertion, as a failed ASSERT leaves the test at once and later
    // tests would inherit the changed folder.
    if (before)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(error, "");
    EXPECT_EQ(path, home + "/Shardhop/Shardhop/progress.db");
    // The data folder did not exist beforehand, so the call has to create the whole path, not just
    // name it.
    EXPECT_TRUE(fs::is_directory(home + "/Shardhop/Shardhop"));
}

}  // namespace
