// Hidden entities: what was hidden is out of the world (no ray, no contact, no
// fall) and, shown again, is where and what it now is, whatever happened to it
// while hidden. The world keeps a hidden entity's Bullet objects for its
// return, so each of these goes through that path.
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

using namespace engine;
using namespace physics_fixtures;

namespace {

// A sphere of radius 1 at z = 5, looked at by a ray from the origin along +z:
// shown as it was, the ray hits it 4 units away.
struct Target {
    World w;
    Entity* e = nullptr;
    SphereCollider* sphere = nullptr;

    explicit Target(bool withBody) {
        w.Build([&](Scene& s) {
            Entity& t = s.CreateEntity("Target");
            t.SetPosition({0, 0, 5});
            if (withBody) t.Add<RigidBody>().isKinematic = true;
            sphere = &t.Add<SphereCollider>();
            sphere->radius = 1.0f;
            e = &t;
        });
        w.Steps(1);
    }
    // The ray's distance, or -1 for a miss.
    float Ray() {
        RaycastHit hit;
        return w.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, -1, &hit, true) ? hit.distance : -1.0f;
    }
};

struct HiddenCase {
    const char* name;
    std::function<void(Target&)> whileHidden;
    float distance;  // after it is shown again; -1: nothing there
};

TEST(Hidden, ShownAgainItIsWhatItNowIs) {
    const HiddenCase cases[] = {
        {"nothing happens", [](Target&) {}, 4.0f},
        {"moved", [](Target& t) { t.e->SetPosition({0, 0, 8}); }, 7.0f},
        {"resized and refreshed",
         [](Target& t) {
             t.sphere->radius = 2.0f;
             t.sphere->Refresh();
         },
         3.0f},
        {"scaled", [](Target& t) { t.e->SetLocalScale(glm::vec3(2.0f)); }, 3.0f},
        {"given a second collider",
         [](Target& t) { t.e->Add<BoxCollider>().size = {1, 1, 6}; },  // reaches from z = 2
         2.0f},
        {"hidden, shown and hidden again in one frame",
         [](Target& t) {
             t.e->SetActive(true);
             t.e->SetActive(false);
         },
         4.0f},
    };
    for (const bool withBody : {false, true}) {
        for (const HiddenCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withBody ? ", kinematic body" : ", static collider"));
            Target t(withBody);
            ASSERT_FLOAT_EQ(t.Ray(), 4.0f);
            t.e->SetActive(false);
            EXPECT_EQ(t.Ray(), -1.0f) << "a hidden entity is out of the world";
            c.whileHidden(t);
            t.w.Steps(2);
            EXPECT_EQ(t.Ray(), -1.0f) << "still hidden";
            t.e->SetActive(true);
            EXPECT_NEAR(t.Ray(), c.distance, 1e-3f);
            t.w.Steps(2);
            EXPECT_NEAR(t.Ray(), c.distance, 1e-3f);
        }
    }
}

TEST(Hidden, RemovedWhileHiddenLeavesNothingBehind) {
    for (const bool withBody : {false, true}) {
        SCOPED_TRACE(withBody ? "kinematic body" : "static collider");
        Target t(withBody);
        t.e->SetActive(false);
        t.w.Scene().Remove(*t.e);
        t.w.Steps(2);
        EXPECT_EQ(t.Ray(), -1.0f);
        // The record it had is taken by a newcomer, which works as any other.
        MakeBox(t.w.Scene(), "Wall", {0, 0, 6}, {2, 2, 2});
        t.w.Steps(1);
        EXPECT_NEAR(t.Ray(), 5.0f, 1e-3f);
    }
}

TEST(Hidden, ABodyMadeKinematicWhileHiddenNoLongerFalls) {
    World w;
    RigidBody* rb = nullptr;
    w.Build([&](Scene& s) { rb = &MakeBall(s, "Ball", {0, 10, 0}); });
    w.Seconds(0.5f);
    const float y = rb->GetEntity().Position().y;
    ASSERT_LT(y, 10.0f);
    rb->GetEntity().SetActive(false);
    rb->SetKinematic(true);
    rb->GetEntity().SetActive(true);
    w.Seconds(1.0f);
    EXPECT_FLOAT_EQ(rb->GetEntity().Position().y, y);
}

TEST(Hidden, APoolWarmedBeforeAnyStepFallsAndLandsWhenUsed) {
    // An effect pool brought in and hidden at once when the level starts:
    // used later, its body falls onto the floor as a fresh one would.
    World w;
    RigidBody* rb = nullptr;
    w.Build([&](Scene& s) {
        MakeBox(s, "Floor", {0, -0.5f, 0}, {20, 1, 20});
        rb = &MakeBall(s, "Spell", {0, 3, 0});
    });
    rb->GetEntity().SetActive(false);
    w.Seconds(1.0f);
    EXPECT_FLOAT_EQ(rb->GetEntity().Position().y, 3.0f) << "hidden: it does not fall";
    rb->GetEntity().SetPosition({2, 5, 0});
    rb->GetEntity().SetActive(true);
    w.Seconds(0.2f);
    EXPECT_LT(rb->GetEntity().Position().y, 5.0f);
    w.Seconds(3.0f);
    EXPECT_NEAR(rb->GetEntity().Position().y, 0.5f, 0.05f) << "resting on the floor";
    EXPECT_NEAR(rb->GetEntity().Position().x, 2.0f, 1e-3f);
}

TEST(Hidden, AHiddenMoverNeitherBlocksNorIsBlockedAndComesBackSolid) {
    World w;
    CharacterMover* hero = nullptr;
    Entity* wall = nullptr;
    w.Build([&](Scene& s) {
        Entity& h = s.CreateEntity("Hero");
        h.SetPosition({0, 1, 0});
        hero = &h.Add<CharacterMover>();
        wall = &MakeBox(s, "Wall", {0, 1, 3}, {4, 2, 1});
    });
    w.Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(w.physics.Raycast({0, 1, -5}, {0, 0, 1}, 100.0f, -1, &hit, true));
    EXPECT_EQ(hit.entity, &hero->GetEntity());
    wall->SetActive(false);
    hero->GetEntity().SetActive(false);
    EXPECT_FALSE(w.physics.Raycast({0, 1, -5}, {0, 0, 1}, 100.0f, -1, &hit, true));
    wall->SetActive(true);
    hero->GetEntity().SetActive(true);
    hero->Move({0, 0, 5});
    EXPECT_LE(hero->GetEntity().Position().z, 2.0f + 0.05f) << "the wall is back in its way";
}

}  // namespace
