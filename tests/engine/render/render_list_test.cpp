// Drawing between physics steps: pose blending and which entities the render
// list blends, holds or snaps.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "engine/scene/runtime.h"

namespace {

using engine::Entity;
using engine::InterpolatePose;
using engine::Pose;

TEST(InterpolatePose, BlendsPositionScaleAndRotationAndClampsAlpha) {
    Pose a{{0, 0, 0}, glm::angleAxis(0.0f, glm::vec3(0, 1, 0)), {1, 1, 1}};
    Pose b{{2, 4, -6}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), {3, 1, 1}};
    struct Case {
        float alpha, expectX, expectScaleX, expectDegrees;
    };
    for (Case c : {Case{0.0f, 0.0f, 1.0f, 0.0f}, Case{0.25f, 0.5f, 1.5f, 22.5f}, Case{0.5f, 1.0f, 2.0f, 45.0f},
                   Case{1.0f, 2.0f, 3.0f, 90.0f}, Case{-1.0f, 0.0f, 1.0f, 0.0f}, Case{7.0f, 2.0f, 3.0f, 90.0f}}) {
        Pose p = InterpolatePose(a, b, c.alpha);
        EXPECT_NEAR(p.position.x, c.expectX, 1e-5f) << c.alpha;
        EXPECT_NEAR(p.position.z, -3.0f * c.expectX, 1e-5f) << c.alpha;
        EXPECT_NEAR(p.scale.x, c.expectScaleX, 1e-5f) << c.alpha;
        EXPECT_NEAR(glm::degrees(glm::angle(p.rotation)), c.expectDegrees, 1e-2f) << c.alpha;
        EXPECT_NEAR(glm::length(p.rotation), 1.0f, 1e-5f);
    }
}

TEST(InterpolatePose, RotationTakesTheShorterArc) {
    // 350 degrees one way is 10 the other: halfway must be 5 degrees off, not 175.
    Pose a{{0, 0, 0}, glm::angleAxis(glm::radians(-5.0f), glm::vec3(0, 1, 0)), {1, 1, 1}};
    Pose b{{0, 0, 0}, -glm::angleAxis(glm::radians(5.0f), glm::vec3(0, 1, 0)), {1, 1, 1}};
    Pose mid = InterpolatePose(a, b, 0.5f);
    glm::vec3 f = mid.rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.z, 1.0f, 1e-4f);
}

TEST(PoseMatrix, AppliesScaleThenRotationThenTranslation) {
    Pose p{{1, 2, 3}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), {2, 1, 1}};
    glm::vec4 x = p.Matrix() * glm::vec4(1, 0, 0, 1);
    // (1,0,0) scaled to (2,0,0), yawed 90 degrees to (0,0,-2), moved by (1,2,3).
    EXPECT_NEAR(x.x, 1.0f, 1e-5f);
    EXPECT_NEAR(x.y, 2.0f, 1e-5f);
    EXPECT_NEAR(x.z, 1.0f, 1e-5f);
}

// Moves its entity by `perStep` in each physics step (as a body would) or by
// `perFrame` in each Update (as the hero's own code does).
class Mover : public engine::Component {
public:
    glm::vec3 perStep{0.0f};
    glm::vec3 perFrame{0.0f};
    static constexpr std::string_view kTypeName = "Mover";
    static void Describe(engine::Schema<Mover>&) {}
    void FixedUpdate() override { GetEntity().Translate(perStep); }
    void Update() override {
        if (perFrame != glm::vec3(0.0f)) GetEntity().Translate(perFrame);
    }
};

class CodeScene : public engine::SceneSource {
public:
    std::function<void(engine::Scene&)> build;
    void Build(engine::Scene& scene, const std::string& name) override { build(scene); }
    bool Exists(const std::string& name) const override { return true; }
};

class RenderListTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.Provide(&list);
        runtime.AddSystem(&list);
        list.SetDrawn(true);
        runtime.SetSceneSource(&source);
        source.build = [this](engine::Scene& s) {
            body = &s.CreateEntity("Body");
            body->Add<engine::MeshRenderer>();
            body->Add<Mover>().perStep = glm::vec3(1, 0, 0);
            walker = &s.CreateEntity("Walker");
            walker->Add<engine::MeshRenderer>();
            walker->Add<Mover>().perFrame = glm::vec3(0, 0, 1);
            still = &s.CreateEntity("Still");
            still->Add<engine::MeshRenderer>().mesh = "sphere";
        };
        runtime.LoadScene("Test");
    }
    void TearDown() override { runtime.Shutdown(); }

    const engine::RenderList::Entry& EntryOf(const Entity* e) {
        for (auto& entry : list.Entries())
            if (&entry.renderer->GetEntity() == e) return entry;
        throw std::runtime_error("not in the list");
    }
    size_t IndexOf(const Entity* e) {
        for (size_t i = 0; i < list.Size(); ++i)
            if (&list.Entries()[i].renderer->GetEntity() == e) return i;
        throw std::runtime_error("not in the list");
    }

    engine::Runtime runtime;
    engine::RenderList list{runtime};
    CodeScene source;
    Entity* body = nullptr;
    Entity* walker = nullptr;
    Entity* still = nullptr;
};

TEST_F(RenderListTest, StepMovedBodyIsDrawnBetweenItsLastTwoSteps) {
    ASSERT_EQ(list.Size(), 3u);
    // 0.03 s: one step (x = 1) and 0.01 s towards the next.
    runtime.Frame(0.03f);
    ASSERT_NEAR(body->Position().x, 1.0f, 1e-5f);
    float alpha = runtime.StepAlpha();
    ASSERT_NEAR(alpha, 0.5f, 1e-3f);
    Pose drawn = list.DrawPose(IndexOf(body), alpha);
    EXPECT_NEAR(drawn.position.x, 0.5f, 1e-3f);
    // Two more steps: drawn between x = 2 and x = 3.
    runtime.Frame(0.035f);
    ASSERT_NEAR(body->Position().x, 3.0f, 1e-5f);
    drawn = list.DrawPose(IndexOf(body), runtime.StepAlpha());
    EXPECT_NEAR(drawn.position.x, 2.0f + runtime.StepAlpha(), 1e-3f);
}

TEST_F(RenderListTest, EntitiesMovedEachFrameOrAtRestAreDrawnWhereTheyAre) {
    for (int i = 0; i < 5; ++i) {
        runtime.Frame(1.0f / 60.0f);
        float alpha = runtime.StepAlpha();
        EXPECT_NEAR(list.DrawPose(IndexOf(walker), alpha).position.z, walker->Position().z, 1e-6f);
        EXPECT_EQ(list.DrawPose(IndexOf(still), alpha).position, still->Position());
    }
}

TEST_F(RenderListTest, AWarpIsNotSweptAcrossInTheNextStep) {
    runtime.Frame(0.02f);
    body->SetPosition({100, 0, 0});  // a teleport between frames, as a script's warp
    runtime.Frame(0.03f);            // one step: the body moves to 101
    ASSERT_NEAR(body->Position().x, 101.0f, 1e-4f);
    // The step ran from the warped pose: blending from the pre-warp pose
    // would draw it near x = 51.
    EXPECT_NEAR(EntryOf(body).previous.position.x, 100.0f, 1e-4f);
    EXPECT_NEAR(list.DrawPose(IndexOf(body), runtime.StepAlpha()).position.x, 100.0f + runtime.StepAlpha(), 1e-3f);
}

TEST_F(RenderListTest, StepMotionIsBlendedWhileFrameMotionIsExact) {
    // A hero walks in Update (+z a frame) while its body falls in the steps
    // (+x here, for clarity).
    Entity& hero = runtime.GetScene().CreateEntity("Hero");
    hero.Add<engine::MeshRenderer>();
    Mover& m = hero.Add<Mover>();
    m.perStep = glm::vec3(1, 0, 0);
    m.perFrame = glm::vec3(0, 0, 1);
    float lastX = -1.0f;
    int blended = 0;
    for (int frame = 0; frame < 12; ++frame) {
        runtime.Frame(1.0f / 60.0f);
        Pose drawn = list.DrawPose(IndexOf(&hero), runtime.StepAlpha());
        EXPECT_NEAR(drawn.position.z, hero.Position().z, 1e-5f) << "frame " << frame;
        const auto& e = EntryOf(&hero);
        EXPECT_GE(drawn.position.x, e.previous.position.x - 1e-5f) << "frame " << frame;
        EXPECT_LE(drawn.position.x, hero.Position().x + 1e-5f) << "frame " << frame;
        EXPECT_GE(drawn.position.x, lastX) << "drawn motion must never step back";
        if (drawn.position.x < hero.Position().x - 0.1f) ++blended;
        lastX = drawn.position.x;
    }
    EXPECT_GT(blended, 6) << "the steps' motion was drawn snapped, not blended";
}

TEST_F(RenderListTest, HiddenAndRemovedRenderersLeaveTheList) {
    still->SetActive(false);
    EXPECT_EQ(list.Size(), 2u);
    still->SetActive(true);
    EXPECT_EQ(list.Size(), 3u);
    runtime.GetScene().Remove(*walker);
    EXPECT_EQ(list.Size(), 2u);
    for (auto& entry : list.Entries()) EXPECT_NE(&entry.renderer->GetEntity(), walker);
    runtime.Frame(0.02f);  // frees the removed entity; the list must not touch it
    EXPECT_EQ(list.Size(), 2u);
    runtime.LoadScene("Test");
    EXPECT_EQ(list.Size(), 3u);
}

// Counts how often the entity wrote the pose it was owed.
class CountingPose : public engine::PendingPose {
public:
    int writes = 0;
    void WritePose() override { ++writes; }
};

TEST_F(RenderListTest, OnlyADrawnListLooksAtTransforms) {
    // A pose owed to a renderer's entity is written once something reads its
    // transform: a drawn list reads it in every frame, an undrawn one never.
    struct Case {
        bool drawn;
        int expectWrites;
    };
    for (Case c : {Case{false, 0}, Case{true, 10}}) {
        list.SetDrawn(c.drawn);
        CountingPose pose;
        for (int frame = 0; frame < 10; ++frame) {
            ASSERT_TRUE(still->DeferPose(pose));
            runtime.Frame(1.0f / 60.0f);
        }
        EXPECT_EQ(pose.writes, c.expectWrites) << (c.drawn ? "drawn" : "not drawn");
        still->DropPose(pose);
    }
}

TEST_F(RenderListTest, EveryKindOfChangeReachesThePicture) {
    // The list reads only the renderers told of a change: each way of
    // changing a world transform must tell it. Drawn at the end of a frame,
    // a move made outside the steps shows at once.
    Entity& holder = runtime.GetScene().CreateEntity("Holder");
    Entity& other = runtime.GetScene().CreateEntity("Other");
    other.SetPosition({0, 10, 0});
    Entity& held = runtime.GetScene().CreateEntity("Held", &holder);
    held.Add<engine::MeshRenderer>();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"its own move", [&] { held.SetLocalPosition({1, 2, 3}); }},
        {"its own turn", [&] { held.SetLocalEulerAngles({0, 90, 0}); }},
        {"its own scale", [&] { held.SetLocalScale({2, 3, 4}); }},
        {"a parent's move", [&] { holder.SetPosition({-5, 0, 7}); }},
        {"a parent's scale", [&] { holder.SetLocalScale({0.5f, 0.5f, 0.5f}); }},
        {"a new parent, local values kept", [&] { held.SetParent(&other, false); }},
        {"back to the first, world kept", [&] { held.SetParent(&holder, true); }},
    };
    runtime.Frame(1.0f / 60.0f);
    for (const Case& c : cases) {
        c.change();
        runtime.Frame(1.0f / 60.0f);
        const Pose drawn = list.DrawPose(IndexOf(&held), runtime.StepAlpha());
        EXPECT_NEAR(glm::length(drawn.position - held.Position()), 0.0f, 1e-4f) << c.what;
        EXPECT_NEAR(glm::length(drawn.scale - held.LossyScale()), 0.0f, 1e-4f) << c.what;
        EXPECT_NEAR(std::abs(glm::dot(drawn.rotation, held.Rotation())), 1.0f, 1e-4f) << c.what;
    }
}

TEST_F(RenderListTest, RenderersLeavingFromTheMiddleKeepTheOthersTracked) {
    // Leaving swaps the last entry into the gap; the entry moved there must
    // still hear of its entity's changes, and the one that left of none.
    body->Get<Mover>()->perStep = glm::vec3(0.0f);
    walker->Get<Mover>()->perFrame = glm::vec3(0.0f);
    for (int round = 0; round < 3; ++round) {
        runtime.Frame(1.0f / 60.0f);
        Entity* first = &list.Entries()[0].renderer->GetEntity();
        first->SetActive(false);
        Entity* moved = &list.Entries()[0].renderer->GetEntity();
        ASSERT_NE(moved, first);
        moved->SetPosition({float(round), 50, 0});
        first->SetPosition({0, -50, 0});
        runtime.Frame(1.0f / 60.0f);
        EXPECT_NEAR(glm::length(list.DrawPose(IndexOf(moved), runtime.StepAlpha()).position - moved->Position()),
                    0.0f, 1e-4f)
            << "round " << round;
        first->SetActive(true);  // back in, at the end
        runtime.Frame(1.0f / 60.0f);
        EXPECT_NEAR(glm::length(list.DrawPose(IndexOf(first), runtime.StepAlpha()).position - first->Position()),
                    0.0f, 1e-4f)
            << "round " << round;
    }
}

TEST_F(RenderListTest, DrawingStartsFromWhereEverythingIsNow) {
    list.SetDrawn(false);
    runtime.Frame(0.03f);
    body->SetPosition({40, 0, 0});
    runtime.Frame(0.02f);  // one step, 0.01 s towards the next
    ASSERT_NEAR(body->Position().x, 41.0f, 1e-4f);
    // Nobody drew: the list drew where the body is and recorded nothing.
    EXPECT_EQ(list.DrawPose(IndexOf(body), 0.0f).position, body->Position());
    list.SetDrawn(true);
    for (float alpha : {0.0f, 0.5f, 1.0f})
        EXPECT_NEAR(list.DrawPose(IndexOf(body), alpha).position.x, 41.0f, 1e-4f) << alpha;
    runtime.Frame(0.02f);  // the first step drawn is blended from there
    EXPECT_NEAR(list.DrawPose(IndexOf(body), 0.5f).position.x, 41.5f, 1e-3f);
}

}  // namespace

namespace {

TEST(CheckRenderScene, NamesUnknownMeshesAndAMissingMainCamera) {
    engine::Runtime runtime;
    CodeScene source;
    runtime.SetSceneSource(&source);
    struct Case {
        const char* what;
        std::function<void(engine::Scene&)> build;
        std::vector<std::string> expectIn;  // one text per expected problem
    };
    auto mesh = [](engine::Scene& s, const char* name, const char* kind) {
        s.CreateEntity(name).Add<engine::MeshRenderer>().mesh = kind;
    };
    auto camera = [](engine::Scene& s, const char* name) { s.CreateEntity(name).Add<engine::Camera>(); };
    const Case cases[] = {
        {"a good level", [&](engine::Scene& s) { camera(s, "MainCamera"); mesh(s, "Rock", "dome"); }, {}},
        {"a menu without meshes needs no camera", [](engine::Scene& s) { s.CreateEntity("Title"); }, {}},
        {"a typo in a mesh name",
         [&](engine::Scene& s) { camera(s, "MainCamera"); mesh(s, "Rock", "sphere"); mesh(s, "Rock", "shpere"); },
         {"Rock#2: MeshRenderer.mesh \"shpere\""}},
        {"meshes without a main camera", [&](engine::Scene& s) { camera(s, "SideCamera"); mesh(s, "Rock", "box"); },
         {"no entity named \"MainCamera\""}},
    };
    for (const Case& c : cases) {
        source.build = c.build;
        runtime.LoadScene("Check");
        std::vector<std::string> problems;
        engine::CheckRenderScene(runtime.GetScene(), problems);
        ASSERT_EQ(problems.size(), c.expectIn.size()) << c.what;
        for (size_t i = 0; i < problems.size(); ++i)
            EXPECT_NE(problems[i].find(c.expectIn[i]), std::string::npos) << c.what << ": " << problems[i];
    }
    runtime.Shutdown();
}

}  // namespace
