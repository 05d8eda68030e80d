// MeshTint paints the renderers of its own tree when its entity is created,
// and only those.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "engine/scene/runtime.h"

namespace {

// Each round builds a small tree with a tint at its top, loads it through a real runtime and
// compares renderer colours exactly. The scene source passes the build on to a lambda, which
// leaves pointers to the renderers in a Tree for the checks after loading. One round loads the top
// entity active, the other inactive and then shows it.
class OneScene : public engine::SceneSource {
public:
    std::function<void(engine::Scene&)> build;
    void Build(engine::Scene& scene, const std::string&) override { build(scene); }
    bool Exists(const std::string&) const override { return true; }
};

// Must equal the colour a new MeshRenderer starts with, since Build sets none and the checks
// compare exactly.
const glm::vec4 kGrey{0.85f, 0.85f, 0.85f, 1.0f};
const glm::vec4 kTint{0.6f, 0.9f, 0.5f, 1.0f};

struct Tree {
    engine::Entity* puff = nullptr;
    engine::MeshRenderer *own = nullptr, *second = nullptr, *ball = nullptr, *deep = nullptr, *hiddenBall = nullptr,
                         *outside = nullptr;
};

// Puff (tint, a renderer of its own and a second one)
//   Ball (renderer) / Inner (renderer)
//   HiddenBall (inactive, renderer)
// Beside (renderer, not under the tint)
Tree Build(engine::Scene& s, bool puffActive) {
    Tree t;
    t.puff = &s.CreateEntity("Puff");
    t.puff->SetActive(puffActive);
    t.own = &t.puff->Add<engine::MeshRenderer>();
    t.second = &t.puff->Add<engine::MeshRenderer>();
    // Added before the children exist, so a tint that painted on Add would miss Ball, Inner and
    // HiddenBall.
    t.puff->Add<engine::MeshTint>().tint = kTint;
    engine::Entity& ball = s.CreateEntity("Ball", t.puff);
    t.ball = &ball.Add<engine::MeshRenderer>();
    t.deep = &s.CreateEntity("Inner", &ball).Add<engine::MeshRenderer>();
    engine::Entity& hidden = s.CreateEntity("HiddenBall", t.puff);
    hidden.SetActive(false);
    t.hiddenBall = &hidden.Add<engine::MeshRenderer>();
    t.outside = &s.CreateEntity("Beside").Add<engine::MeshRenderer>();
    return t;
}

TEST(MeshTint, PaintsEveryRendererOfItsTreeWhenCreated) {
    for (bool puffActive : {true, false}) {
        SCOPED_TRACE(puffActive ? "shown at the start" : "authored hidden, shown later");
        engine::Runtime runtime;
        OneScene source;
        Tree t;
        // Runs inside LoadScene, so the pointers in t are null until then.
        source.build = [&](engine::Scene& s) { t = Build(s, puffActive); };
        runtime.SetSceneSource(&source);
        runtime.LoadScene("Test");
        if (!puffActive) {
            EXPECT_EQ(t.ball->color, kGrey) << "not created yet";
            t.puff->SetActive(true);
        }
        // HiddenBall is still inactive here and must be painted all the same.
        for (auto* r : {t.own, t.second, t.ball, t.deep, t.hiddenBall}) EXPECT_EQ(r->color, kTint);
        EXPECT_EQ(t.outside->color, kGrey);
        runtime.Shutdown();
    }
}

}  // namespace
