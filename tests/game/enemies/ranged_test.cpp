// Cannons, level projectiles and the shooter's shot.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "support/game_world.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "game/enemies/canon_script.h"
#include "game/enemies/enemy_movement_projectile.h"
#include "game/enemies/enemy_shot.h"
#include "game/enemies/projectile_platform_enemy.h"

using namespace engine;
using test_support::GameWorld;

namespace {

// Makes a named entity with an audio source for a script to play. The name matters: the tests
// count plays by asking the event log for it, as in Times("sound", "Boom", "play"). The reference
// points into the world, so it must not outlive `w`.
AudioSource& Sound(GameWorld& w, const char* name, const char* clip) {
    auto& s = w.Make(name).Add<AudioSource>();
    s.clip.path = clip;
    return s;
}

// A cannon rig in a world of its own. The raw pointers refer to entities held by that world and
// are good while the entity stays in it; after Remove(*k.ball), for example, `ball` must not be
// followed.
struct Cannon {
    GameWorld w;
    Entity* cannon = nullptr;
    Entity* ball = nullptr;
    Entity* muzzle = nullptr;
    Entity* flash = nullptr;
    game::CanonScript* script = nullptr;
    // `speed` is signed: with leftRight set it runs along world x, otherwise along world z, so -6
    // fires toward -x. `turned` rotates the model and must not change the flight. Start comes
    // after the wiring, so the script begins with its fields filled in.
    Cannon(bool leftRight, float speed, glm::vec3 turned, bool withFlash) {
        cannon = &w.Make("Cannon", {2, 1, 3});
        cannon->SetEulerAngles(turned);
        muzzle = &w.Make("Muzzle", {2, 1.5f, 4});
        // `true` keeps the muzzle's world position: with the cannon turned 90 degrees, the crystal
        // test still counts on the shot leaving from (2, 1.5, 4).
        muzzle->SetParent(cannon, true);
        ball = &w.Make("Ball", {40, 40, 40}, "EnemyProjectile");
        auto& body = ball->Add<RigidBody>();
        // Gravity would add downward speed in flight, and the velocity is compared with the launch
        // velocity half a second after the shot.
        body.useGravity = false;
        ball->Add<SphereCollider>().isTrigger = true;
        script = &cannon->Add<game::CanonScript>();
        script->cannonBall = ball->Ref();
        script->ballRb = &body;
        script->firePos = muzzle->Ref();
        script->fireBallAudio = &Sound(w, "Boom", "fireball.wav");
        script->speed = speed;
        script->leftRight = leftRight;
        // Without a flash, fireVFX stays unset and the cannon must fire all the same.
        if (withFlash) {
            flash = &w.Make("Flash");
            flash->SetActive(false);
            script->fireVFX = flash->Ref();
        }
        w.Start();
    }
};

TEST(CanonScript, FiresEveryThreeSecondsAlongAWorldAxis) {
    struct Case {
        bool leftRight;
        float speed;
        glm::vec3 turned;
        bool flash;
        glm::vec3 velocity;
    } cases[] = {
        {true, 6, {0, 0, 0}, true, {6, 0, 0}},
        {true, 6, {0, 70, 0}, true, {6, 0, 0}},  // the model's turn plays no part
        {true, -6, {0, 180, 0}, false, {-6, 0, 0}},
        {false, 4, {0, -90, 0}, false, {0, 0, 4}},
    };
    for (const auto& c : cases) {
        Cannon k(c.leftRight, c.speed, c.turned, c.flash);
        EXPECT_FALSE(k.ball->ActiveSelf()) << "the ball waits hidden";
        // Takes in the shots at 3, 6 and 9 s and stops short of the one due at 12 s.
        k.w.RunTo(9.5);
        const auto shots = k.w.Times("sound", "Boom", "play");
        ASSERT_EQ(shots.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(shots[i], 3.0 * (i + 1), 1.0 / 60 + 1e-6);
        EXPECT_NEAR(glm::distance(k.ball->Get<RigidBody>()->Velocity(), c.velocity), 0.0f, 1e-4f);
        // Half a second after the third shot, the one ball is half a second from the muzzle.
        const glm::vec3 expected = k.muzzle->Position() + c.velocity * float(9.5 - shots[2]);
        // In the first case the ball has flown 6 * 0.5 = 3 units, from x = 2 to x = 5. At that
        // speed a 60 fps frame covers 0.1 units, so 0.15 forgives one frame of lag but not two.
        EXPECT_NEAR(glm::distance(k.ball->Position(), expected), 0.0f, 0.15f);
        if (c.flash) {
            EXPECT_EQ(k.w.Times("active", "Flash", "shown").size(), 3u);
        }
    }
}

TEST(CanonScript, KeepsFiringWhenItsBallIsRemovedBySomethingElse) {
    Cannon k(true, 6, {0, 0, 0}, true);
    k.w.RunTo(3.5);
    // Falls between the first shot at 3 s and the second at 6 s, so two more shots come due with
    // no ball to throw.
    k.w.Scene().Remove(*k.ball);
    k.w.RunTo(9.5);
    EXPECT_EQ(k.w.Times("sound", "Boom", "play").size(), 3u) << "the rhythm goes on, harmlessly";
}

// The cases add up to one rule: a solid collider, a character mover or the Player tag bursts the
// shot, while an object with nothing but a trigger lets it pass, whatever its tag. A solid
// collider wins over a trigger on the same object, as the plank shows.
TEST(ProjectilePlatformEnemy, BurstsOnWhatBlocksItAndFliesThroughTriggerVolumes) {
    struct Case {
        const char* what;
        const char* tag;
        bool solid;      // a solid box collider
        bool trigger;    // a trigger box collider
        bool mover;      // a character mover
        bool bursts;
    };
    const Case cases[] = {
        {"a wall", "Untagged", true, false, false, true},
        {"the hero", "Player", false, false, true, true},
        {"the hero's tag alone", "Player", false, false, false, true},
        {"an enemy's body", "Untagged", false, false, true, true},
        {"a plank with its trigger above the deck", "Untagged", true, true, false, true},
        {"a crystal", "Jewel", false, true, false, false},
        {"a checkpoint volume", "Untagged", false, true, false, false},
        {"the sea below the level", "Floor", false, true, false, false},
    };
    for (const Case& c : cases) {
        GameWorld w;
        Entity& shot = w.Make("Shot", {3, 1, 7}, "EnemyProjectile");
        Entity& fx = w.Make("Explosion");
        fx.SetActive(false);
        auto& p = shot.Add<game::ProjectilePlatformEnemy>();
        p.explosionEffect = fx.Ref();
        p.explosionAudio = &Sound(w, "Bang", "explosion.wav");
        // Stands far from the shot, which has no collider here anyway: the contacts come from the
        // SendTriggerEnter calls alone.
        Entity& other = w.Make("Other", {30, 0, 0}, c.tag);
        if (c.solid) other.Add<BoxCollider>();
        if (c.trigger) other.Add<BoxCollider>().isTrigger = true;
        if (c.mover) other.Add<CharacterMover>();
        w.Start();
        shot.SendTriggerEnter(other);
        shot.SendTriggerEnter(other);  // a second contact in the same step
        w.Frames(1);
        EXPECT_EQ(!shot.ActiveSelf(), c.bursts) << c.what;
        EXPECT_EQ(fx.ActiveSelf(), c.bursts) << c.what;
        EXPECT_EQ(w.Times("sound", "Bang", "play").size(), c.bursts ? 1u : 0u) << c.what << ": one burst at most";
        if (c.bursts) {
            // The burst has to move the effect to where the shot was.
            EXPECT_NEAR(glm::distance(fx.Position(), glm::vec3(3, 1, 7)), 0.0f, 1e-5f) << c.what;
        }
    }
}

// A real cannon of the Beach levels fires through a crystal standing in its
// line of fire and bursts on the wall behind it; the crystal stays.
TEST(ProjectilePlatformEnemy, ACannonBallFliesThroughACrystalToTheWallBehind) {
    Cannon c(true, 7.0f, {0, 90, 0}, false);
    GameWorld& w = c.w;
    Entity& fx = w.Make("Burst");
    fx.SetActive(false);
    // explosionAudio stays unset, so this burst also has to work without a sound.
    auto& p = c.ball->Add<game::ProjectilePlatformEnemy>();
    p.explosionEffect = fx.Ref();
    // In the ball's path along +x: a crystal 3 units out, a wall 8 units out.
    Entity& crystal = w.Make("Crystal", {5, 1.5f, 4}, "Jewel");
    auto& gem = crystal.Add<SphereCollider>();
    gem.isTrigger = true;
    gem.radius = 0.55f;
    Entity& wall = w.Make("Wall", {10, 1.5f, 4});
    wall.Add<BoxCollider>().size = glm::vec3(0.4f, 4, 4);
    w.Frames(1);
    // At 7 units a second the ball meets the wall, 8 units out, after little more than a second.
    // Stopping at 5 s matters: the shot due at 6 s would use the same ball again.
    w.RunTo(3.0 + 2.0);  // the first shot at 3 s, two seconds of flight
    EXPECT_TRUE(crystal.ActiveSelf());
    ASSERT_FALSE(c.ball->ActiveSelf()) << "the ball burst";
    ASSERT_TRUE(fx.ActiveSelf());
    // The crystal reaches from x = 4.45 to 5.55 and the wall's near face is at 9.8, so 9 tells the
    // two apart.
    EXPECT_GT(fx.Position().x, 9.0f) << "at the wall, not at the crystal";
}

// The shooter's attack clip throws the shot through its event.
TEST(EnemyShot, TheAttackClipThrowsPooledShotsInTurn) {
    GameWorld w;
    Entity& hero = w.Make("Player", {0, 0, -5}, "Player");
    Entity& shooter = w.Make("Shooter", {0, 0, 0});
    w.Make("Body").SetParent(&shooter, false);
    auto& anim = shooter.Add<Animator>();
    anim.controller.path = "shooter.json";
    shooter.Add<game::EnemyMovementProjectile>().enemyAnimtor = &anim;
    auto& gun = shooter.Add<game::EnemyShot>();
    Entity& muzzle = w.Make("Muzzle", {0, 1, 0.8f});
    // As a child of the shooter the muzzle turns with it. It starts on the +z side while the hero
    // stands at z = -5, so the shooter must turn round before a throw can go the right way.
    muzzle.SetParent(&shooter, true);
    for (int i = 0; i < 2; ++i) {
        Entity& s = w.Make("Shot" + std::to_string(i), {50, 50, 50}, "EnemyProjectile");
        s.Add<RigidBody>().useGravity = false;
        s.Add<SphereCollider>().isTrigger = true;
        gun.projectiles.push_back(s.Ref());
    }
    gun.muzzle = muzzle.Ref();
    gun.shotSpeed = 8;
    gun.shotAudio = &Sound(w, "Pew", "fireball.wav");
    w.Start();
    EXPECT_FALSE(gun.projectiles[0].Get()->ActiveSelf()) << "the pool waits hidden";
    w.RunTo(6.3);
    const auto shots = w.Times("sound", "Pew", "play");
    const auto attacks = w.Times("anim", "Shooter", "trigger B_Attack");
    ASSERT_EQ(attacks.size(), 4u);
    ASSERT_EQ(shots.size(), 3u) << "each attack's clip throws one shot (the fourth is still winding up)";
    // The throw comes from an event inside the clip, hence later than the trigger that starts the
    // clip.
    for (size_t i = 0; i < shots.size(); ++i) EXPECT_GT(shots[i], attacks[i]);
    EXPECT_EQ(gun.NextIndex(), 1) << "three shots from a pool of two wrap round";
    // The pool is used in the order 0, 1, 0, so the third and latest shot is entry 0.
    Entity* last = gun.projectiles[0].Get();
    EXPECT_TRUE(last->ActiveSelf());
    const glm::vec3 v = last->Get<RigidBody>()->Velocity();
    EXPECT_NEAR(v.z, -8.0f, 1e-3f) << "thrown the way the shooter turned, toward the hero";
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    (void)hero;
}

}  // namespace
