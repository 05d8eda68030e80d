// The shared revive window, driven on its own by a small controller: when the
// button works, what a press does, how a window ends, at 60 and 30 fps.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/core/revive_offer.h"

namespace {

// Holds the fields a controller gives the offer and notes its hooks by frame.
class Offerer : public engine::Component {
public:
    engine::EntityRef popup, reload;
    engine::ComponentRef<engine::Image> timer;
    bool pressed = false;
    bool canPress = true;
    std::vector<std::string> log;
    // The offer works on these very fields, not on copies: Fixture sets popup, reload and timer
    // after this line has run, and the tests read pressed and canPress back from here. Declared
    // last, it is built after the fields it is bound to and destroyed before them. Both hooks
    // capture this, so the component must stay where it is.
    game::ReviveOffer offer{*this, {popup, timer, reload, pressed, canPress},
                            {[this] { Note("pressed"); }, [this] { Note("expired"); }}};

    // Stamps each hook with the clock's frame, so one string compare checks the order, the number
    // of calls and the exact timing.
    void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(Clock().Frame())); }
};

// One controller with a hidden popup and reload button, run at a fixed frame length. The
// constructor already plays frame 1, so a window opened straight afterwards counts from frame 1,
// not 0.
struct Fixture {
    engine::Runtime rt;
    Offerer* o = nullptr;
    engine::Entity* popup = nullptr;
    engine::Entity* reload = nullptr;
    float dt;
    explicit Fixture(int fps, bool withTimer = true) : dt(1.0f / float(fps)) {
        engine::Scene& s = rt.GetScene();
        engine::Entity& e = s.CreateEntity("Controller");
        o = &e.Add<Offerer>();
        popup = &s.CreateEntity("Popup");
        reload = &s.CreateEntity("Reload");
        popup->SetActive(false);
        reload->SetActive(false);
        o->popup = popup;
        o->reload = reload;
        // Left out, the timer reference stays unset; the fill must then still advance without an
        // image to draw it.
        if (withTimer) o->timer = &s.CreateEntity("Timer").Add<engine::Image>();
        rt.Frame(dt);  // frame 1: the window opens here
    }
    // Time counts from the runtime's start, frame 1 included: at 60 fps RunTo(1.0) stops in frame
    // 60. The small tolerance keeps a rounding error from adding a frame, and a time already
    // reached runs nothing.
    void RunTo(double seconds) {
        while (rt.Clock().Time() + 1e-9 < seconds) rt.Frame(dt);
    }
};

struct WindowCase {
    const char* title;
    int fps;
    bool withTimer;
    std::vector<double> presses;      // seconds after the start
    std::vector<std::string> log;     // hooks by frame
    bool reloadShownAtEnd;
    std::optional<double> fullBefore;  // the fill reaches 1 (and the button stops working) by then
};

// A window lasts 5 s from frame 1, so it ends in frame 5 * fps + 1: 301, 151 or 601. The fill
// grows by 0.004 a sixtieth of a second, 250 steps or about 4.17 s, hence full by 4.2 and a press
// at 4.3 too late. A press lands in frame seconds * fps: 4.1 * 30 = 123.
const WindowCase kWindows[] = {
    {"no press: the window runs out 5 s after it opened", 60, true, {}, {"expired@301"}, false, 4.2},
    {"a press takes the offer once; the window then shows the reload button",
     60, true, {1.0, 1.5}, {"pressed@60"}, true, std::nullopt},
    {"a press after the fill is full does nothing", 60, true, {4.3}, {"expired@301"}, false, 4.2},
    {"at 30 fps the fill is full as soon as at 60 fps, so a late press does nothing",
     30, true, {4.3}, {"expired@151"}, false, 4.2},
    {"at 120 fps too", 120, true, {4.3}, {"expired@601"}, false, 4.2},
    {"at 30 fps a press before the fill is full is taken", 30, true, {4.1}, {"pressed@123"}, true, std::nullopt},
    {"without a countdown image the window still counts down", 60, false, {4.3}, {"expired@301"}, false, 4.2},
};

TEST(ReviveOffer, WindowTable) {
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.title);
        Fixture f(c.fps, c.withTimer);
        // The routine runs up to its first wait inside this call, which is why the checks below
        // hold with no frame played in between.
        f.o->StartRoutine(f.o->offer.Open());
        EXPECT_TRUE(f.popup->ActiveSelf());
        EXPECT_FALSE(f.reload->ActiveSelf());
        EXPECT_TRUE(f.o->canPress);
        EXPECT_FALSE(f.o->pressed);
        EXPECT_FLOAT_EQ(f.o->offer.FillAmount(), 0.004f) << "the first fill step runs at once";
        for (double at : c.presses) {
            f.RunTo(at);
            f.o->offer.Press();
        }
        // Rows with a press at 4.3 are already past this time, so RunTo does nothing and the
        // checks also show that the late press changed neither value.
        if (c.fullBefore) {
            f.RunTo(*c.fullBefore);
            EXPECT_FLOAT_EQ(f.o->offer.FillAmount(), 1.0f);
            EXPECT_FALSE(f.o->canPress);
        }
        // Picks the rows whose press was taken; a late press has "expired" first. A taken press
        // fills the bar at once instead of letting it run on. Each row needs at least one log
        // entry for front() to be valid.
        if (!c.presses.empty() && c.log.front().starts_with("pressed")) {
            EXPECT_TRUE(f.o->pressed);
            EXPECT_FALSE(f.o->canPress);
            EXPECT_FLOAT_EQ(f.o->offer.FillAmount(), 1.0f);
        }
        // Past the end of the window at each rate, so a hook called twice or too late would show
        // in the log.
        f.RunTo(6.0);
        EXPECT_EQ(f.o->log, c.log);
        EXPECT_EQ(f.reload->ActiveSelf(), c.reloadShownAtEnd);
        EXPECT_TRUE(f.popup->ActiveSelf()) << "only a revive closes the popup";
    }
}

TEST(ReviveOffer, CloseHidesThePopupButTheWindowStillEnds) {
    Fixture f(60);
    f.o->StartRoutine(f.o->offer.Open());
    f.RunTo(1.0);
    f.o->offer.Press();
    // Closing resets the fill but leaves pressed set and the routine running, so the window's end
    // still finds the press and does not log "expired".
    f.o->offer.Close();
    EXPECT_FALSE(f.popup->ActiveSelf());
    EXPECT_FLOAT_EQ(f.o->offer.FillAmount(), 0.0f);
    f.RunTo(6.0);
    EXPECT_EQ(f.o->log, (std::vector<std::string>{"pressed@60"}));
    EXPECT_TRUE(f.reload->ActiveSelf()) << "the window was pressed";
}

TEST(ReviveOffer, OpenAfterAPauseAndASecondWindowReArmsTheFirstOnesEnd) {
    Fixture f(60);
    // The wait starts in frame 1 and takes 2.25 * 60 = 135 frames, so the popup opens in frame
    // 136, one frame after RunTo(2.25) stops.
    f.o->StartRoutine(f.o->offer.OpenAfter(2.25f));
    EXPECT_FALSE(f.popup->ActiveSelf());
    f.RunTo(2.25);
    EXPECT_FALSE(f.popup->ActiveSelf()) << "frame 135";
    f.RunTo(2.26);
    EXPECT_TRUE(f.popup->ActiveSelf()) << "opens 135 frames after frame 1";
    f.o->offer.Press();  // pressed in the first window...
    f.RunTo(3.0);
    // Both windows share the one pressed flag. Opening the second in frame 180 clears it, so the
    // first finds no press when it ends in frame 136 + 300 = 436.
    f.o->StartRoutine(f.o->offer.Open());  // ...but a second window opens before it ends
    EXPECT_FALSE(f.o->pressed);
    EXPECT_TRUE(f.o->canPress);
    f.RunTo(9.0);
    // The first window (opened in frame 136) ends unpressed, as does the second (frame 180).
    EXPECT_EQ(f.o->log, (std::vector<std::string>{"pressed@136", "expired@436", "expired@480"}));
}

TEST(ReviveOffer, TheButtonGreysOnceTheWindowRunsOutUnpressed) {
    struct Case {
        const char* what;
        std::optional<double> press;
        bool greyedAtTheEnd;
    } cases[] = {
        {"no press: greyed from the full fill until the reload", std::nullopt, true},
        {"a press: the revive is under way, nothing greys", 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(60);
        // The popup's revive button, as the scenes make it: a face, a
        // picture and words, bound to the controller's revive press.
        engine::Entity& button = f.rt.GetScene().CreateEntity("ReviveButton", f.popup);
        auto& face = button.Add<engine::Image>();
        face.SetPicture("button_green.png");
        button.Add<engine::Button>().operation = "Offerer.RevivePressButton";
        auto& icon = f.rt.GetScene().CreateEntity("Icon", &button).Add<engine::Image>();
        auto& words = f.rt.GetScene().CreateEntity("Words", &button).Add<engine::Label>();
        words.color = glm::vec4(1.0f);

        f.o->StartRoutine(f.o->offer.Open());
        if (c.press) {
            f.RunTo(*c.press);
            f.o->offer.Press();
        }
        // Frame 246, four steps short of the full fill: 246 * 0.004 = 0.984.
        f.RunTo(4.1);
        EXPECT_EQ(face.GetPicture().path, "button_green.png") << "the button works until the fill is full";
        f.RunTo(4.3);
        // A taken press fills the bar too, so greying must depend on the missing press and not on
        // the full fill alone.
        EXPECT_EQ(f.o->offer.ButtonLook().Greyed(), c.greyedAtTheEnd);
        EXPECT_EQ(face.GetPicture().path, c.greyedAtTheEnd ? "button_grey.png" : "button_green.png");
        EXPECT_EQ(words.color.w < 1.0f, c.greyedAtTheEnd);
        EXPECT_EQ(icon.color.w < 1.0f, c.greyedAtTheEnd);

        // The first window has not ended yet at 4.3 s; the look must come back within this call,
        // before another frame runs.
        f.o->StartRoutine(f.o->offer.Open());
        EXPECT_EQ(face.GetPicture().path, "button_green.png") << "a new window gives the button its look back";
        EXPECT_EQ(words.color, glm::vec4(1.0f));
        EXPECT_EQ(icon.color, glm::vec4(1.0f));
    }
}

TEST(ReviveOffer, DeactivatingTheOwnerEndsItsWindows) {
    Fixture f(60);
    f.o->StartRoutine(f.o->offer.Open());
    f.RunTo(1.0);
    // An inactive owner's routines stop. Had the window gone on, it would have logged
    // "expired@301" well before 6 s.
    f.o->GetEntity().SetActive(false);
    f.RunTo(6.0);
    EXPECT_TRUE(f.o->log.empty());
}

}  // namespace
