// The game in its own window, clicked as a player's mouse clicks: the pointer
// jumps onto a button and presses at once, with no hover before it (as a
// tap, a pen or a synthetic click arrives). One click on each page has to be
// enough: Play, then Beach, then Level-1. The game runs as its own program on
// the test's X display; what it did is read from its trace as it plays.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "window_test_support.h"

// Last: Xlib's macros (True, None, Status...) would reach into the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The game's window: shardhop --window 1280x720, centred on the test's
// 1280x720 screen, so window and screen pixels are the same. At that size
// the menu's reference pixels are the window's.
struct Click {
    const char* what;
    int x, y;
    const char* then;  // the trace line's text that shows the click worked
};

class Game {
public:
    Game(const fs::path& dir) : trace_(dir / "trace.jsonl") {
        const std::string store = (dir / "progress.db").string();
        const std::string trace = trace_.string();
        std::vector<std::string> args = {SHARDHOP_BINARY, "--scene", "Start", "--window", "1280x720",
                                         "--assets", SHARDHOP_ASSET_DIR, "--store", store,
                                         "--trace", trace};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        started_ = posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) == 0;
    }
    ~Game() {
        if (!started_) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    bool Started() const { return started_; }

    // Waits until the trace holds `text`; false after `limit`.
    bool WaitFor(const std::string& text, std::chrono::seconds limit) const {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            std::ifstream in(trace_);
            std::stringstream all;
            all << in.rdbuf();
            if (all.str().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

private:
    fs::path trace_;
    pid_t pid_ = 0;
    bool started_ = false;
};

void ClickAt(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 40);
    XSync(display, False);
}

TEST(OneClick, EachMenuPageTakesOneClickFromThePlayer) {
    if (!window_test::DisplayAvailable()) GTEST_SKIP() << "no display";
    // A virtual display can refuse a connection for a moment after another
    // program let go of it (the window's set-up tries again the same way).
    Display* display = nullptr;
    for (int attempt = 0; attempt < 5 && !display; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(200ms);
        display = XOpenDisplay(nullptr);
    }
    ASSERT_NE(display, nullptr) << "no X display to click on";
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        GTEST_SKIP() << "the display cannot take synthetic clicks";
    }
    // The pointer starts off every button, in the screen's corner.
    XTestFakeMotionEvent(display, DefaultScreen(display), 2, 2, 0);
    XSync(display, False);

    Game game(window_test::TempDir("one_click"));
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitFor(R"("ev":"scene","name":"Start")", 60s)) << "the menu never opened";
    const Click clicks[] = {
        {"Play", 640, 622, R"("entity":"WorldsTab","value":true)"},
        {"Beach", 205, 370, R"("entity":"BeachTab","value":true)"},
        {"Level 1", 260, 320, R"("ev":"scene","name":"Level-1")"},
    };
    for (const Click& c : clicks) {
        // A player looks at the page a moment before clicking.
        std::this_thread::sleep_for(1500ms);
        ClickAt(display, c.x, c.y);
        EXPECT_TRUE(game.WaitFor(c.then, 30s)) << "one click on " << c.what << " at (" << c.x << ", " << c.y
                                               << ") did nothing";
        if (::testing::Test::HasFailure()) break;
    }
    XCloseDisplay(display);
}

}  // namespace
