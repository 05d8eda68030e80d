/*
 * Exercises entity transforms in small scenes: a test places entities by world or local values,
 * changes a parent, then reads world values back to see that they follow the hierarchy. A fresh
 * Runtime per test supplies the scene, so nothing carries over between tests. Angles are in
 * degrees; a turn of +90 about y takes +z to +x, and a positive x angle looks down. The last test
 * provokes refused parenting and compares the hierarchy before and after.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/game_math.h"
#include "engine/scene/runtime.h"

using namespace engine;

namespace {
// The tolerance is absolute and per component, because rotations leave rounding error; comparisons
// of Euler angles pass a looser 1e-3.
void ExpectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, WorldValuesFollowParents) {
    Runtime rt;
    Scene& s = rt.GetScene();
    Entity& parent = s.CreateEntity("Platform");
    Entity& child = s.CreateEntity("Hero", &parent);
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    ExpectVec(child.Position(), {12, 0, 0});  // local +z turned to +x, doubled
    ExpectVec(child.Forward(), {1, 0, 0});
    ExpectVec(child.LossyScale(), {2, 2, 2});

    // Setting a world position solves for the local one: (10,5,0) less the parent's (10,0,0) is
    // (0,5,0), the turn about y leaves that alone, and halving for the scale gives (0,2.5,0).
    child.SetPosition({10, 5, 0});
    ExpectVec(child.Position(), {10, 5, 0});
    ExpectVec(child.LocalPosition(), {0, 2.5f, 0});
    parent.Translate({1, 0, 0});  // the cached world value must follow
    ExpectVec(child.Position(), {11, 5, 0});
}

TEST(Transform, ReparentingKeepsWorldPose) {
    Runtime rt;
    Scene& s = rt.GetScene();
    Entity& platform = s.CreateEntity("Platform");
    Entity& hero = s.CreateEntity("Hero");
    platform.SetPosition({3, 1, -2});
    platform.SetEulerAngles({0, 45, 0});
    hero.SetPosition({4, 2, 0});
    hero.SetEulerAngles({0, 10, 0});

    hero.SetParent(&platform, true);
    ExpectVec(hero.Position(), {4, 2, 0});
    ExpectVec(hero.EulerAngles(), {0, 10, 0}, 1e-3f);

    platform.Translate({1, 0, 0});  // carried along
    ExpectVec(hero.Position(), {5, 2, 0});

    hero.SetParent(nullptr, true);
    ExpectVec(hero.Position(), {5, 2, 0});
    platform.Translate({1, 0, 0});
    ExpectVec(hero.Position(), {5, 2, 0});
}

TEST(Transform, LookAtAndRotateAround) {
    Runtime rt;
    Entity& cam = rt.GetScene().CreateEntity("Camera");
    cam.SetPosition({0, 5, -5});
    cam.LookAt({0, 0, 0});
    // From (0,5,-5) the origin lies 5 down and 5 ahead, hence a pitch of 45 degrees.
    ExpectVec(cam.EulerAngles(), {45, 0, 0}, 1e-3f);
    const glm::vec3 before = cam.EulerAngles();
    cam.LookAt(cam.Position());  // looking at itself keeps the orientation
    ExpectVec(cam.EulerAngles(), before, 1e-3f);

    Entity& moon = rt.GetScene().CreateEntity("Moon");
    moon.SetPosition({1, 0, 0});
    moon.RotateAround({0, 0, 0}, {0, 1, 0}, 90.0f);
    ExpectVec(moon.Position(), {0, 0, -1});
}

// Parenting that would make an entity its own ancestor is refused loudly, in
// every build, naming both entities, and leaves the hierarchy as it was.
TEST(Transform, ParentingIntoOwnSubtreeThrowsAndChangesNothing) {
    Runtime rt;
    Scene& s = rt.GetScene();
    Entity& root = s.CreateEntity("Root");
    Entity& child = s.CreateEntity("Child", &root);
    Entity& grandchild = s.CreateEntity("Grandchild", &child);
    // The descendants have no local offset, so Grandchild shows this position at the end only if
    // its chain of parents up to Root is unbroken.
    root.SetPosition({1, 2, 3});
    struct Case {
        Entity* entity;
        Entity* parent;
        const char* message;
    };
    for (Case c : {Case{&root, &root, "cannot put Root under Root"}, Case{&root, &child, "cannot put Root under Child"},
                   Case{&root, &grandchild, "cannot put Root under Grandchild"},
                   Case{&child, &grandchild, "cannot put Child under Grandchild"}}) {
        SCOPED_TRACE(c.message);
        Entity* parentBefore = c.entity->Parent();
        try {
            c.entity->SetParent(c.parent);
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(c.entity->Parent(), parentBefore);
    }
    // Copying the children into a vector compares count, order and identity at once, so a
    // half-done move would show as an extra or missing entry.
    auto list = [](const Entity& e) { return std::vector<Entity*>(e.Children().begin(), e.Children().end()); };
    EXPECT_EQ(list(root), std::vector<Entity*>{&child});
    EXPECT_EQ(list(child), std::vector<Entity*>{&grandchild});
    EXPECT_TRUE(grandchild.Children().empty());
    ExpectVec(grandchild.Position(), {1, 2, 3});
}
