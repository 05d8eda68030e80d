// Guards and patrollers: ranges, attack rhythm, facing, the patrol and the
// defeat by the hero's touch.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "support/game_world.h"
#include "engine/anim/animator.h"
#include "engine/platform/game_math.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_movement_projectile.h"
#include "game/enemies/enemy_shot.h"
#include "game/enemies/flat_enemy_movement.h"
#include "game/hazards/trap_audio.h"

using namespace engine;
using test_support::GameWorld;

namespace {

// A guard or a shooter at the origin facing +x, and the hero at `hero`.
struct Watcher {
    // The world holds the entities, so the pointers below stay usable for as long as this struct
    // does, except for an entity a test removes.
    GameWorld w;
    Entity* enemy = nullptr;
    Entity* hero = nullptr;
    Watcher(bool shooter, glm::vec3 heroAt) {
        hero = &w.Make("Player", heroAt, "Player");
        enemy = &w.Make("Enemy");
        // A yaw of 90 degrees points forward along +x, the direction from which the facing test
        // measures how far the enemy has turned.
        enemy->SetEulerAngles({0, 90, 0});
        // The parts the game's clips move.
        w.Make("Body").SetParent(enemy, false);
        w.Make("Arm").SetParent(enemy, false);
        if (shooter)
            enemy->Add<game::EnemyShot>();
        else
            enemy->Add<game::TrapAudio>();
        auto& anim = enemy->Add<Animator>();
        anim.controller.path = shooter ? "shooter.json" : "guard.json";
        if (shooter)
            enemy->Add<game::EnemyMovementProjectile>().enemyAnimtor = &anim;
        else
            enemy->Add<game::EnemyController>().enemyAnimtor = &anim;
        // Started last, once the clip's parts, the components and the animator they drive are in
        // place.
        w.Start();
    }
    // Reads the attack times back from the world's log rather than from the enemy. The two kinds
    // fire differently named triggers, so the flag must match the one given to the constructor.
    std::vector<double> Attacks(bool shooter) {
        return w.Times("anim", "Enemy", shooter ? "trigger B_Attack" : "trigger Attack 01");
    }
};

TEST(EnemyRange, AttacksAtTheRangeAndNotJustBeyond) {
    struct Case {
        bool shooter;
        glm::vec3 hero;
        bool attacks;
    } cases[] = {
        {false, {0, 0, 3}, true},       {false, {0, 0, 3.01f}, false}, {false, {0, 3, 0}, true},
        {false, {1.8f, 0, 2.4f}, true},  // 3 in 3D
        {false, {0, 2.2f, 2.2f}, false},  // 3.11 in 3D, though only 2.2 away in z
        {true, {0, 0, -7}, true},       {true, {0, 0, -7.01f}, false}, {true, {4.2f, 0, 5.6f}, true},
    };
    for (const auto& c : cases) {
        Watcher s(c.shooter, c.hero);
        // Compared exactly later on, with no tolerance, since an enemy out of range should not
        // write a new rotation at all.
        const glm::quat before = s.enemy->Rotation();
        s.w.Frames(30);
        EXPECT_EQ(!s.Attacks(c.shooter).empty(), c.attacks)
            << (c.shooter ? "shooter" : "guard") << " hero at " << c.hero.x << "," << c.hero.y << "," << c.hero.z;
        if (!c.attacks) {
            EXPECT_EQ(s.enemy->Rotation(), before) << "out of range it does not turn either";
        }
    }
}

// The hero never moves, so the gaps between attacks come from the enemy's own rhythm and not from
// the range check.
TEST(EnemyRange, AttacksAtOnceThenEveryTwoSecondsWhileTheHeroStays) {
    for (bool shooter : {false, true}) {
        Watcher s(shooter, {0, 0, 2});
        // Attacks fall near 0, 2, 4 and 6 s. Even if every gap is two frames late, the fourth
        // comes at about 6.12 s, and a fifth cannot come before 8 s.
        s.w.RunTo(6.5);
        const auto a = s.Attacks(shooter);
        ASSERT_EQ(a.size(), 4u) << shooter;
        EXPECT_NEAR(a[0], 1.0 / 60, 1e-6) << "in the first frame the hero is in range";
        // The routine frees the next attack after 2 s; it starts in the next frame's update.
        for (size_t i = 1; i < a.size(); ++i) {
            EXPECT_GE(a[i] - a[i - 1], 2.0 - 1e-6) << i;
            // Two frames of slack, one for the wait to end on a frame and one for the next update,
            // so a gap of up to about 2.033 s passes.
            EXPECT_LE(a[i] - a[i - 1], 2.0 + 2.0 / 60 + 1e-6) << i;
        }
    }
}

TEST(EnemyRange, AStartedAttackRunsItsTwoSecondsAndAHiddenHeroStillCounts) {
    Watcher s(false, {0, 0, 2});
    // One frame is enough to start the first attack, as the hero begins within the guard's range
    // of 3.
    s.w.Frames(1);
    s.hero->SetPosition({0, 0, 50});  // out of range at once
    s.w.RunTo(1.0);
    // Back in range at 1 s, halfway through the attack. Leaving and returning must not restart the
    // rhythm.
    s.hero->SetPosition({0, 0, 2});
    s.w.Frames(1);
    EXPECT_EQ(s.Attacks(false).size(), 1u) << "no second attack before the first one's 2 s";
    s.hero->SetActive(false);  // the hero died where he stood
    // The first attack's 2 s end shortly after 2.0, so by 2.5 the second has begun against the
    // inactive hero.
    s.w.RunTo(2.5);
    EXPECT_EQ(s.Attacks(false).size(), 2u);
    // Removed while the second attack is still running. That one ends soon after 4 s, so by 6 s a
    // third would show if the hero still counted.
    s.w.Scene().Remove(*s.hero);
    s.w.RunTo(6.0);
    EXPECT_EQ(s.Attacks(false).size(), 2u) << "a removed hero is no target";
}

// The hero's offsets in x and y must not skew the final facing: a hero at (3, 2, 4) still leaves
// the enemy looking straight along +z.
TEST(EnemyFacing, SettlesAlongZTowardTheHerosSide) {
    struct Case {
        bool shooter;
        glm::vec3 hero;
        float z;  // forward's z once settled
    } cases[] = {
        {false, {0.5f, 1.5f, 2}, 1},
        {false, {-1, -1, -2}, -1},
        {true, {3, 2, 4}, 1},
        {true, {-3, 0, -5}, -1},
    };
    for (const auto& c : cases) {
        Watcher s(c.shooter, c.hero);
        // Three frames are 0.05 s, so at 5 radians a second the turn is 0.25 radians, about 14.3
        // degrees, well short of the quarter turn needed.
        s.w.Frames(3);
        // Forward starts as +x, so its x is the cosine of the angle turned. The clamp keeps a
        // rounding error just past 1 from making acos return NaN.
        const float turned = glm::degrees(std::acos(glm::clamp(s.enemy->Forward().x, -1.0f, 1.0f)));
        EXPECT_NEAR(turned, glm::degrees(5.0f * 3 / 60), 0.5f) << "at most 5 radians a second";
        // A quarter turn of 1.571 radians takes about 0.31 s, or 19 frames, so a further 60 leave
        // it settled.
        s.w.Frames(60);
        EXPECT_NEAR(s.enemy->Forward().z, c.z, 1e-4f);
        EXPECT_NEAR(s.enemy->Forward().y, 0.0f, 1e-4f) << "never aims up or down";
    }
}

// With several axes switched on just one moves: x goes before z in the first case and y before z
// in the second.
TEST(FlatEnemyMovement, PatrolsOneAxisAndFacesTheWayItWalksAlongX) {
    struct Case {
        bool x, y, z;
        int axis;  // the coordinate that moves, -1 none
    } cases[] = {{true, false, true, 0}, {false, true, true, 1}, {false, false, true, 2}, {false, false, false, -1}};
    for (const auto& c : cases) {
        GameWorld w;
        Entity& e = w.Make("Crab", {1, 0, 5});
        w.Make("Body").SetParent(&e, false);
        auto& anim = e.Add<Animator>();
        anim.controller.path = "patroller.json";
        auto& p = e.Add<game::FlatEnemyMovement>();
        p.enemyAnimtor = &anim;
        p.maxDistance = 4;
        p.speed = 2;
        p.moveX = c.x;
        p.moveY = c.y;
        p.moveZ = c.z;
        w.Start();
        // The walk flag is set by the start alone, before a frame has run, and also for the case
        // that has no axis to move on.
        EXPECT_TRUE(anim.GetBool("Walk Forward"));
        w.RunTo(1.0, 50);
        const glm::vec3 start(1, 0, 5);
        for (int i = 0; i < 3; ++i) {
            // At speed 2 the patrol is 2 units out after 1 s, half of its stroke of 4. The other
            // coordinates must keep their starting values.
            const float expected = start[i] + (i == c.axis ? 2.0f : 0.0f);
            EXPECT_NEAR(e.Position()[i], expected, 1e-3f) << "axis " << i << " of case " << c.axis;
        }
        EXPECT_NEAR(e.EulerAngles().y, 90.0f, 1e-3f) << "x rising or still faces +x";
        // The far end is reached at 4 / 2 = 2 s, so at 3 s the patrol is on its way back and x is
        // falling if x is the moving axis.
        w.RunTo(3.0, 50);
        EXPECT_NEAR(e.EulerAngles().y, c.axis == 0 ? 270.0f : 90.0f, 1e-3f) << "x falling faces -x";
    }
}

TEST(EnemyDefeat, TheHerosTouchRemovesTheEnemyAndClonesAtTheHero) {
    for (bool patroller : {false, true}) {
        GameWorld w;
        Entity& enemy = w.Make("Enemy", {0, 0, 0});
        // The hero stands apart from the enemy and is turned by 30 degrees, so clones made with
        // the enemy's position or rotation would fail the checks below.
        Entity& hero = w.Make("Player", {0.6f, 0.2f, -0.4f}, "Player");
        hero.SetEulerAngles({0, 30, 0});
        Entity& crab = w.Make("Crab");
        const TemplateRef boom = test_support::MarkerTemplate::Ref("Boom");
        const TemplateRef growl = test_support::MarkerTemplate::Ref("DefeatSound");
        if (patroller) {
            auto& p = enemy.Add<game::FlatEnemyMovement>();
            p.explosionEffect = boom;
            p.destroyAudio = growl;
        } else {
            auto& g = enemy.Add<game::EnemyController>();
            g.explosionEffect = boom;
            g.destroyAudio = growl;
        }
        w.Start();
        // The reference reads empty once the entity is gone, so it can be tested after the
        // removal, when the plain C++ reference must no longer be used.
        EntityRef ref = enemy.Ref();
        enemy.SendTriggerEnter(crab);
        w.Frames(1);
        ASSERT_TRUE(ref) << "other contacts are ignored";
        enemy.SendTriggerEnter(hero);
        enemy.SendTriggerEnter(hero);  // two contacts in one step defeat it once
        w.Frames(1);
        EXPECT_FALSE(ref);
        std::vector<std::string> created;
        for (const auto& e : w.Events("create")) created.push_back(e.entity);
        // Comparing the whole list checks the names, their order and that the second contact
        // created nothing more.
        EXPECT_EQ(created, (std::vector<std::string>{"Boom", "DefeatSound"})) << "explosion, then sound, once";
        for (const char* name : {"Boom", "DefeatSound"}) {
            Entity* fx = w.Scene().FindByUniqueName(name);
            ASSERT_NE(fx, nullptr);
            EXPECT_NEAR(glm::distance(fx->Position(), hero.Position()), 0.0f, 1e-5f) << name << " at the hero";
            // A quaternion and its negative are the same rotation, so the absolute dot product is
            // compared with 1 instead of the components.
            EXPECT_GT(std::abs(glm::dot(fx->Rotation(), hero.Rotation())), 1.0f - 1e-5f);
        }
    }
}

}  // namespace
