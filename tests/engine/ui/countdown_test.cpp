#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_fixture.h"

using namespace engine;
using uitest::UiFixture;

namespace {
// Fills `image` by `step` once a frame of `frame` seconds, as a revive offer
// does, and lists each text the countdown label shows, in order.
std::vector<std::string> CountWhileFilling(float frame, float step, float seconds, bool withImage = true) {
    UiFixture f;
    f.StartTrace();
    Entity& timer = f.S().CreateEntity("ReviveTimer");
    Image& image = timer.Add<Image>();
    image.SetFillAmount(0.0f);
    Entity& number = f.S().CreateEntity("ReviveSeconds", &timer);
    number.Add<Label>();
    Countdown& c = number.Add<Countdown>();
    if (withImage) c.fill = &image;
    c.seconds = seconds;
    for (float t = 0.0f; t < seconds + 1.0f; t += frame) {
        image.SetFillAmount(image.FillAmount() + step);
        f.rt.Frame(frame);
    }
    std::vector<std::string> shown;
    for (const auto& ev : f.Events("text")) shown.push_back(ev["value"]);
    return shown;
}
}  // namespace

TEST(Countdown, ShowsTheWholeSecondsLeftOfWhicheverEndsFirst) {
    struct Case {
        const char* what;
        float frame, step;
        bool withImage;
        std::vector<std::string> shown;
    } cases[] = {
        // 0.004 a frame at 60 fps fills in about 4.2 s: the fill ends it.
        {"fill first", 1.0f / 60.0f, 0.004f, true, {"5", "4", "3", "2", "1", "0"}},
        // At 30 fps the fill would take 8.3 s: the 5 s window ends it.
        {"window first", 1.0f / 30.0f, 0.004f, true, {"5", "4", "3", "2", "1", "0"}},
        // A fill of 0.5 a second runs out in 2 s; its first frame cannot know
        // the pace yet and shows the window.
        {"fast fill", 0.1f, 0.05f, true, {"5", "2", "1", "0"}},
        {"no picture", 0.1f, 0.05f, false, {"5", "4", "3", "2", "1", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CountWhileFilling(c.frame, c.step, 5.0f, c.withImage), c.shown);
    }
}

TEST(Countdown, EndsWhenTheFillIsFullAndStartsOverWhenItDropsBack) {
    UiFixture f;
    Entity& timer = f.S().CreateEntity("ReviveTimer");
    Image& image = timer.Add<Image>();
    image.SetFillAmount(0.0f);
    Entity& number = f.S().CreateEntity("ReviveSeconds", &timer);
    Label& label = number.Add<Label>();
    Countdown& c = number.Add<Countdown>();
    c.fill = &image;
    for (int i = 0; i < 120; ++i) {  // 2 s at a quarter a second: 2 s left
        image.SetFillAmount(image.FillAmount() + 0.25f / 60.0f);
        f.rt.Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(label.Text(), "2");
    EXPECT_NEAR(c.Left(), 2.0f, 0.05f);
    // A press fills it at once: the offer is over.
    image.SetFillAmount(1.0f);
    f.rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(label.Text(), "0") << "never blank while it shows";
    EXPECT_EQ(c.Left(), 0.0f);
    // Opened again: the fill starts from 0 and the full window counts again.
    image.SetFillAmount(0.0f);
    f.rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(label.Text(), "5");
    // Hidden and shown again later counts from the showing, not from before.
    timer.SetActive(false);
    for (int i = 0; i < 240; ++i) f.rt.Frame(1.0f / 60.0f);
    timer.SetActive(true);
    f.rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(label.Text(), "5");
}

// The words after the number agree with it: "1 second left", any other count
// "seconds left".
TEST(Countdown, CaptionAgreesWithTheNumber) {
    struct Case {
        float left;
        const char* number;
        const char* caption;
    } cases[] = {{0.0f, "0", "seconds left"}, {0.5f, "1", "second left"}, {1.0f, "1", "second left"},
                 {1.5f, "2", "seconds left"}, {5.0f, "5", "seconds left"}, {59.2f, "60", "seconds left"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        UiFixture f;
        Entity& words = f.S().CreateEntity("Caption");
        Label& caption = words.Add<Label>();
        Entity& number = f.S().CreateEntity("Seconds");
        Label& label = number.Add<Label>();
        Countdown& down = number.Add<Countdown>();
        down.seconds = c.left;
        down.caption = &caption;
        f.rt.Frame(0.0f);
        EXPECT_EQ(label.Text(), c.number);
        EXPECT_EQ(caption.Text(), c.caption);
    }
}
