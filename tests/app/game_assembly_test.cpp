// What the frame order of the game's systems is for: each stage sees what
// the one before it left in the same frame. A headless run through the
// program's entry point, on a scene built in code.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/app.h"
#include "engine/ads/ads.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui.h"

namespace fs = std::filesystem;

namespace {

// What the frame order of a headless run's systems is for, seen in one
// scene at 50 frames per second (one physics step a frame).
struct OrderSeen {
    struct Frame {
        int64_t frame;
        float heroX;         // after the frame's step
        float fallerBefore;  // the faller's height before the frame's step
        float fallerAfter;   // ... and after it
        float drawnFrom;     // the render list's pose at the start of the step's blend
        float drawnTo;       // ... and at its end
    };
    std::vector<Frame> frames;
    int64_t advertClosedIn = -1;
};

// On the hero: steers it by the stick in the steps, shows the rewarded video,
// and records what the frame's systems left for the updates.
class OrderProbe : public engine::Component {
public:
    engine::ComponentRef<engine::Joystick> stick;
    engine::EntityRef faller;
    static constexpr std::string_view kTypeName = "OrderProbe";
    static void Describe(engine::Schema<OrderProbe>& s) { s.Op("ShowVideo", &OrderProbe::ShowVideo); }
    void OnCreate() override {
        Service<engine::AdService>().Rewarded().OnClosed(
            *this, [this](engine::RewardedVideo&) { Service<OrderSeen>().advertClosedIn = Clock().Frame(); });
    }
    void FixedUpdate() override {
        GetEntity().Get<engine::RigidBody>()->SetVelocity(glm::vec3(stick->Horizontal() * 5.0f, 0, 0));
        fallerBefore_ = faller.Get()->Position().y;
    }
    void LateUpdate() override {
        engine::RenderList& list = Service<engine::RenderList>();
        const engine::Entity& f = *faller.Get();
        for (size_t i = 0; i < list.Size(); ++i) {
            if (&list.Entries()[i].renderer->GetEntity() != &f) continue;
            Service<OrderSeen>().frames.push_back({Clock().Frame(), GetEntity().Position().x, fallerBefore_,
                                                   f.Position().y, list.DrawPose(i, 0.0f).position.y,
                                                   list.DrawPose(i, 1.0f).position.y});
        }
    }
    void ShowVideo() {
        auto& ads = Service<engine::AdService>();
        ads.Rewarded().Load(ads.BuildRequest(), ads.Identifiers().rewardedAdUnitId);
        if (ads.Rewarded().IsLoaded()) ads.Rewarded().Show();
    }

private:
    float fallerBefore_ = 0.0f;
};

class OrderScene : public engine::SceneSource {
public:
    void Build(engine::Scene& scene, const std::string&) override {
        engine::Entity& hero = scene.CreateEntity("Hero");
        hero.Add<engine::RigidBody>().useGravity = false;
        hero.Add<engine::SphereCollider>();
        OrderProbe& probe = hero.Add<OrderProbe>();
        engine::Entity& stick = scene.CreateEntity("Joystick");
        stick.Add<engine::RectTransform>().anchor = engine::Anchor::BottomLeft;
        probe.stick = &stick.Add<engine::Joystick>();
        engine::Entity& faller = scene.CreateEntity("Faller");
        faller.SetPosition({10, 50, 0});
        faller.Add<engine::RigidBody>();
        faller.Add<engine::SphereCollider>();
        faller.Add<engine::MeshRenderer>().mesh = "sphere";
        probe.faller = faller.Ref();
    }
    bool Exists(const std::string& name) const override { return name == "Order"; }
};

// The input sources come first, so a script line is felt in its own frame:
// a stick it sets steers the hero in that frame's step (the UI's input stage
// reads the stick after the script wrote it), and an advert it closes is
// reported closed in that frame (the advert network delivers after it). The
// render list steps after the physics world, so the picture blends each
// body across the step just taken rather than one behind.
TEST(GameAssembly, HeadlessFrameOrderLetsEachStageSeeTheOneBefore) {
    OrderScene scene;
    OrderSeen seen;
    app::HeadlessHooks hooks;
    hooks.sceneSource = &scene;
    hooks.registerComponents = [](engine::ComponentRegistry& reg) { reg.Register<OrderProbe>(); };
    hooks.prepare = [&seen](engine::Runtime& rt) {
        rt.Provide<OrderSeen>(&seen);
        rt.Find<engine::RenderList>()->SetDrawn(true);  // as a window draws it
    };
    // At 50 frames per second frame n runs at t = n / 50.
    const fs::path script = fs::temp_directory_path() / ("shardhop_order_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(script) << "0 ads rewarded ready\n"
                             "0.1 stick 1 0\n"                       // frame 5
                             "0.2 call Hero OrderProbe.ShowVideo\n"  // frame 10
                             "0.3 ads close\n"                       // frame 15
                             "0.4 quit\n";
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    const int code =
        app::Main({"--headless", "--scene", "Order", "--fps", "50", "--script", script.string()}, out, err, hooks);
    fs::remove(script);
    std::string said;
    std::rewind(err);
    for (int ch; (ch = std::fgetc(err)) != EOF;) said += static_cast<char>(ch);
    std::fclose(out);
    std::fclose(err);
    ASSERT_EQ(code, 0) << said;

    ASSERT_GE(seen.frames.size(), 10u);
    for (const OrderSeen::Frame& f : seen.frames) {
        SCOPED_TRACE("frame " + std::to_string(f.frame));
        if (f.frame < 5)
            EXPECT_EQ(f.heroX, 0.0f);
        else
            EXPECT_GT(f.heroX, 0.0f) << "the stick's line did not steer its own frame's step";
        if (f.frame < 2) continue;  // the first frame drawn blends nothing
        ASSERT_LT(f.fallerAfter, f.fallerBefore) << "the faller falls";
        EXPECT_NEAR(f.drawnFrom, f.fallerBefore, 1e-4f) << "the picture does not blend across this frame's step";
        EXPECT_NEAR(f.drawnTo, f.fallerAfter, 1e-4f);
    }
    EXPECT_EQ(seen.frames.front().frame, 1);
    EXPECT_EQ(seen.advertClosedIn, 15);
}

}  // namespace
