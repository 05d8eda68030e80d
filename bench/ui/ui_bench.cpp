// The UI's cost in a level-sized scene: 3,000 world entities and a HUD of
// panels with 60 widgets (12 buttons, 2 joysticks). Measures the input stage
// with a finger dragging a stick and a tap on a button every frame, the idle
// input stage, the renderer's widget list, and the advert service's idle
// frame; reports heap allocations per frame once warm.
#include <benchmark/benchmark.h>

#include "../alloc_counter.h"
#include "engine/ads/ads.h"
#include "engine/input/input.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui.h"

namespace {

// Has no behaviour: the 3,000 rocks carry it so that the UI is timed in a scene where nearly all
// entities have no widget.
class Prop : public engine::Component {};
class Sink : public engine::Component {
public:
    int hits = 0;
    static constexpr std::string_view kTypeName = "Sink";
    // Exposes Hit by name; with kTypeName it forms the string "Sink.Hit" that the HUD's buttons
    // use as their operation, so renaming either one breaks that link.
    static void Describe(engine::Schema<Sink>& s) { s.Op("Hit", &Sink::Hit); }
    void Hit() { ++hits; }
};

// Member order matters: ui is built from rt and input, so both are declared before it and
// destroyed after it.
struct Hud {
    engine::InputState input;
    engine::Runtime rt;
    engine::Ui ui{rt, input};
    engine::Joystick* stick = nullptr;
    glm::vec2 buttonCentre{0.0f};

    Hud() {
        rt.Provide(&input);
        rt.Provide(&ui);
        rt.AddSystem(&ui);
        engine::RegisterUiComponents(rt.Registry());
        rt.Registry().Register<Sink>();
        engine::Scene& s = rt.GetScene();
        s.BeginBuild("Level-1");
        for (int i = 0; i < 3000; ++i) s.CreateEntity("Rock").Add<Prop>();
        engine::Entity& controller = s.CreateEntity("GameController");
        controller.Add<Sink>();
        const engine::Anchor anchors[] = {engine::Anchor::TopLeft, engine::Anchor::Top,   engine::Anchor::TopRight,
                                          engine::Anchor::Left,    engine::Anchor::Right, engine::Anchor::BottomLeft};
        for (int p = 0; p < 6; ++p) {
            engine::Entity& panel = s.CreateEntity("Panel");
            auto& pr = panel.Add<engine::RectTransform>();
            pr.anchor = anchors[p];
            pr.size = {300, 200};
            panel.Add<engine::Image>();
            // Nine widgets in three columns, 100 by 60 apart and 90 by 50 in size, so neighbours
            // leave a gap of 10: w = 5 is column 2, row 1 and gets the offset {200, 60}.
            for (int w = 0; w < 9; ++w) {
                engine::Entity& e = s.CreateEntity("Widget", &panel);
                auto& r = e.Add<engine::RectTransform>();
                r.anchor = engine::Anchor::TopLeft;
                r.offset = {static_cast<float>(w % 3) * 100.0f, static_cast<float>(w / 3) * 60.0f};
                r.size = {90, 50};
                // Picks w = 0, 4 and 8, the grid's diagonal, as buttons; the other six become
                // labels.
                if (w % 4 == 0) {
                    auto& b = e.Add<engine::Button>();
                    b.target = &controller;
                    b.operation = "Sink.Hit";
                } else {
                    e.Add<engine::Label>();
                }
            }
        }
        engine::Entity& st = s.CreateEntity("Joystick");
        st.Add<engine::RectTransform>().anchor = engine::Anchor::BottomLeft;
        stick = &st.Add<engine::Joystick>();
        engine::Entity& fx = s.CreateEntity("FixedJoystick");
        fx.Add<engine::RectTransform>().anchor = engine::Anchor::BottomRight;
        fx.Add<engine::Joystick>().kind = engine::JoystickKind::Fixed;
        s.FinishBuild();
        // Asked for only once the build is finished. The lookup must find a widget, as its result
        // is dereferenced; keeping the point spares the timed frames a search by name.
        buttonCentre = ui.RectOf(*s.FindByUniqueName("Widget")).Center();
    }
    // The runtime was handed pointers to ui and input, so it shuts down here, before either member
    // is destroyed.
    ~Hud() { rt.Shutdown(); }
};

// Call straight after the timed loop, as whatever allocates after the snapshot in before is
// counted. Zero frames divide by 1. The total is read before counters gains its entry, because an
// assignment evaluates its right side first.
void AllocsPerFrame(benchmark::State& state, long long before, long long frames) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames ? frames : 1);
}

// A finger drags the steering stick while another taps a button, every frame.
void BM_UiInputBusy(benchmark::State& state) {
    Hud h;
    // Pressed once and not released, so pointer 1 stays down through the warm-up and the timed
    // frames; the Input call takes in the press before the first move.
    h.input.PointerDown(1, {200, 600});
    h.ui.Input();
    float x = 0.0f;
    auto frame = [&] {
        // x climbs by 1 to 81 and then drops to 0, an 82-frame cycle, so the finger moves in every
        // frame, between 200 and 281.
        x = x > 80.0f ? 0.0f : x + 1.0f;
        h.input.PointerMove(1, {200 + x, 600});
        h.input.PointerDown(2, h.buttonCentre);
        h.input.PointerUp(2, h.buttonCentre);
        h.ui.Input();
        h.ui.Buttons();
    };
    for (int i = 0; i < 10; ++i) frame();
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    AllocsPerFrame(state, before, frames);
    benchmark::DoNotOptimize(h.stick->Horizontal());
}
BENCHMARK(BM_UiInputBusy)->Unit(benchmark::kMicrosecond);

void BM_UiInputIdle(benchmark::State& state) {
    Hud h;
    for (int i = 0; i < 10; ++i) h.ui.Input();
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        h.ui.Input();
        h.ui.Buttons();
        ++frames;
    }
    AllocsPerFrame(state, before, frames);
}
BENCHMARK(BM_UiInputIdle)->Unit(benchmark::kMicrosecond);

// The renderer's list of visible widgets with their rectangles.
void BM_CollectWidgets(benchmark::State& state) {
    Hud h;
    std::vector<engine::UiWidget> widgets;
    // The first call grows the vector before the snapshot, and the loop hands the same vector back
    // in.
    h.ui.CollectWidgets(widgets);
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        h.ui.CollectWidgets(widgets);
        benchmark::DoNotOptimize(widgets.data());
        ++frames;
    }
    AllocsPerFrame(state, before, frames);
    state.counters["widgets"] = static_cast<double>(widgets.size());
}
BENCHMARK(BM_CollectWidgets)->Unit(benchmark::kMicrosecond);

// The advert service's input stage: idle, and with one rewarded video shown,
// closed and its two notices delivered to three handlers.
class AdListener : public engine::Component {
public:
    int heard = 0;
};

// Argument 0 times the input stage alone; argument 1 puts a load, show and close before it in each
// frame. No frame runs before the snapshot, so the first one's allocations are in the average.
void BM_AdsFrame(benchmark::State& state) {
    engine::Runtime rt;
    engine::ScriptedAdNetwork ads(rt);
    rt.Provide<engine::AdService>(&ads);
    rt.AddSystem(&ads);
    engine::Scene& s = rt.GetScene();
    auto& l = s.CreateEntity("GameController").Add<AdListener>();
    auto& v = ads.Rewarded();
    v.OnFailedToLoad(l, [&l](engine::RewardedVideo&, const engine::AdFailedToLoad&) { ++l.heard; });
    v.OnRewarded(l, [&l](engine::RewardedVideo&, const engine::AdReward&) { ++l.heard; });
    v.OnClosed(l, [&l](engine::RewardedVideo&) { ++l.heard; });
    ads.SetRewarded(engine::ScriptedAdNetwork::RewardedMode::Ready);
    const bool withAdvert = state.range(0) != 0;
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        if (withAdvert) {
            v.Load(ads.BuildRequest(), "unit");
            v.Show();
            ads.Close();
        }
        ads.Input();
        ++frames;
    }
    AllocsPerFrame(state, before, frames);
    benchmark::DoNotOptimize(l.heard);
    // Explicit because ads, declared after rt, is destroyed first, and rt was given a pointer to
    // it.
    rt.Shutdown();
}
BENCHMARK(BM_AdsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
