// How the battle camera frames the fight, measured with the real camera: each
// battle is played by the battle autopilot, and every frame of the fight the
// hero's model and the enemies' bodies are projected through the main
// camera's view at three screen shapes (16:9, 4:3, and a phone's 915x412),
// over the fight's first 150 s (all of it when it is shorter).
// The hero stands 12% of the screen's height or more and is wholly on
// screen, and the boss (or every minion of the wave) is on screen with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include <unistd.h>

#include "app/app.h"
#include "app/runner.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/pose.h"
#include "engine/render/see_through.h"
#include "engine/render/view.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/battle/game_controller_battle.h"

namespace {

struct Shape {
    const char* name;
    float aspect;
};
constexpr Shape kShapes[] = {{"16:9", 1280.0f / 720.0f}, {"4:3", 4.0f / 3.0f}, {"915x412", 915.0f / 412.0f}};

struct Box {
    glm::vec3 lo{std::numeric_limits<float>::max()};
    glm::vec3 hi{std::numeric_limits<float>::lowest()};
    bool Empty() const { return lo.x > hi.x; }
};

// The world box around every mesh shown under `root`.
void AddMeshes(const engine::Entity& root, Box& box) {
    if (!root.ActiveInHierarchy()) return;
    if (const auto* r = root.Get<engine::MeshRenderer>()) {
        glm::vec3 lo, hi;
        engine::MeshWorldBox(*r, engine::Pose::Of(root), lo, hi);
        box.lo = glm::min(box.lo, lo);
        box.hi = glm::max(box.hi, hi);
    }
    for (const engine::Entity* c : root.Children()) AddMeshes(*c, box);
}

// The box's extent on screen in normalised device coordinates.
struct Extent {
    glm::vec2 lo{2.0f}, hi{-2.0f};
    bool behind = false;
};
Extent Project(const engine::ViewSetup& v, const Box& b) {
    Extent e;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p((i & 1) ? b.hi.x : b.lo.x, (i & 2) ? b.hi.y : b.lo.y, (i & 4) ? b.hi.z : b.lo.z);
        const glm::vec4 c = v.ViewProjection() * glm::vec4(p, 1.0f);
        if (c.w <= 0.0f) {
            e.behind = true;
            continue;
        }
        const glm::vec2 ndc = glm::vec2(c) / c.w;
        e.lo = glm::min(e.lo, ndc);
        e.hi = glm::max(e.hi, ndc);
    }
    return e;
}
bool WhollyOnScreen(const Extent& e) {
    return !e.behind && e.lo.x >= -1.0f && e.lo.y >= -1.0f && e.hi.x <= 1.0f && e.hi.y <= 1.0f;
}
bool CentreOnScreen(const Extent& e) {
    const glm::vec2 c = (e.lo + e.hi) * 0.5f;
    return !e.behind && std::abs(c.x) <= 1.0f && std::abs(c.y) <= 1.0f;
}

// What the fight looked like, over its frames.
struct Framing {
    int frames = 0;
    float minShare = 1.0f, sumShare = 0.0f;
    int heroOff[3] = {0, 0, 0};
    int enemyOff[3] = {0, 0, 0};
};

class FramingProbe : public engine::EngineSystem {
public:
    Framing seen;
    engine::Runtime* runtime = nullptr;

    void EndOfFrame() override {
        engine::Scene& scene = runtime->GetScene();
        const engine::Entity* camera = scene.FindByUniqueName(engine::Camera::kMainCameraName);
        const engine::Entity* hero = scene.FindByUniqueName("Player");
        const engine::Entity* gcEntity = scene.FindByUniqueName("GameController");
        if (!camera || !hero || !gcEntity || !hero->ActiveInHierarchy()) return;
        const auto* gc = gcEntity->Get<game::GameControllerBattle>();
        if (!gc || gc->isGameOver) return;
        const auto* cam = camera->Get<engine::Camera>();
        // The hero's model: its effects (the shield, puffs) are not the hero.
        Box heroBox;
        for (const char* model : {"Red", "Bat", "Druid", "Knight", "Werewolf", "Wizard"})
            for (const engine::Entity* c : hero->Children())
                if (c->Name() == model) AddMeshes(*c, heroBox);
        std::vector<Box> enemies;
        scene.ForEachEntity([&](engine::Entity& e) {
            if (e.Name() != "Body" || !e.ActiveInHierarchy() || !e.Parent()) return;
            const std::string& owner = e.Parent()->Name();
            if (owner != "Boss" && owner != "Minion") return;
            Box b;
            AddMeshes(e, b);
            if (!b.Empty()) enemies.push_back(b);
        });
        if (heroBox.Empty()) return;
        ++seen.frames;
        for (int s = 0; s < 3; ++s) {
            const engine::ViewSetup v = engine::ViewSetup::From(engine::Pose::Of(*camera), cam->fieldOfView,
                                                                cam->nearClip, cam->farClip, kShapes[s].aspect);
            const Extent h = Project(v, heroBox);
            if (s == 0) {
                // The hero's standing height: feet to head through the middle
                // of its model (the box's corners would add its depth).
                const glm::vec3 mid = (heroBox.lo + heroBox.hi) * 0.5f;
                Box column;
                column.lo = glm::vec3(mid.x, heroBox.lo.y, mid.z);
                column.hi = glm::vec3(mid.x, heroBox.hi.y, mid.z);
                const Extent stand = Project(v, column);
                const float share = (stand.hi.y - stand.lo.y) * 0.5f;
                seen.minShare = std::min(seen.minShare, share);
                seen.sumShare += share;
            }
            seen.heroOff[s] += !WhollyOnScreen(h);
            bool allIn = true;
            for (const Box& b : enemies) allIn = allIn && CentreOnScreen(Project(v, b));
            seen.enemyOff[s] += !allIn;
        }
    }
};

Framing Fight(int battle) {
    const std::string name = "Battle-" + std::to_string(battle);
    const std::string stem = ::testing::TempDir() + "framing_" + std::to_string(getpid()) + "_" + name;
    {
        std::ofstream script(stem + ".script");
        // The first 150 s of each fight: every attack, wall and wave comes in them.
        script << "0 ads interstitial ready\n150 quit\n";
    }
    FramingProbe probe;
    app::HeadlessHooks hooks;
    hooks.prepare = [&probe](engine::Runtime& r) {
        probe.runtime = &r;
        r.AddSystem(&probe);
    };
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int code = app::Main({"--headless", "--scene", name, "--autopilot", "--script", stem + ".script"}, out,
                               err, hooks);
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(code, 0) << name;
    return probe.seen;
}

TEST(BattleFraming, TheHeroStandsTallWithItsEnemiesInView) {
    for (int battle = 1; battle <= 6; ++battle) {
        SCOPED_TRACE("Battle-" + std::to_string(battle));
        const Framing f = Fight(battle);
        ASSERT_GT(f.frames, 600) << "the fight lasted";
        std::printf("Battle-%d: %d frames, hero %.1f%% of the height at least, %.1f%% on average;"
                    " hero off screen (16:9 4:3 915x412) %d %d %d; an enemy off screen %d %d %d\n",
                    battle, f.frames, 100.0f * f.minShare, 100.0f * f.sumShare / f.frames, f.heroOff[0],
                    f.heroOff[1], f.heroOff[2], f.enemyOff[0], f.enemyOff[1], f.enemyOff[2]);
        EXPECT_GE(f.minShare, 0.12f);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(kShapes[s].name);
            EXPECT_EQ(f.heroOff[s], 0);
            EXPECT_EQ(f.enemyOff[s], 0);
        }
    }
}

}  // namespace
