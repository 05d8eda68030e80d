// Trigger contacts: which pairs report, begin once and end once, delivery to
// both entities after the step, and what deactivation, removal and scene
// loads do to open contacts.
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace engine;
using namespace physics_fixtures;

namespace {

// A ball without gravity crossing a trigger box from x = -4 to x = +4.
struct Crossing {
    World w;
    RigidBody* ball = nullptr;
    Entity* zone = nullptr;
    Crossing(bool ballIsTrigger = false) {
        w.Build([&](Scene& s) {
            zone = &MakeBox(s, "Zone", {0, 0, 0}, {2, 2, 2}, true);
            w.Watch(*zone);
            ball = &MakeBall(s, "Ball", {-4, 0, 0}, 0.5f, ballIsTrigger);
            ball->useGravity = false;
            w.Watch(ball->GetEntity());
        });
        ball->SetVelocity({4, 0, 0});
    }
};

TEST(Triggers, CrossingReportsBeginOnceAndEndOnceToBothSides) {
    Crossing c;
    c.w.Seconds(0.5f);
    EXPECT_TRUE(c.w.contacts.empty());
    c.w.Seconds(0.5f);  // ball centre at 0: inside
    EXPECT_EQ(c.w.contacts, (Lines{"Zone enter Ball", "Ball enter Zone"}));
    EXPECT_EQ(c.w.physics.OpenContactCount(), 1u);
    c.w.Seconds(1.5f);  // through and out
    EXPECT_EQ(c.w.contacts, (Lines{"Zone enter Ball", "Ball enter Zone", "Zone exit Ball", "Ball exit Zone"}));
    EXPECT_EQ(c.w.physics.OpenContactCount(), 0u);
}

TEST(Triggers, ContactIsReportedInTheStepThatFindsTheOverlap) {
    Crossing c;
    // A warp into the volume produces the contact in the next physics step.
    c.ball->SetVelocity({0, 0, 0});
    c.ball->GetEntity().SetPosition({0.2f, 0, 0});
    c.w.Steps(1);
    EXPECT_EQ(c.w.contacts, (Lines{"Zone enter Ball", "Ball enter Zone"}));
    c.ball->GetEntity().SetPosition({9, 0, 0});
    c.w.Steps(1);
    EXPECT_EQ(c.w.contacts.size(), 4u);
}

struct PairCase {
    const char* name;
    bool aTrigger, aBody, bTrigger, bBody;
    bool reports;
};

class PairRule : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairRule, ReportsWhenOneSideIsATriggerAndOneHasABody) {
    const PairCase& p = GetParam();
    World w;
    w.Build([&](Scene& s) {
        auto make = [&](const char* name, float x, bool trigger, bool body) {
            auto& e = MakeBox(s, name, {x, 0, 0}, {1, 1, 1}, trigger);
            if (body) {
                auto& rb = e.Add<RigidBody>();
                rb.useGravity = false;
            }
            w.Watch(e);
        };
        make("A", 0.0f, p.aTrigger, p.aBody);
        make("B", 0.5f, p.bTrigger, p.bBody);
    });
    w.Steps(3);
    EXPECT_EQ(!w.contacts.empty(), p.reports) << p.name;
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PairRule,
    ::testing::Values(PairCase{"trigger_static_vs_solid_static", true, false, false, false, false},
                      PairCase{"trigger_static_vs_trigger_static", true, false, true, false, false},
                      PairCase{"trigger_static_vs_solid_body", true, false, false, true, true},
                      PairCase{"trigger_body_vs_solid_static", true, true, false, false, true},
                      PairCase{"trigger_body_vs_trigger_body", true, true, true, true, true},
                      PairCase{"solid_body_vs_solid_static", false, true, false, false, false},
                      PairCase{"solid_body_vs_solid_body", false, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Triggers, SeveralCollidersOfOnePairOfEntitiesMakeOneContact) {
    World w;
    Entity* hero = nullptr;
    w.Build([&](Scene& s) {
        w.Watch(MakeBox(s, "Zone", {0, 0, 0}, {4, 4, 4}, true));
        auto& rb = MakeBall(s, "Hero", {0, 0, 0});
        rb.useGravity = false;
        hero = &rb.GetEntity();
        auto& feet = hero->Add<SphereCollider>();  // a second, trigger collider
        feet.isTrigger = true;
        feet.centre = {0, -0.5f, 0};
    });
    w.Steps(2);
    EXPECT_EQ(w.contacts, (Lines{"Zone enter Hero"}));
    // One of the two leaves the zone, the other stays: still one contact.
    hero->SetPosition({0, 2.3f, 0});
    w.Steps(2);
    EXPECT_EQ(w.contacts, (Lines{"Zone enter Hero"}));
    hero->SetPosition({0, 9, 0});
    w.Steps(1);
    EXPECT_EQ(w.contacts, (Lines{"Zone enter Hero", "Zone exit Hero"}));
}

TEST(Triggers, StaticColliderMovedByCodeFollowsItsEntity) {
    // An enemy's hurting volume without a body, moved by its patrol.
    World w;
    Entity* blade = nullptr;
    w.Build([&](Scene& s) {
        blade = &MakeBox(s, "Blade", {-5, 0, 0}, {1, 1, 1}, true);
        w.Watch(*blade);
        auto& rb = MakeBall(s, "Hero", {0, 0, 0});
        rb.useGravity = false;
    });
    w.Steps(2);
    EXPECT_TRUE(w.contacts.empty());
    blade->SetPosition({0.3f, 0, 0});
    w.Steps(1);
    EXPECT_EQ(w.contacts, (Lines{"Blade enter Hero"}));
}

TEST(Triggers, ShrinkingScaleShrinksTheCollider) {
    World w;
    Entity* pad = nullptr;
    w.Build([&](Scene& s) {
        pad = &MakeBox(s, "Pad", {0, 0, 0}, {4, 1, 4}, true);
        w.Watch(*pad);
        auto& rb = MakeBall(s, "Hero", {1.5f, 0, 0}, 0.25f);
        rb.useGravity = false;
    });
    w.Steps(1);
    ASSERT_EQ(w.contacts, (Lines{"Pad enter Hero"}));
    pad->SetLocalScale({0.5f, 0.5f, 0.5f});  // now 2 wide: the hero at 1.5 is out
    w.Steps(1);
    EXPECT_EQ(w.contacts, (Lines{"Pad enter Hero", "Pad exit Hero"}));
    pad->SetLocalScale({-0.001f, -0.001f, -0.001f});  // shrunk past nothing: no crash, no contact
    w.Steps(2);
    pad->SetLocalScale({1, 1, 1});
    w.Steps(1);
    EXPECT_EQ(w.contacts.back(), "Pad enter Hero");
}

// A pad resized every step stays one collider taking its new size: whatever
// its shape and whatever carries it, shrinking away from the hero ends the
// contact and growing back begins it again, once each.
TEST(Triggers, PadResizedEveryStepTouchesAsItsSizeSays) {
    enum class Carrier { None, Kinematic, Dynamic };
    struct Case {
        const char* name;
        ColliderShape shape;
        Carrier carrier;
    };
    const Case cases[] = {
        {"static box", ColliderShape::Box, Carrier::None},
        {"static sphere", ColliderShape::Sphere, Carrier::None},
        {"static capsule", ColliderShape::Capsule, Carrier::None},
        {"box on a kinematic body", ColliderShape::Box, Carrier::Kinematic},
        {"sphere on a dynamic body", ColliderShape::Sphere, Carrier::Dynamic},
        {"capsule on a dynamic body", ColliderShape::Capsule, Carrier::Dynamic},
    };
    for (const Case& c : cases) {
        World w;
        Entity* pad = nullptr;
        w.Build([&](Scene& s) {
            pad = &s.CreateEntity("Pad");
            // Each shape reaches 2 from its centre along x at scale 1.
            if (c.shape == ColliderShape::Box) {
                pad->Add<BoxCollider>().size = {4, 1, 1};
            } else if (c.shape == ColliderShape::Sphere) {
                pad->Add<SphereCollider>().radius = 2.0f;
            } else {
                auto& cap = pad->Add<CapsuleCollider>();
                cap.direction = 0;
                cap.radius = 0.5f;
                cap.height = 4.0f;
            }
            for (const auto& comp : pad->Components())
                if (auto* col = dynamic_cast<Collider*>(comp.get())) col->isTrigger = true;
            if (c.carrier != Carrier::None) {
                auto& rb = pad->Add<RigidBody>();
                rb.isKinematic = c.carrier == Carrier::Kinematic;
                rb.useGravity = false;
            }
            w.Watch(*pad);
            auto& hero = MakeBall(s, "Hero", {1.6f, 0, 0}, 0.25f);
            hero.isKinematic = true;
        });
        std::vector<std::string> log;
        // 1 to 0.5 and back in steps of 0.05: reach 2 * scale against the
        // hero's near side at 1.35.
        for (int i = 0; i <= 20; ++i) {
            const float scale = i <= 10 ? 1.0f - 0.05f * float(i) : 0.5f + 0.05f * float(i - 10);
            pad->SetLocalScale(glm::vec3(scale));
            w.Steps(1);
        }
        EXPECT_EQ(w.contacts, (Lines{"Pad enter Hero", "Pad exit Hero", "Pad enter Hero"})) << c.name;
        EXPECT_NEAR(pad->Position().x, 0.0f, 1e-4f) << c.name;
    }
}

// A floor that narrows under a resting ball drops it once it no longer
// reaches under it, and not before.
TEST(Bodies, NarrowingFloorDropsTheBallResizedInPlace) {
    World w;
    Entity* floor = nullptr;
    RigidBody* ball = nullptr;
    w.Build([&](Scene& s) {
        floor = &MakeBox(s, "Floor", {0, -0.5f, 0}, {4, 1, 4});
        ball = &MakeBall(s, "Ball", {1.5f, 0.5f, 0});
    });
    w.Seconds(0.5f);
    const float resting = ball->GetEntity().Position().y;
    EXPECT_NEAR(resting, 0.5f, 0.05f);
    // Half width 2 down to 1.6: still under the ball's centre at 1.5.
    for (int i = 1; i <= 8; ++i) {
        floor->SetLocalScale({1.0f - 0.025f * float(i), 1, 1});
        w.Steps(1);
    }
    EXPECT_NEAR(ball->GetEntity().Position().y, resting, 0.02f);
    // Down to 0.8: the ball's centre is past the edge and it falls.
    for (int i = 1; i <= 8; ++i) {
        floor->SetLocalScale({0.8f - 0.05f * float(i), 1, 1});
        w.Steps(1);
    }
    w.Seconds(0.5f);
    EXPECT_LT(ball->GetEntity().Position().y, -0.5f);
}

// --- deactivation and removal

TEST(Departures, DeactivatedSideGetsNothingOtherSideGetsItsExitNextStep) {
    Crossing c;
    c.ball->GetEntity().SetPosition({0, 0, 0});
    c.ball->SetVelocity({0, 0, 0});
    c.w.Steps(1);
    ASSERT_EQ(c.w.contacts.size(), 2u);
    c.w.contacts.clear();

    c.ball->GetEntity().SetActive(false);
    EXPECT_TRUE(c.w.contacts.empty());  // nothing is delivered inside SetActive
    c.w.Steps(1);
    EXPECT_EQ(c.w.contacts, (Lines{"Zone exit Ball"}));
    c.w.Steps(3);
    EXPECT_EQ(c.w.contacts, (Lines{"Zone exit Ball"}));

    // Reactivated where it was: a fresh contact, reported to both.
    c.w.contacts.clear();
    c.ball->GetEntity().SetActive(true);
    c.w.Steps(1);
    EXPECT_EQ(c.w.contacts, (Lines{"Zone enter Ball", "Ball enter Zone"}));
}

TEST(Departures, FrameWithoutAStepDeliversTheExitAtItsEnd) {
    // At a high frame rate most frames run no physics step; an exit owed by
    // a departure does not wait for the next one.
    Crossing c;
    c.ball->GetEntity().SetPosition({0, 0, 0});
    c.ball->SetVelocity({0, 0, 0});
    c.w.Steps(1);
    c.w.contacts.clear();
    auto& killer = c.w.Scene().CreateEntity("Killer");
    killer.Add<Driver>().frame = [&](Entity&) { c.ball->GetEntity().SetActive(false); };
    c.w.runtime.Frame(0.005f);  // accumulates 0.005 s: no step
    EXPECT_EQ(c.w.contacts, (Lines{"Zone exit Ball"}));
    for (int i = 0; i < 10; ++i) c.w.runtime.Frame(0.005f);
    EXPECT_EQ(c.w.contacts.size(), 1u);
}

TEST(Departures, DeactivatingTheTriggerEndsTheContactForTheBody) {
    Crossing c;
    c.ball->GetEntity().SetPosition({0, 0, 0});
    c.ball->SetVelocity({0, 0, 0});
    c.w.Steps(1);
    c.w.contacts.clear();
    c.zone->SetActive(false);
    c.w.Steps(1);
    EXPECT_EQ(c.w.contacts, (Lines{"Ball exit Zone"}));
}

TEST(Departures, DeactivatedAndReactivatedInOneFrameEndsThenBeginsAgain) {
    // The hero dies on a trap and is revived at once in the same place.
    Crossing c;
    c.ball->GetEntity().SetPosition({0, 0, 0});
    c.ball->SetVelocity({0, 0, 0});
    c.w.Steps(1);
    c.w.contacts.clear();
    c.ball->GetEntity().SetActive(false);
    c.ball->GetEntity().SetActive(true);
    c.w.Steps(1);
    EXPECT_EQ(c.w.contacts, (Lines{"Zone exit Ball", "Zone enter Ball", "Ball enter Zone"}));
}

TEST(Departures, DeactivationInsideAContactHandler) {
    // The hero touching spikes deactivates itself in its own handler: the
    // spikes still get the begin, and later their exit; the hero gets neither
    // afterwards.
    Crossing c;
    c.ball->GetEntity().Get<ContactLog>()->onEnter = [](ContactLog& me, Entity&) { me.GetEntity().SetActive(false); };
    c.ball->GetEntity().SetPosition({0, 0, 0});
    c.ball->SetVelocity({0, 0, 0});
    c.w.Steps(3);
    EXPECT_EQ(c.w.contacts, (Lines{"Zone enter Ball", "Ball enter Zone", "Zone exit Ball"}));
}

TEST(Departures, RemovalEndsTheContactWithinTheFrame) {
    // A collected crystal removes itself in its handler: the collector still
    // gets the begin of that step, and its exit while the removed entity can
    // still be read (at the end of the same frame).
    Crossing c;
    c.zone->Get<ContactLog>()->onEnter = [](ContactLog& me, Entity&) { me.GetScene().Remove(me.GetEntity()); };
    c.ball->GetEntity().SetPosition({0, 0, 0});
    c.ball->SetVelocity({0, 0, 0});
    c.w.Steps(1);
    EXPECT_EQ(c.w.contacts, (Lines{"Zone enter Ball", "Ball enter Zone", "Ball exit Zone"}));
    c.w.Steps(2);
    EXPECT_EQ(c.w.contacts.size(), 3u);
    EXPECT_EQ(c.w.physics.OpenContactCount(), 0u);
}

TEST(Departures, DelayedRemovalAtTheEndOfTheFrameStillEndsTheContact) {
    Crossing c;
    c.ball->GetEntity().SetPosition({0, 0, 0});
    c.ball->SetVelocity({0, 0, 0});
    c.w.Steps(1);
    c.w.contacts.clear();
    c.w.Scene().Remove(*c.zone, 0.01f);  // due at the end of the next frame
    c.w.Steps(3);
    EXPECT_EQ(c.w.contacts, (Lines{"Ball exit Zone"}));
}

// Deactivates an entity in its end-of-frame hook, after the world's own.
class LateDeactivation : public EngineSystem {
public:
    EntityRef target;
    void EndOfFrame() override {
        if (Entity* e = target.Get()) e->SetActive(false);
        target = EntityRef();
    }
};

TEST(Departures, DeactivatedAfterTheWorldsFrameEndAndRemovedAtTheFrameEnd) {
    // The exit must not wait for a step that comes after the entity is freed.
    LateDeactivation late;  // outlives the runtime, which calls its systems at shutdown
    Crossing c;
    c.w.runtime.AddSystem(&late);
    c.ball->GetEntity().SetPosition({0, 0, 0});
    c.ball->SetVelocity({0, 0, 0});
    c.w.Steps(1);
    c.w.contacts.clear();
    late.target = c.ball->GetEntity().Ref();
    c.w.Scene().Remove(c.ball->GetEntity(), 0.01f);  // due at the end of the next frame
    c.w.Steps(3);
    EXPECT_EQ(c.w.contacts, (Lines{"Zone exit Ball"}));
}

TEST(Departures, SceneLoadForgetsEverythingWithoutCallbacks) {
    World w;
    CodeScenes scenes;
    scenes.scenes["A"] = [&](Scene& s) {
        w.Watch(MakeBox(s, "Zone", {0, 0, 0}, {2, 2, 2}, true));
        auto& rb = MakeBall(s, "Ball", {0, 0, 0});
        rb.useGravity = false;
        w.Watch(rb.GetEntity());
    };
    scenes.scenes["B"] = [&](Scene& s) { MakeBall(s, "Other", {0, 50, 0}); };
    w.runtime.SetSceneSource(&scenes);
    w.runtime.LoadScene("A");
    w.Steps(1);
    ASSERT_EQ(w.contacts.size(), 2u);
    w.runtime.LoadScene("B");
    w.Steps(5);
    EXPECT_EQ(w.contacts.size(), 2u);
    EXPECT_EQ(w.physics.OpenContactCount(), 0u);
    Entity* other = w.Scene().FindByUniqueName("Other");
    ASSERT_NE(other, nullptr);
    EXPECT_LT(other->Position().y, 50.0f);  // the new scene simulates
    RaycastHit hit;
    EXPECT_FALSE(w.physics.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, kAllLayers, &hit, true));
}

// The world empties its trees at once at a load, including a static collider
// moved by code (which sits among the moving objects): the next scenes, and
// the same scene again, build, collide, report and answer queries afresh.
TEST(Departures, ScenesLoadedOneAfterAnotherStartFromEmptyTrees) {
    World w;
    CodeScenes scenes;
    scenes.scenes["A"] = [&](Scene& s) {
        MakeBox(s, "OldFloor", {0, -0.5f, 0}, {10, 1, 10});
        MakeBox(s, "Slider", {3, 0, 0}, {1, 1, 1});
        MakeBall(s, "OldBall", {0, 2, 0});
    };
    scenes.scenes["B"] = [&](Scene& s) {
        MakeBox(s, "Floor", {0, -2.5f, 0}, {10, 1, 10});
        w.Watch(MakeBox(s, "Zone", {0, -1.5f, 0}, {2, 1, 2}, true));
        w.Watch(MakeBall(s, "Ball", {0, 1, 0}).GetEntity());
    };
    w.runtime.SetSceneSource(&scenes);
    w.runtime.LoadScene("A");
    w.Steps(2);
    w.Scene().FindByUniqueName("Slider")->SetPosition({4, 0, 0});
    w.Steps(1);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        w.contacts.clear();
        w.runtime.LoadScene("B");
        w.Steps(150);
        EXPECT_EQ(w.contacts, (Lines{"Zone enter Ball", "Ball enter Zone"}));
        EXPECT_NEAR(w.Scene().FindByUniqueName("Ball")->Position().y, -1.5f, 0.05f);  // on the floor (top -2)
        RaycastHit hit;
        ASSERT_TRUE(w.physics.Raycast({3, 10, 0}, {0, -1, 0}, 20.0f, kAllLayers, &hit));
        EXPECT_EQ(hit.entity->Name(), "Floor");
        EXPECT_FALSE(w.physics.Raycast({4, 0, 3}, {0, 0, -1}, 6.0f, kAllLayers));  // no slider left
    }
}

}  // namespace
