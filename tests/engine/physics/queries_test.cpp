// Queries and the character mover: ray casts by layer mask, sphere
// overlaps, sliding along walls, grounding, and the boat's ground probe.
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace engine;
using namespace physics_fixtures;

namespace {

// Along +z from the origin: a trigger on layer 1 at z = 2, a box on layer 1
// at z = 5, a box on layer 2 at z = 10 (all 1 deep).
struct RayWorld {
    World w;
    RayWorld() {
        w.Build([&](Scene& s) {
            MakeBox(s, "Mist", {0, 0, 2}, {2, 2, 1}, true, 1);
            MakeBox(s, "Near", {0, 0, 5}, {2, 2, 1}, false, 1);
            MakeBox(s, "Far", {0, 0, 10}, {2, 2, 1}, false, 2);
        });
    }
};

struct RayCase {
    const char* name;
    int32_t mask;
    bool triggers;
    float maxDistance;
    const char* expected;  // null: no hit
    float distance;
};

class RayMask : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayMask, ClosestHitOnTheMaskedLayers) {
    const RayCase& c = GetParam();
    RayWorld r;
    RaycastHit hit;
    const bool got = r.w.physics.Raycast({0, 0, 0}, {0, 0, 3}, c.maxDistance, c.mask, &hit, c.triggers);
    if (!c.expected) {
        EXPECT_FALSE(got);
        return;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.entity->Name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, RayMask,
    ::testing::Values(RayCase{"all_layers", kAllLayers, false, 100, "Near", 4.5f},
                      RayCase{"layer_1", 1 << 1, false, 100, "Near", 4.5f},
                      RayCase{"layer_2_skips_layer_1", 1 << 2, false, 100, "Far", 9.5f},
                      RayCase{"layer_3_hits_nothing", 1 << 3, false, 100, nullptr, 0},
                      RayCase{"triggers_on_request", 1 << 1, true, 100, "Mist", 1.5f},
                      RayCase{"too_short", kAllLayers, false, 4.0f, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Raycast, SeesCollidersMovedByCodeAndNotThoseItStartsInside) {
    RayWorld r;
    Entity* near = r.w.Scene().FindByUniqueName("Near");
    r.w.Steps(1);
    near->SetPosition({0, 0, 3});
    RaycastHit hit;
    ASSERT_TRUE(r.w.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 1, &hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    // From inside Near: Far is the first thing hit.
    ASSERT_TRUE(r.w.physics.Raycast({0, 0, 3}, {0, 0, 1}, 100, kAllLayers, &hit));
    EXPECT_EQ(hit.entity->Name(), "Far");
    EXPECT_FALSE(r.w.physics.Raycast({0, 0, 0}, {0, 0, 0}, 100, kAllLayers, &hit));
}

TEST(Raycast, StartingInsideAnyShapeSkipsIt) {
    World w;
    w.Build([&](Scene& s) {
        auto& ball = s.CreateEntity("Ball");
        ball.Add<SphereCollider>().radius = 1.0f;
        auto& pill = s.CreateEntity("Pill");
        pill.SetPosition({0, 0, 5});
        pill.Add<CapsuleCollider>();
        MakeBox(s, "Back", {0, 0, 10}, {4, 4, 1});
    });
    RaycastHit hit;
    ASSERT_TRUE(w.physics.Raycast({0, 0.2f, 0}, {0, 0, 1}, 100, kAllLayers, &hit));
    EXPECT_EQ(hit.entity->Name(), "Pill");
    ASSERT_TRUE(w.physics.Raycast({0, 0.3f, 5}, {0, 0, 1}, 100, kAllLayers, &hit));
    EXPECT_EQ(hit.entity->Name(), "Back");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);
}

TEST(Overlap, SphereFindsEachTouchingEntityOnce) {
    World w;
    w.Build([&](Scene& s) {
        auto& a = MakeBox(s, "A", {1, 0, 0}, {1, 1, 1}, false, 1);
        a.Add<SphereCollider>().centre = {0, 0.5f, 0};  // two colliders, one entity
        MakeBox(s, "B", {-1.2f, 0, 0}, {1, 1, 1}, true, 1);
        MakeBox(s, "C", {0, 0, 1.2f}, {1, 1, 1}, false, 2);
        MakeBox(s, "Far", {5, 0, 0}, {1, 1, 1}, false, 1);
    });
    std::vector<Entity*> out;
    auto names = [&] {
        std::vector<std::string> n;
        for (Entity* e : out) n.push_back(e->Name());
        return n;
    };
    w.physics.OverlapSphere({0, 0, 0}, 1.0f, kAllLayers, out);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C"}));
    w.physics.OverlapSphere({0, 0, 0}, 1.0f, 1 << 1, out, true);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
}

// --- the character mover

struct MoverWorld {
    World w;
    CharacterMover* mover = nullptr;
    MoverWorld(glm::vec3 start = {0, 1.01f, 0}) {
        w.Build([&](Scene& s) {
            MakeBox(s, "Ground", {0, -0.5f, 0}, {40, 1, 40}, false, 3);
            MakeBox(s, "Wall", {2, 1, 0}, {1, 4, 40}, false, 0);  // face at x = 1.5
            w.Watch(MakeBox(s, "Gate", {-4, 1, 0}, {1, 2, 1}, true, 0));
            auto& e = s.CreateEntity("Boat");
            e.SetPosition(start);
            auto& m = e.Add<CharacterMover>();
            m.radius = 0.5f;
            m.height = 2.0f;
            m.layer = 3;  // on the ground layer: the probe must not see itself
            mover = &m;
        });
        w.Steps(1);
    }
    Entity& E() { return mover->GetEntity(); }
};

TEST(Mover, SlidesAlongAWallInsteadOfEnteringIt) {
    MoverWorld m;
    // Diagonal into the wall: x stops at the wall, z keeps going.
    for (int i = 0; i < 20; ++i) m.mover->Move({0.2f, 0, 0.2f});
    EXPECT_LE(m.E().Position().x, 1.0f + 1e-3f);
    EXPECT_GT(m.E().Position().x, 0.95f);
    EXPECT_NEAR(m.E().Position().z, 4.0f, 0.1f);
    EXPECT_TRUE(m.mover->LastContacts() & kMoverSides);
    EXPECT_NEAR(m.E().Position().y, 1.01f, 1e-3f);
    // Straight into the wall: no progress at all.
    const glm::vec3 before = m.E().Position();
    m.mover->Move({1, 0, 0});
    EXPECT_NEAR(m.E().Position().x, before.x, 0.03f);
}

// A pillar turned 45 degrees: its bounds in the tree reach out to its
// corners, the capsule must meet only its faces. Positions are in the
// pillar's own frame (u across a face, v along it), 1 from centre to face.
TEST(Mover, ATurnedBoxStopsItAtItsFacesOnly) {
    struct Case {
        const char* name;
        glm::vec2 start, move;  // (u, v)
        float endU, endV;
        uint32_t contacts;
    } cases[] = {
        // Along the face, 0.2 clear of it, through the corner of its bounds.
        {"past_the_face", {1.7f, -0.6f}, {0.0f, 1.2f}, 1.7f, 0.6f, kMoverNone},
        // Straight at the face: stops a skin's width from it.
        {"into_the_face", {1.7f, 0.0f}, {-0.6f, 0.0f}, 1.52f, 0.0f, kMoverSides},
        // Slanting in: stops at the face and slides along it.
        {"slanting_in", {1.7f, 0.0f}, {-0.4f, 0.4f}, 1.52f, 0.4f, kMoverSides},
        // Head-on at an edge (world -x): stops a skin's width from it, about
        // 1.92 from the centre (edges are rounded a little), further out than
        // any face of the box unturned.
        {"at_the_edge", {1.626f, 1.626f}, {-0.424f, -0.424f}, 1.36f, 1.36f, kMoverSides},
    };
    const glm::vec3 centre{-8, 1, -8};  // clear of the wall
    const glm::vec3 uAxis = glm::normalize(glm::vec3(1, 0, 1)), vAxis = glm::normalize(glm::vec3(1, 0, -1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 start = centre + uAxis * c.start.x + vAxis * c.start.y + glm::vec3(0, 0.01f, 0);
        MoverWorld m(start);
        m.w.Build([&](Scene& s) {
            Entity& pillar = MakeBox(s, "Pillar", centre, {2, 4, 2});
            pillar.SetEulerAngles({0, 45, 0});
        });
        m.w.Steps(1);
        const uint32_t got = m.mover->Move(uAxis * c.move.x + vAxis * c.move.y);
        const glm::vec3 d = m.E().Position() - centre;
        EXPECT_NEAR(glm::dot(d, uAxis), c.endU, 0.015f);
        EXPECT_NEAR(glm::dot(d, vAxis), c.endV, 0.015f);
        EXPECT_EQ(got & kMoverSides, c.contacts);
    }
}

TEST(Mover, StepsOutOfAColliderThatMovedIntoIt) {
    MoverWorld m({0, 1.01f, 0});
    Entity* wall = m.w.Scene().FindByUniqueName("Wall");
    wall->SetPosition({0.8f, 1, 0});  // face at x = 0.3: 0.2 into the capsule
    m.mover->Move({0, 0, 0});
    EXPECT_NEAR(m.E().Position().x, -0.2f - m.mover->skinWidth, 0.02f);
    EXPECT_NEAR(m.E().Position().y, 1.01f, 0.02f);  // resting on the ground is not being stuck
    // Free to move away, and stopped going back in.
    m.mover->Move({-0.5f, 0, 0});
    EXPECT_NEAR(m.E().Position().x, -0.7f - m.mover->skinWidth, 0.03f);
    m.mover->Move({2, 0, 0});
    EXPECT_NEAR(m.E().Position().x, -0.2f - m.mover->skinWidth, 0.03f);
}

TEST(Mover, FallingMoveStopsOnTheGroundAndIsGrounded) {
    MoverWorld m({0, 5, 0});
    EXPECT_EQ(m.mover->Move({0, -1, 0}), kMoverNone);
    EXPECT_FALSE(m.mover->IsGrounded());
    m.mover->Move({0, -10, 0});
    EXPECT_TRUE(m.mover->IsGrounded());
    EXPECT_NEAR(m.E().Position().y, 1.0f, 0.03f);  // capsule bottom on the ground top (y = 0)
    // Sideways while pressed down: slides along the ground.
    m.mover->Move({1, -0.5f, 0});
    EXPECT_NEAR(m.E().Position().x, 1.0f, 0.03f);
    EXPECT_TRUE(m.mover->IsGrounded());
}

TEST(Mover, GroundProbeFromInsideTheCapsuleSeesOnlyTheGround) {
    // The boat's probe: from 0.2 above the bottom of its bounds, 0.3 down.
    MoverWorld m;
    auto probe = [&] {
        const CharacterMover::Bounds b = m.mover->GetBounds();
        const glm::vec3 from = b.centre - glm::vec3(0, b.extents.y - 0.2f, 0);
        return m.w.physics.Raycast(from, {0, -1, 0}, 0.3f, 1 << 3);
    };
    EXPECT_TRUE(probe());  // bottom 0.01 above the ground
    m.mover->Move({0, 0.2f, 0});
    EXPECT_FALSE(probe());  // 0.21 above: out of reach
}

TEST(Mover, TakesPartInTriggerContactsAndTriggersDoNotBlockIt) {
    MoverWorld m;
    for (int i = 0; i < 50; ++i) {
        m.mover->Move({-0.2f, 0, 0});
        m.w.Steps(1);
    }
    EXPECT_NEAR(m.E().Position().x, -10.0f, 1e-3f);
    EXPECT_EQ(m.w.contacts, (Lines{"Gate enter Boat", "Gate exit Boat"}));
}

TEST(Mover, IsStoppedByBodiesInItsWay) {
    MoverWorld m;
    RigidBody* crate = nullptr;
    m.w.Build([&](Scene& s) {
        auto& e = s.CreateEntity("Crate");
        e.SetPosition({0, 0.4f, 1.2f});
        crate = &e.Add<RigidBody>();
        e.Add<BoxCollider>().size = {0.8f, 0.8f, 0.8f};  // near face at z = 0.8
    });
    m.w.Steps(10);
    for (int i = 0; i < 10; ++i) {
        m.mover->Move({0, 0, 0.1f});
        m.w.Steps(1);
    }
    EXPECT_NEAR(m.E().Position().z, 0.3f, 0.03f);
    EXPECT_TRUE(m.mover->LastContacts() & kMoverSides);
    EXPECT_NEAR(crate->GetEntity().Position().z, 1.2f, 0.02f);
}

}  // namespace
