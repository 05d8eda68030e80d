// Rigid bodies: falling and landing, code moves that keep the velocity,
// impulses, kinematic platforms carrying a parented rider, determinism.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "physics_fixture.h"

using namespace engine;
using namespace physics_fixtures;

namespace {

struct LandingCase {
    const char* shape;
    float restingY;  // centre height resting on a floor whose top is at y = 0.5
};

class Landing : public ::testing::TestWithParam<LandingCase> {};

TEST_P(Landing, FallsUnderGravityAndRestsOnTheBox) {
    World w;
    Entity* faller = nullptr;
    w.Build([&](Scene& s) {
        MakeBox(s, "Floor", {0, 0, 0}, {10, 1, 10});
        auto& e = s.CreateEntity("Faller");
        e.SetPosition({0, 5, 0});
        e.Add<RigidBody>();
        const std::string shape = GetParam().shape;
        if (shape == "box") e.Add<BoxCollider>();
        if (shape == "sphere") e.Add<SphereCollider>().radius = 0.5f;
        if (shape == "capsule") {
            auto& c = e.Add<CapsuleCollider>();
            c.radius = 0.5f;
            c.height = 2.0f;
        }
        faller = &e;
    });
    w.Seconds(0.5f);
    // Free fall for 0.5 s: about 9.81 * 0.25 / 2 = 1.23 down.
    EXPECT_NEAR(faller->Position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_LT(faller->Get<RigidBody>()->Velocity().y, -4.5f);
    w.Seconds(3.0f);
    EXPECT_NEAR(faller->Position().y, GetParam().restingY, 0.05f);
    EXPECT_NEAR(glm::length(faller->Get<RigidBody>()->Velocity()), 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Landing,
                         ::testing::Values(LandingCase{"box", 1.0f}, LandingCase{"sphere", 1.0f},
                                           LandingCase{"capsule", 1.5f}),
                         [](const auto& info) { return std::string(info.param.shape); });

TEST(Bodies, WithoutGravityKeepsItsVelocity) {
    World w;
    RigidBody* rb = nullptr;
    w.Build([&](Scene& s) {
        rb = &MakeBall(s, "Ball", {0, 10, 0});
        rb->useGravity = false;
    });
    rb->SetVelocity({2, 0, 0});
    w.Seconds(1.0f);
    EXPECT_NEAR(rb->GetEntity().Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(rb->GetEntity().Position().y, 10.0f, 1e-4f);
}

TEST(Bodies, ImpulseChangesVelocityByImpulseOverMass) {
    World w;
    RigidBody* rb = nullptr;
    w.Build([&](Scene& s) {
        rb = &MakeBall(s, "Hero", {0, 10, 0});
        rb->mass = 2.0f;
        rb->useGravity = false;
    });
    w.Steps(1);
    rb->AddImpulse({0, 10, 0});
    EXPECT_NEAR(rb->Velocity().y, 5.0f, 1e-5f);
    // Kinematic bodies take no impulse.
    rb->SetKinematic(true);
    w.Steps(1);
    rb->AddImpulse({0, 10, 0});
    const float y = rb->GetEntity().Position().y;
    w.Steps(5);
    EXPECT_FLOAT_EQ(rb->GetEntity().Position().y, y);
}

TEST(Bodies, CodeMovesKeepTheFallingVelocity) {
    // The hero is moved by its component every frame while its body supplies
    // gravity: x follows the code, y keeps falling.
    World w;
    RigidBody* rb = nullptr;
    w.Build([&](Scene& s) {
        rb = &MakeBall(s, "Hero", {0, 20, 0});
        rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = true;
        auto& d = rb->GetEntity().Add<Driver>();
        d.frame = [](Entity& e) { e.Translate({0.1f, 0, 0}); };
    });
    w.Steps(50);  // one second, one frame per step
    EXPECT_NEAR(rb->GetEntity().Position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(rb->Velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(rb->GetEntity().Position().y, 20.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(rb->Velocity().x, 0.0f, 1e-4f);
}

TEST(Bodies, VelocitySetWhileHiddenAppliesWhenShown) {
    // A pooled projectile: hidden, moved, shown, given a velocity.
    World w;
    RigidBody* rb = nullptr;
    w.Build([&](Scene& s) {
        rb = &MakeBall(s, "Spell", {0, 0, 0}, 0.2f, true);
        rb->useGravity = false;
    });
    rb->SetVelocity({0, 0, 3});
    w.Seconds(1.0f);
    EXPECT_NEAR(rb->GetEntity().Position().z, 3.0f, 1e-3f);
    rb->GetEntity().SetActive(false);
    EXPECT_EQ(rb->Velocity(), glm::vec3(0.0f));  // leaving the world stops it
    rb->GetEntity().SetPosition({5, 0, 0});
    rb->SetVelocity({0, 0, -2});
    rb->GetEntity().SetActive(true);
    w.Seconds(0.5f);
    EXPECT_NEAR(rb->GetEntity().Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(rb->GetEntity().Position().z, -1.0f, 1e-3f);
}

// A kinematic platform moved every fixed step by code, with a trigger on
// top tagged "PlatformHor"; the rider parents itself to it on contact
// (keeping its world position) and detaches when the contact ends.
struct RideFixture {
    World w;
    Entity* platform = nullptr;
    Entity* rider = nullptr;
    float platformX = 0.0f;
    float speed = 2.0f;
    std::vector<glm::vec3> jumps;  // world position before/after each SetParent

    RideFixture() {
        w.Build([&](Scene& s) {
            auto& p = s.CreateEntity("Platform");
            p.SetTag("PlatformHor");
            p.SetPosition({0, 0, 0});
            p.Add<RigidBody>().isKinematic = true;
            p.Add<BoxCollider>().size = {4, 1, 4};
            auto& top = p.Add<BoxCollider>();
            top.isTrigger = true;
            top.size = {4, 1, 4};
            top.centre = {0, 0.8f, 0};
            p.Add<Driver>().fixed = [this](Entity& e) {
                platformX += speed * Runtime::kFixedStep;
                e.SetPosition({platformX, 0, 0});
            };
            platform = &p;

            auto& r = s.CreateEntity("Rider");
            r.SetPosition({0, 2, 0});
            auto& rb = r.Add<RigidBody>();
            rb.freezeRotationX = rb.freezeRotationY = rb.freezeRotationZ = true;
            auto& cap = r.Add<CapsuleCollider>();
            cap.radius = 0.4f;
            cap.height = 1.6f;
            auto& watch = r.Add<ContactLog>();
            watch.sink = &w.contacts;
            watch.onEnter = [this](ContactLog& me, Entity& other) {
                if (!other.CompareTag("PlatformHor")) return;
                jumps.push_back(me.GetEntity().Position());
                me.GetEntity().SetParent(&other, true);
                jumps.push_back(me.GetEntity().Position());
            };
            watch.onExit = [this](ContactLog& me, Entity& other) {
                if (!other.CompareTag("PlatformHor")) return;
                jumps.push_back(me.GetEntity().Position());
                me.GetEntity().SetParent(nullptr, true);
                jumps.push_back(me.GetEntity().Position());
            };
            rider = &r;
        });
    }
};

TEST(Riding, RiderMovesWithTheKinematicPlatformAndStaysOnIt) {
    RideFixture f;
    f.w.Seconds(1.0f);
    ASSERT_EQ(f.rider->Parent(), f.platform);
    ASSERT_EQ(f.jumps.size(), 2u);
    EXPECT_EQ(f.jumps[0], f.jumps[1]);
    const glm::vec3 offset = f.rider->Position() - f.platform->Position();
    EXPECT_NEAR(offset.y, 0.5f + 0.8f, 0.05f);  // standing on the top face
    f.w.Seconds(2.0f);
    const glm::vec3 later = f.rider->Position() - f.platform->Position();
    EXPECT_NEAR(later.x, offset.x, 0.02f);
    EXPECT_NEAR(later.y, offset.y, 0.02f);
    EXPECT_NEAR(later.z, offset.z, 0.02f);
    EXPECT_NEAR(f.platform->Position().x, 6.0f, 1e-3f);
}

TEST(Riding, DetachedRiderKeepsItsWorldPositionAndStopsFollowing) {
    RideFixture f;
    f.w.Seconds(1.0f);
    ASSERT_EQ(f.rider->Parent(), f.platform);
    // Walk off the side by code, as the hero's component does.
    auto& walk = f.rider->Add<Driver>();
    walk.frame = [](Entity& e) { e.Translate({0, 0, 0.1f}); };
    glm::vec3 before{};
    for (int i = 0; i < 60 && f.rider->Parent(); ++i) {
        before = f.rider->Position();
        f.w.Steps(1);
    }
    ASSERT_EQ(f.rider->Parent(), nullptr);
    ASSERT_EQ(f.jumps.size(), 4u);
    EXPECT_EQ(f.jumps[2], f.jumps[3]);
    // The step of the detach moved it by at most one step of walking,
    // carrying and falling: no jump back to an old place.
    EXPECT_LT(glm::length(f.rider->Position() - before), 0.3f);
    f.rider->Get<Driver>()->frame = nullptr;
    const float xAtDetach = f.rider->Position().x;
    f.w.Seconds(1.0f);
    EXPECT_NEAR(f.rider->Position().x, xAtDetach, 0.05f);  // no longer carried
    EXPECT_LT(f.rider->Position().y, -1.0f);               // falls past the platform
}

// Several bodies falling into a pile through triggers, run twice.
std::vector<float> RunPile(Lines& contacts) {
    World w;
    std::vector<Entity*> bodies;
    w.Build([&](Scene& s) {
        MakeBox(s, "Floor", {0, 0, 0}, {20, 1, 20});
        w.Watch(MakeBox(s, "Zone", {0, 3, 0}, {3, 2, 3}, true));
        for (int i = 0; i < 12; ++i) {
            auto& rb = MakeBall(s, "Ball" + std::to_string(i),
                                {0.3f * float(i % 3), 2.0f + 1.1f * float(i), 0.2f * float(i % 2)});
            bodies.push_back(&rb.GetEntity());
        }
    });
    w.Seconds(4.0f);
    contacts = w.contacts;
    std::vector<float> out;
    for (Entity* e : bodies) {
        out.push_back(e->Position().x);
        out.push_back(e->Position().y);
        out.push_back(e->Position().z);
    }
    return out;
}

TEST(Bodies, SameInputsGiveTheSameRun) {
    Lines first, second;
    const std::vector<float> a = RunPile(first);
    const std::vector<float> b = RunPile(second);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));
    EXPECT_EQ(first, second);
    EXPECT_GE(first.size(), 12u);  // the balls passed through the zone
}

}  // namespace

namespace {

TEST(Bodies, KinematicBodyMovedByCodePushesADynamicBody) {
    World w;
    Entity* pusher = nullptr;
    Entity* crate = nullptr;
    w.Build([&](Scene& s) {
        MakeBox(s, "Floor", {0, -0.5f, 0}, {20, 1, 20});
        pusher = &MakeBox(s, "Pusher", {-2, 0.5f, 0}, {1, 1, 1});
        pusher->Add<RigidBody>().isKinematic = true;
        crate = &MakeBox(s, "Crate", {0, 0.5f, 0}, {1, 1, 1});
        crate->Add<RigidBody>();
    });
    w.Seconds(0.5f);
    ASSERT_NEAR(crate->Position().x, 0.0f, 0.01f);
    for (int i = 0; i < 50; ++i) {
        pusher->Translate({0.05f, 0, 0});
        w.Steps(1);
    }
    EXPECT_NEAR(pusher->Position().x, 0.5f, 1e-4f);  // the pusher is not pushed back
    EXPECT_GT(crate->Position().x, 1.3f);             // the crate was shoved ahead of it
}

TEST(Bodies, BadAuthorValuesAreReportedAndSimulatedSafely) {
    World w;
    std::vector<std::string> lines;
    w.runtime.Log().AddSink([&](std::string_view l) { lines.emplace_back(l); });
    Entity* odd = nullptr;
    w.Build([&](Scene& s) {
        MakeBox(s, "Floor", {0, -0.5f, 0}, {20, 1, 20});
        odd = &s.CreateEntity("Odd");
        odd->SetPosition({0, 3, 0});
        auto& rb = odd->Add<RigidBody>();
        rb.mass = 0.0f;
        auto& cap = odd->Add<CapsuleCollider>();
        cap.direction = 7;
        cap.layer = 40;
        cap.height = -2.0f;  // read as its size
    });
    w.Seconds(2.0f);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Odd RigidBody mass"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("direction 7"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("layer 40"), std::string::npos) << lines[2];
    // Landed as a capsule along z (the nearest axis to 7) of radius 0.5.
    EXPECT_NEAR(odd->Position().y, 0.5f, 0.05f);
    RaycastHit hit;  // on layer 0 in place of 40: found above the floor
    ASSERT_TRUE(w.physics.Raycast({0, 5, 0}, {0, -1, 0}, 10, 1 << 0, &hit));
    EXPECT_EQ(hit.entity, odd);
}

// A scene file sets a component's fields by name, through its schema; what it
// writes there is what the physics then does. Each case adds components
// through the registry, as the loader does, sets one field by name and watches
// the world: a field described under the wrong member, or not read by the
// physics, fails.
TEST(Registration, FieldsSetByNameChangeWhatThePhysicsDoes) {
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    auto set = [&registry](Entity& e, const char* type, const char* field, auto value) {
        const ComponentType* t = registry.Find(type);
        ASSERT_NE(t, nullptr) << type;
        const FieldInfo* f = t->FindField(field);
        ASSERT_NE(f, nullptr) << type << "." << field;
        Component* c = nullptr;
        for (const auto& own : e.Components())
            if (registry.TypeOf(*own) == t) c = own.get();
        if (c == nullptr) c = &t->add(e);
        *static_cast<decltype(value)*>(f->address(*c)) = value;
    };
    struct Case {
        const char* what;
        std::function<void(Entity&)> author;  // the entity starts at (0, 5, 0)
        std::function<void(World&, Entity&)> expect;
    } cases[] = {
        {"a body falls",
         [&](Entity& e) {
             set(e, "RigidBody", "mass", 1.0f);
             set(e, "SphereCollider", "radius", 0.5f);
         },
         [](World&, Entity& e) { EXPECT_LT(e.Position().y, 4.0f); }},
        {"useGravity off: it floats",
         [&](Entity& e) {
             set(e, "RigidBody", "useGravity", false);
             set(e, "SphereCollider", "radius", 0.5f);
         },
         [](World&, Entity& e) { EXPECT_NEAR(e.Position().y, 5.0f, 1e-3f); }},
        {"isKinematic: it stays where code puts it",
         [&](Entity& e) {
             set(e, "RigidBody", "isKinematic", true);
             set(e, "BoxCollider", "size", glm::vec3(1.0f));
         },
         [](World&, Entity& e) { EXPECT_NEAR(e.Position().y, 5.0f, 1e-3f); }},
        {"a sphere's radius is where a ray meets it",
         [&](Entity& e) { set(e, "SphereCollider", "radius", 2.0f); },
         [](World& w, Entity& e) {
             RaycastHit hit;
             ASSERT_TRUE(w.physics.Raycast({0, 20, 0}, {0, -1, 0}, 30, -1, &hit));
             EXPECT_EQ(hit.entity, &e);
             EXPECT_NEAR(hit.point.y, 7.0f, 0.05f);
         }},
        {"a box's size reaches a ray off its centre",
         [&](Entity& e) { set(e, "BoxCollider", "size", glm::vec3(6.0f, 1.0f, 6.0f)); },
         [](World& w, Entity& e) {
             RaycastHit hit;
             ASSERT_TRUE(w.physics.Raycast({2.5f, 20, 0}, {0, -1, 0}, 30, -1, &hit));
             EXPECT_EQ(hit.entity, &e);
             EXPECT_NEAR(hit.point.y, 5.5f, 0.05f);
         }},
        {"a collider's layer hides it from a ray of another layer",
         [&](Entity& e) {
             set(e, "SphereCollider", "radius", 1.0f);
             set(e, "SphereCollider", "layer", int32_t(3));
         },
         [](World& w, Entity&) {
             RaycastHit hit;
             EXPECT_FALSE(w.physics.Raycast({0, 20, 0}, {0, -1, 0}, 30, 1 << 0, &hit));
             EXPECT_TRUE(w.physics.Raycast({0, 20, 0}, {0, -1, 0}, 30, 1 << 3, &hit));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Entity* e = nullptr;
        w.Build([&](Scene& s) {
            e = &s.CreateEntity("Made");
            e->SetPosition({0, 5, 0});
            c.author(*e);
        });
        w.Seconds(0.5f);
        c.expect(w, *e);
    }
}

}  // namespace
