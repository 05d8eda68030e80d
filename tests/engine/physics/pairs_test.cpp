// Which objects meet: moving ones among themselves, moving ones with ones
// that have come to rest (the still ones sit in their own tree), and ones at
// rest set moving again. Each case ends in a contact or a bounce that only a
// pair found in time gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "physics_fixture.h"

using namespace engine;
using namespace physics_fixtures;

namespace {

// A ball without gravity flies at 3 m/s along x behind a trigger box, moved
// by code, that flies with it `gap` ahead, stops after 0.5 s and waits: the ball
// must enter it as soon as it reaches it, once, however close the box
// stopped.
struct StopCase {
    const char* name;
    float gap;  // between the ball's front and the box's back while both fly
};

class StopsAhead : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopsAhead, TheBallStillEntersTheBoxThatStopped) {
    World w;
    RigidBody* ball = nullptr;
    Entity* box = nullptr;
    const float speed = 3.0f;
    w.Build([&](Scene& s) {
        ball = &MakeBall(s, "Ball", {-6, 0, 0}, 0.5f);
        ball->useGravity = false;
        box = &MakeBox(s, "Box", {-6 + 0.5f + GetParam().gap + 0.5f, 0, 0}, {1, 1, 1}, true);
        w.Watch(*box);
    });
    ball->SetVelocity({speed, 0, 0});
    for (int i = 0; i < 30; ++i) {
        box->Translate({speed * Runtime::kFixedStep, 0, 0});
        w.Steps(1);
    }
    EXPECT_TRUE(w.contacts.empty()) << "met while both flew";
    // Within the step in which the ball is two steps' travel into the box.
    const float back = box->Position().x - 0.5f;
    for (int i = 0; i < 200 && ball->GetEntity().Position().x + 0.5f < back + 2 * speed * Runtime::kFixedStep; ++i)
        w.Steps(1);
    EXPECT_EQ(w.contacts, (Lines{"Box enter Ball"}));
    w.Seconds(0.2f);
    EXPECT_EQ(w.contacts, (Lines{"Box enter Ball"}));
}

INSTANTIATE_TEST_SUITE_P(Gaps, StopsAhead,
                         ::testing::Values(StopCase{"Touching", 0.01f}, StopCase{"Close", 0.1f},
                                           StopCase{"WithinAStepsReach", 0.3f}, StopCase{"Farther", 0.8f},
                                           StopCase{"Far", 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two balls without gravity, no friction and full bounce, on one line: the
// left one flies right at 2 m/s; the right one flies left, or stands still
// (and so comes to rest), or is still for a second and then flies left.
struct BounceCase {
    const char* name;
    float rightSpeed;   // towards the left ball
    float rightWaits;   // seconds it stands before it sets off
};

class Bounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(Bounce, BallsMeetAndPartAgain) {
    World w;
    RigidBody* left = nullptr;
    RigidBody* right = nullptr;
    w.Build([&](Scene& s) {
        left = &MakeBall(s, "Left", {-3, 0, 0}, 0.5f);
        right = &MakeBall(s, "Right", {3, 0, 0}, 0.5f);
        for (RigidBody* rb : {left, right}) {
            rb->useGravity = false;
            rb->angularDrag = 0.0f;
            auto* sphere = rb->GetEntity().Get<SphereCollider>();
            sphere->friction = 0.0f;
            sphere->bounciness = 1.0f;
        }
    });
    left->SetVelocity({2, 0, 0});
    w.Seconds(GetParam().rightWaits);
    right->SetVelocity({-GetParam().rightSpeed, 0, 0});
    w.Seconds(4.0f);
    // Each was pushed back by the other: equal balls swap their speeds.
    EXPECT_NEAR(left->Velocity().x, -GetParam().rightSpeed, 0.3f) << "the left ball was not stopped or turned";
    EXPECT_NEAR(right->Velocity().x, 2.0f, 0.3f) << "the right ball was not struck";
    EXPECT_LT(left->GetEntity().Position().x, right->GetEntity().Position().x) << "they passed through each other";
    EXPECT_GT(right->GetEntity().Position().x - left->GetEntity().Position().x, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Meetings, Bounce,
                         ::testing::Values(BounceCase{"BothFly", 2.0f, 0.0f}, BounceCase{"RightStands", 0.0f, 0.0f},
                                           BounceCase{"RightSetsOffLate", 1.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A kinematic trigger left standing (at rest from the start) is moved by code
// onto a ball that stands still too, then away again.
TEST(Pairs, AStillTriggerMovedOntoAStillBallMeetsItAndLeaves) {
    World w;
    Entity* zone = nullptr;
    w.Build([&](Scene& s) {
        MakeBall(s, "Ball", {4, 0, 0}, 0.5f).useGravity = false;
        zone = &MakeBox(s, "Zone", {0, 0, 0}, {1, 1, 1}, true);
        zone->Add<RigidBody>().isKinematic = true;
        w.Watch(*zone);
    });
    w.Seconds(0.5f);
    zone->SetPosition({4, 0, 0});
    w.Steps(1);
    EXPECT_EQ(w.contacts, (Lines{"Zone enter Ball"}));
    w.Seconds(0.5f);
    zone->SetPosition({0, 0, 0});
    w.Steps(1);
    EXPECT_EQ(w.contacts, (Lines{"Zone enter Ball", "Zone exit Ball"}));
}

}  // namespace

// A field of still trigger boxes, 3 m apart in rows 2 m apart, built in one
// step: a row alone goes into the tree of still objects box by box, a whole
// field as one piece. After the first step one box of the ball's row is
// removed and another moved away by code; then a ball flies along the row.
struct FieldCase {
    const char* name;
    int rows;
};

class StillField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(StillField, TheBallMeetsEveryBoxLeftInItsRowAndQueriesSeeTheField) {
    World w;
    const int rows = GetParam().rows, row = rows / 2;
    auto name = [](int i, int j) { return "Box-" + std::to_string(i) + "-" + std::to_string(j); };
    std::map<std::string, Entity*> boxes;
    RigidBody* ball = nullptr;
    w.Build([&](Scene& s) {
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < 20; ++i)
                boxes[name(i, j)] = &MakeBox(s, name(i, j), {3.0f * i, 0, 2.0f * j}, {1, 1, 1}, true);
        ball = &MakeBall(s, "Ball", {-3, 0, 2.0f * row}, 0.3f);
        ball->useGravity = false;
        w.Watch(ball->GetEntity());
    });
    w.Steps(1);
    w.Scene().Remove(*boxes[name(7, row)]);
    boxes[name(12, row)]->SetPosition({36, 5, 2.0f * row});
    w.Steps(1);

    RaycastHit hit;
    for (const auto& [i, j] : {std::pair{3, row}, std::pair{19, rows - 1}, std::pair{0, 0}}) {
        ASSERT_TRUE(w.physics.Raycast({3.0f * i, 3, 2.0f * j}, {0, -1, 0}, 10, -1, &hit, true)) << name(i, j);
        EXPECT_EQ(hit.entity->Name(), name(i, j));
    }
    EXPECT_FALSE(w.physics.Raycast({21, 3, 2.0f * row}, {0, -1, 0}, 3.5f, -1, &hit, true)) << "the removed box";
    EXPECT_FALSE(w.physics.Raycast({36, 3, 2.0f * row}, {0, -1, 0}, 3.5f, -1, &hit, true)) << "the moved box";
    std::vector<Entity*> near;
    w.physics.OverlapSphere({15, 0, 2.0f * row}, 1.6f, -1, near, true);
    Lines nearNames;
    for (Entity* e : near) nearNames.push_back(e->Name());
    Lines expectNear;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < 20; ++i)
            if (i == 5 && std::abs(j - row) <= 1) expectNear.push_back(name(i, j));
    EXPECT_EQ(nearNames, expectNear);

    ball->SetVelocity({6, 0, 0});
    w.Seconds(11.5f);
    Lines expect;
    for (int i = 0; i < 20; ++i) {
        if (i == 7 || i == 12) continue;
        expect.push_back("Ball enter " + name(i, row));
        expect.push_back("Ball exit " + name(i, row));
    }
    EXPECT_EQ(w.contacts, expect);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StillField,
                         ::testing::Values(FieldCase{"OneRow", 1}, FieldCase{"Field", 20}),
                         [](const auto& info) { return std::string(info.param.name); });
