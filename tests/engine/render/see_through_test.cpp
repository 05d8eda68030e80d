// Scenery between the camera and the hero is drawn see-through while it is
// in the way and comes back after; nothing else fades.
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "engine/render/see_through.h"
#include "engine/scene/runtime.h"

namespace {

using engine::Entity;

// The scene name is ignored and every name exists, so LoadScene runs whatever is in build. Set
// build before loading: calling an empty std::function throws std::bad_function_call.
class CodeScene : public engine::SceneSource {
public:
    std::function<void(engine::Scene&)> build;
    void Build(engine::Scene& scene, const std::string&) override { build(scene); }
    bool Exists(const std::string&) const override { return true; }
};

TEST(SegmentHitsBox, SegmentsThroughBesideAndShortOfABox) {
    // The box runs from -1 to 1 on each axis and its faces count as part of it: the segment at x =
    // 1 is a hit. Axis-parallel cases have no movement on some axes, so there the start alone
    // decides, as with y = 2 above the top at 1.
    const glm::vec3 lo(-1, -1, -1), hi(1, 1, 1);
    struct Case {
        glm::vec3 a, b;
        bool hits;
    } cases[] = {
        {{-5, 0, 0}, {5, 0, 0}, true},     // straight through
        {{-5, 2, 0}, {5, 2, 0}, false},    // passes above
        {{-5, 0, 0}, {-2, 0, 0}, false},   // ends before it
        {{0, 0, 0}, {0, 9, 0}, true},      // starts inside
        {{-5, -5, 0}, {5, 5, 0}, true},    // a diagonal through the middle
        {{-5, 0, 3}, {5, 0, 3}, false},    // parallel, beside it
        {{1, 5, 0}, {1, -5, 0}, true},     // grazes a face
    };
    for (const Case& c : cases) EXPECT_EQ(engine::SegmentHitsBox(c.a, c.b, lo, hi), c.hits);
}

// A camera behind and above the hero; a crate between them, a crate beside
// the path, the ground under the hero.
class SeeThroughTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.Provide<engine::RenderList>(&list);
        runtime.AddSystem(&list);
        list.SetDrawn(true);
        runtime.SetSceneSource(&source);
        // The lambda runs inside LoadScene, so the entity pointers below stay null until then.
        source.build = [this](engine::Scene& s) {
            Entity& cam = s.CreateEntity(engine::Camera::kMainCameraName);
            cam.Add<engine::Camera>();
            cam.SetPosition({0, 6, -12});
            hero = &s.CreateEntity("Hero");
            // No test sets the camera's tag to this one, so the fading test relies on the camera's
            // default matching it.
            hero->SetTag("Player");
            hero->SetPosition({0, 1, 0});
            // The mesh sits on a child, so the hero entity has no renderer of its own and its
            // opacity must be read through the child.
            Entity& body = s.CreateEntity("Body", hero);
            body.Add<engine::MeshRenderer>().mesh = "capsule";
            crate = &s.CreateEntity("Crate");
            crate->Add<engine::MeshRenderer>();
            // Exactly halfway between the camera at (0, 6, -12) and the hero at (0, 1, 0).
            crate->SetPosition({0, 3.5f, -6});
            crate->SetLocalScale({2, 2, 2});
            aside = &s.CreateEntity("Aside");
            // An authored alpha other than 1 tells "left as authored" apart from "reset to
            // opaque".
            aside->Add<engine::MeshRenderer>().color.w = 0.5f;
            aside->SetPosition({6, 1, -3});
            // A thin rail that hides the hero's legs but neither his middle
            // nor his top.
            rail = &s.CreateEntity("Rail");
            rail->Add<engine::MeshRenderer>();
            // At z = -3 the line to the hero's middle passes at y = 2.25, above the rail, while a
            // line to y = 0 passes at 1.5, along its lower edge.
            rail->SetPosition({0, 1.75f, -3});
            rail->SetLocalScale({2, 0.5f, 0.2f});
            ground = &s.CreateEntity("Ground");
            ground->Add<engine::MeshRenderer>();
            ground->SetPosition({0, -0.5f, 0});
            ground->SetLocalScale({20, 1, 40});
        };
        runtime.LoadScene("Test");
    }
    // Shut down here, while the list and the source still exist; both are destroyed before the
    // runtime.
    void TearDown() override { runtime.Shutdown(); }
    float Opacity(const Entity* e) {
        for (size_t i = 0; i < list.Size(); ++i)
            if (&list.Entries()[i].renderer->GetEntity() == e) return list.DrawOpacity(i);
        // ADD_FAILURE does not stop the test, so a value must still be returned. The -1 alone
        // would pass a check such as "less than 1".
        ADD_FAILURE() << "not in the list";
        return -1.0f;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.0f / 60.0f);
    }

    // Declared before the list, whose initialiser takes it by reference.
    engine::Runtime runtime;
    engine::RenderList list{runtime};
    CodeScene source;
    Entity* hero = nullptr;
    Entity* crate = nullptr;
    Entity* aside = nullptr;
    Entity* rail = nullptr;
    Entity* ground = nullptr;
};

TEST_F(SeeThroughTest, ACrateInTheWayFadesAndComesBack) {
    Frames(1);
    const float first = Opacity(crate);
    EXPECT_LT(first, 1.0f) << "fading starts at once";
    EXPECT_GT(first, engine::see_through::kOpacity) << "but not in one frame";
    // About half a second in all, enough for the fade to reach its floor.
    Frames(30);
    EXPECT_NEAR(Opacity(crate), engine::see_through::kOpacity, 1e-4f);
    EXPECT_FLOAT_EQ(Opacity(aside), 0.5f) << "out of the way: drawn as authored";
    EXPECT_NEAR(Opacity(rail), engine::see_through::kOpacity, 1e-4f) << "hiding only his legs is in the way too";
    EXPECT_FLOAT_EQ(Opacity(ground), 1.0f) << "the ground under the hero is not in the way";
    EXPECT_FLOAT_EQ(Opacity(hero->Children()[0]), 1.0f) << "the hero never fades";
    // The fade is kept in the list's draw opacity and must not be written into the component.
    EXPECT_FLOAT_EQ(crate->Get<engine::MeshRenderer>()->color.w, 1.0f) << "the game's colour is untouched";

    crate->SetPosition({8, 3.5f, -6});  // moved out of the way
    Frames(2);
    const float back = Opacity(crate);
    EXPECT_GT(back, engine::see_through::kOpacity);
    EXPECT_LT(back, 1.0f) << "comes back gently";
    Frames(40);
    EXPECT_FLOAT_EQ(Opacity(crate), 1.0f);
}

TEST_F(SeeThroughTest, NoFadingWithoutAFocus) {
    // MainCamera gives a const pointer, but the camera was created non-const, so casting that away
    // to edit it is well defined.
    for (auto* cam : {list.MainCamera()}) const_cast<engine::Camera*>(cam)->seeThroughTag = "";
    Frames(30);
    EXPECT_FLOAT_EQ(Opacity(crate), 1.0f);
    const_cast<engine::Camera*>(list.MainCamera())->seeThroughTag = "Nobody";
    // As many frames as complete a fade in the test above, so a slow start cannot pass for no
    // fading.
    Frames(30);
    EXPECT_FLOAT_EQ(Opacity(crate), 1.0f);
}

}  // namespace
