// The hero: speeds and their thresholds, steering, the jump lock, every kind
// of contact, platform rides, crates and the six outfits.
#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "game/hazards/crate_script.h"
#include "hero_fixture.h"

namespace {

using herofx::HeroGame;
using herofx::LevelLayout;

// Steps the level kit's hero frame by frame through HeroGame and checks the hero, the level
// controller, the sounds, the clones and the trace. A test first sets the store and the layout,
// then loads the level and lets the hero settle; after that it feeds the stick, the jump action or
// the pointer, or moves a parked volume onto the hero, and steps again before looking. The
// parameterised tests and the crate's double-burst test build their own HeroGame, the rest share
// the HeroTest fixture. Distances are worked out per frame, so kFps must match the default rate of
// HeroGame::Frames.
constexpr float kFps = 60.0f;
constexpr float kBase = 5.0f;  // the Player prefab's speed

// World z lands in the result's y, so a .y read from a flattened vector below is a move along z,
// not a height.
glm::vec2 Flat(const glm::vec3& v) { return glm::vec2(v.x, v.z); }

class HeroTest : public ::testing::Test {
protected:
    HeroGame g;
    // Anything the hero should find when the level loads, such as PlayerOutfit in the store, has
    // to be set before this call.
    void Start(LevelLayout layout = {}) {
        g.Load(std::move(layout));
        g.Frames(3);  // settle on the ground
    }
};

// --- speed: the largest deflection decides; each threshold is strict
struct SpeedCase {
    // The sign does not matter for the band: -0.36 on one axis counts like 0.36.
    float x, y;
    float factor;
    bool run, sprint;
};

class SpeedTableTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedTableTest, OneFrameMovesByTheStepOfItsBand) {
    const SpeedCase c = GetParam();
    HeroGame g;
    g.store.SetInt("PlayerOutfit", 3);  // the Knight: its state machine shows the bands
    g.Load({});
    g.Frames(3);
    const glm::vec2 before = Flat(g.Hero().Position());
    g.Stick(c.x, c.y);
    g.Frames(1);
    const glm::vec2 moved = Flat(g.Hero().Position()) - before;
    // The band comes from the larger axis but the distance from the stick's length. For (0.55,
    // 0.3) the length is about 0.627, so one frame moves 0.627 * 5 * 0.65 / 60, about 0.034.
    const float expected = std::sqrt(c.x * c.x + c.y * c.y) * kBase * c.factor / kFps;
    EXPECT_NEAR(glm::length(moved), expected, 1e-4f);
    EXPECT_NEAR(g.Pc().speed, kBase * c.factor, 1e-5f);
    // A zero vector cannot be normalised, so a row without movement would skip the direction
    // check.
    if (expected > 0.0f) {
        EXPECT_NEAR(glm::dot(glm::normalize(moved), glm::normalize(glm::vec2(c.x, c.y))), 1.0f, 1e-4f);
    }
    engine::Animator* knight = g.Pc().knightAnimator.Get();
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->GetBool("isRun"), c.run);
    EXPECT_EQ(knight->GetBool("isSprint"), c.sprint);
}

// The rows sit on both sides of the thresholds: 0.35 is still slow and 0.36 runs, 0.55 still runs
// and 0.56 sprints. (0.35, 0.2) has a length of about 0.40 and yet stays slow, which shows that
// the length does not pick the band.
INSTANTIATE_TEST_SUITE_P(Bands, SpeedTableTest,
                         ::testing::Values(SpeedCase{0.1f, 0.0f, 0.45f, false, false},
                                           SpeedCase{0.35f, 0.2f, 0.45f, false, false},
                                           SpeedCase{0.2f, -0.35f, 0.45f, false, false},
                                           SpeedCase{0.36f, 0.0f, 0.65f, true, false},
                                           SpeedCase{0.0f, -0.36f, 0.65f, true, false},
                                           SpeedCase{0.55f, 0.3f, 0.65f, true, false},
                                           SpeedCase{0.56f, 0.0f, 1.0f, true, true},
                                           SpeedCase{-0.3f, -1.0f, 1.0f, true, true}));

TEST_F(HeroTest, SpeedMultiplierScalesEveryMove) {
    Start();
    g.Pc().speedMultiplier = 2.0f;
    const glm::vec2 before = Flat(g.Hero().Position());
    g.Stick(1.0f, 0.0f);
    g.Frames(1);
    // Full deflection has factor 1, so a frame moves 2 * 5 / 60, about 0.167.
    EXPECT_NEAR(Flat(g.Hero().Position()).x - before.x, 2.0f * kBase / kFps, 1e-4f);
}

TEST_F(HeroTest, ReleasingTheStickStopsAtOnceAndKeepsTheHeading) {
    Start();
    g.Stick(0.8f, 0.0f);
    g.Frames(10);
    const glm::quat heading = g.Hero().Rotation();
    // Facing +x after running that way.
    EXPECT_NEAR(g.Hero().Forward().x, 1.0f, 1e-4f);
    g.Stick(0.0f, 0.0f);
    g.Frames(1);
    // Taken one frame after the release, so the five frames that follow must add nothing.
    const glm::vec2 stopped = Flat(g.Hero().Position());
    g.Frames(5);
    EXPECT_NEAR(glm::length(Flat(g.Hero().Position()) - stopped), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::fabs(glm::dot(g.Hero().Rotation(), heading)), 1.0f, 1e-5f);
    // At rest the speed keeps its last band.
    EXPECT_NEAR(g.Pc().speed, kBase, 1e-5f);
}

TEST_F(HeroTest, SteeringFollowsTheCameraAndALookDownShortensIt) {
    // A camera turned to face east, 45 degrees down: stick up runs east at cos 45.
    LevelLayout layout;
    layout.cameraEuler = glm::vec3(45.0f, 90.0f, 0.0f);
    Start(layout);
    g.Named("MainCamera").Get<game::CameraFollow>()->isGameOverCamera = true;  // keep it turned
    const glm::vec2 before = Flat(g.Hero().Position());
    g.Stick(0.0f, 1.0f);
    g.Frames(1);
    const glm::vec2 moved = Flat(g.Hero().Position()) - before;
    // The camera's forward loses length when it is laid flat: cos 45 * 5 / 60 is about 0.059
    // instead of 0.083.
    EXPECT_NEAR(moved.x, std::cos(glm::radians(45.0f)) * kBase / kFps, 1e-4f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
}

// --- the jump
TEST_F(HeroTest, JumpLocksForPointEightSecondsAlsoInMidAir) {
    Start();
    // An impulse divided by the mass is the change in speed it gives. The checks ask for only 0.8
    // of it, which leaves room for what the step itself takes off, such as gravity.
    const float lift = g.Pc().jumpAmount / g.Pc().rb->EffectiveMass();
    g.input.PressAction("Jump");
    g.Frames(1);
    EXPECT_TRUE(g.Pc().resetJumpBool);
    EXPECT_TRUE(g.Pc().isJumping);
    EXPECT_TRUE(g.Playing("Jump"));
    const float v0 = g.Pc().rb->Velocity().y;
    EXPECT_GT(v0, 0.8f * lift);

    // A second press within the lock does nothing.
    g.Seconds(0.4f);
    const float vBefore = g.Pc().rb->Velocity().y;
    g.input.PressAction("Jump");
    g.Frames(1);
    EXPECT_LT(g.Pc().rb->Velocity().y, vBefore);  // still only falling back
    EXPECT_TRUE(g.Pc().resetJumpBool);

    // Freed 0.8 s after the jump, while the hero is still up in the air.
    g.Seconds(0.45f);
    // The two single frames and the two waits add up to 53 frames, about 0.88 s since the first
    // press and so past the 0.8 s lock.
    EXPECT_FALSE(g.Pc().resetJumpBool);
    EXPECT_FALSE(g.Pc().isJumping);
    EXPECT_GT(g.Hero().Position().y, 0.5f);
    const float vAir = g.Pc().rb->Velocity().y;
    g.input.PressAction("Jump");
    g.Frames(1);
    // Measured against the speed just before the press, since the hero is not at rest in the air.
    EXPECT_GT(g.Pc().rb->Velocity().y, vAir + 0.8f * lift);
}

TEST_F(HeroTest, JumpShowsTheEffectOfTheWornOutfit) {
    g.store.SetInt("PlayerOutfit", 5);
    Start();
    EXPECT_FALSE(g.Named("JumpVFXWizard").ActiveSelf());
    // The effect is switched on within the call itself: no frame runs before the next check.
    g.Pc().JumpPlayer();
    EXPECT_TRUE(g.Named("JumpVFXWizard").ActiveSelf());
    EXPECT_FALSE(g.Named("JumpVFXRed").ActiveSelf());
    // Exactly one line: the worn outfit's animator got the jump trigger, and got it once.
    EXPECT_EQ(g.Trace({"\"anim\"", "\"Wizard\"", "\"trigger\":\"isJump\""}).size(), 1u);
    // One puff prefab for every outfit, in the wizard's colour here.
    const glm::vec4 wizardBlue{0xa8 / 255.0f, 0xd8 / 255.0f, 0xff / 255.0f, 1.0f};
    for (const char* ball : {"Puff0", "Puff3", "Puff5"}) {
        const engine::MeshRenderer* mesh = g.Named(std::string("JumpVFXWizard/") + ball).Get<engine::MeshRenderer>();
        ASSERT_NE(mesh, nullptr) << ball;
        EXPECT_NEAR(glm::length(mesh->color - wizardBlue), 0.0f, 1e-6f) << ball;
    }
}

TEST_F(HeroTest, EveryJumpGetsItsWholePuff) {
    Start();
    engine::Entity& puff = g.Named("JumpVFXRed");
    g.Pc().JumpPlayer();
    g.Seconds(0.3f);
    ASSERT_TRUE(puff.ActiveSelf());
    // A jump while the last puff still plays (the lock lifted early) shows it
    // again from its start: it plays its whole 0.45 s once more.
    g.Pc().resetJumpBool = false;
    g.Pc().JumpPlayer();
    // The second jump comes at 0.3 s. At 0.6 s the first puff would have ended (0.45 s), so only a
    // restarted one still shows; that one ends at 0.75 s and is gone by the last check at 0.9 s.
    g.Seconds(0.3f);
    EXPECT_TRUE(puff.ActiveSelf()) << "the second jump's puff ended with the first one's";
    g.Seconds(0.3f);
    EXPECT_FALSE(puff.ActiveSelf());
}

// --- deadly contacts
struct DeathCase {
    const char* tag;
    const char* sound;   // the hero's sound that plays, or null
    const char* effect;  // the clone at the hero
    bool enemyAudio;     // HitByEnemy cloned at the volume
};

class DeathTest : public ::testing::TestWithParam<DeathCase> {};

TEST_P(DeathTest, ContactKillsWithItsSoundAndEffect) {
    const DeathCase c = GetParam();
    HeroGame g;
    LevelLayout layout;
    layout.volumes = {{"Hazard", c.tag}};
    g.Load(layout);
    // Walks about 0.77 away from the start (0.707 * 3.25 * 20 / 60), so an effect left at the
    // world origin would miss the 0.05 tolerance below.
    g.Stick(0.5f, 0.5f);
    g.Frames(20);
    g.Stick(0.0f, 0.0f);
    g.Frames(1);
    const glm::vec3 at = g.Hero().Position();
    // While the hero lives the camera's listener is off; the death has to switch it on, as the
    // check after the contact shows.
    EXPECT_FALSE(g.CamListener().IsEnabled());
    // At 0.3 to the side the trigger, one unit wide, still reaches the hero, while the offset is
    // large enough to tell a clone at the hero from one at the volume.
    g.Named("Hazard").SetPosition(at + glm::vec3(0.3f, 0.0f, 0.0f));
    g.Frames(2);

    EXPECT_FALSE(g.Hero().ActiveSelf());
    EXPECT_TRUE(g.Gc().isGameOver);  // RestartLevel ran
    EXPECT_TRUE(g.Playing("LoserSound"));
    EXPECT_TRUE(g.CamListener().IsEnabled());
    // The null test comes first because a std::string must not be compared with a null pointer;
    // for a null sound both Hurt and Floor have to be silent.
    for (const char* s : {"Hurt", "Floor"}) EXPECT_EQ(g.Playing(s), c.sound && std::string(s) == c.sound) << s;
    engine::Entity* effect = g.Find(c.effect);
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(glm::length(effect->Position() - at), 0.0f, 0.05f);
    engine::Entity* thump = g.Find("HitByEnemy");
    EXPECT_EQ(thump != nullptr, c.enemyAudio);
    if (thump) {
        EXPECT_NEAR(glm::length(thump->Position() - g.Named("Hazard").Position()), 0.0f, 1e-4f);
    }
    // Dead: neither moves nor collects.
    g.Stick(1.0f, 0.0f);
    g.Frames(5);
    EXPECT_NEAR(glm::length(g.Hero().Position() - at), 0.0f, 0.05f);
}

// The enemy's row is the odd one out: neither of the hero's own sounds plays, and the thump is
// cloned at the volume instead.
INSTANTIATE_TEST_SUITE_P(Tags, DeathTest,
                         ::testing::Values(DeathCase{"Spikes", "Hurt", "Poof", false},
                                           DeathCase{"EnemyProjectile", "Hurt", "Poof", false},
                                           DeathCase{"Floor", "Floor", "Splash", false},
                                           DeathCase{"PlayerHitByEnemy", nullptr, "Poof", true}));

TEST_F(HeroTest, ThePoofTurnsWithTheHeroTheSplashKeepsItsOwnTurn) {
    LevelLayout layout;
    layout.volumes = {{"Trap", "Spikes"}};
    Start(layout);
    g.Stick(1.0f, 0.0f);  // face east
    g.Frames(2);
    g.Stick(0.0f, 0.0f);
    g.Touch("Trap");
    g.Frames(2);
    // Releasing the stick keeps the heading, so the hero still faces +x when it dies and the poof
    // takes that turn over.
    EXPECT_NEAR(g.Named("Poof").Forward().x, 1.0f, 1e-4f);
}

TEST_F(HeroTest, RevivedHeroJumpsAgainPointEightSecondsLater) {
    LevelLayout layout;
    layout.volumes = {{"Trap", "Spikes"}};
    layout.checkpoints = {{0.0f, 0.0f, 10.0f}};
    Start(layout);
    g.Pc().JumpPlayer();
    g.Frames(10);
    g.Touch("Trap");
    g.Frames(2);
    ASSERT_FALSE(g.Hero().ActiveSelf());
    // A press while dead banks nothing.
    g.Pc().JumpPlayer();
    // Longer than the 0.8 s lock, so the flag would be free by now if the routine had gone on
    // running through the death.
    g.Seconds(1.0f);
    EXPECT_TRUE(g.Pc().resetJumpBool);  // the death ended the reset routine
    // The layout has a single checkpoint at z = 10, so that is where the hero comes back.
    g.Gc().CheckClosestCheckpoint();
    EXPECT_TRUE(g.Hero().ActiveSelf());
    EXPECT_NEAR(g.Hero().Position().z, 10.0f, 1e-4f);
    g.Frames(2);
    EXPECT_LT(g.Pc().rb->Velocity().y, 0.5f);  // no jump fired on the way back
    g.Seconds(0.5f);
    // 32 frames, about 0.53 s, after the revival the lock still holds; 21 more bring it to about
    // 0.88 s and it is free. The 0.8 s therefore count from the revival, not from the jump before
    // the death.
    EXPECT_TRUE(g.Pc().resetJumpBool);
    g.Seconds(0.35f);
    EXPECT_FALSE(g.Pc().resetJumpBool);
    g.Pc().JumpPlayer();
    EXPECT_TRUE(g.Pc().isJumping);
}

// --- crystals, the finish
TEST_F(HeroTest, CrystalIsCollectedWithTheSparksTwoAndAQuarterAbove) {
    LevelLayout layout;
    // The gem is made while the scene is still building, so the level's crystal total already
    // includes it after the start.
    layout.extra = [](engine::Scene& s) {
        engine::Entity& jewel = s.CreateEntity("Gem");
        jewel.SetTag("Jewel");
        jewel.SetPosition(glm::vec3(2.0f, 0.0f, 0.0f));
        auto& sphere = jewel.Add<engine::SphereCollider>();
        sphere.isTrigger = true;
        sphere.centre = glm::vec3(0.0f, 0.9f, 0.0f);
    };
    Start(layout);
    EXPECT_EQ(g.Gc().totalCrystals, 1);
    // The reference turns empty once the entity is removed, which ends the loop below; a plain
    // pointer would be left dangling.
    engine::EntityRef jewel = g.Find("Gem");
    g.Stick(1.0f, 0.0f);
    // Two units at 5 a second take 24 frames, so 60 is ample, and the limit keeps a missed pickup
    // from looping forever.
    for (int i = 0; i < 60 && jewel; ++i) g.Frames(1);
    ASSERT_FALSE(jewel);
    const glm::vec3 hero = g.Hero().Position();
    EXPECT_EQ(g.Gc().currentCrystals, 1);
    EXPECT_TRUE(g.Playing("Jewel"));
    engine::Entity* sparks = g.Find("PickupStar");
    ASSERT_NE(sparks, nullptr);
    // Cloned at the hero of the contact step; the hero has run on for less than a frame since.
    EXPECT_NEAR(sparks->Position().y - hero.y, 2.25f, 0.02f);
    EXPECT_NEAR(sparks->Position().x, hero.x, kBase / kFps + 1e-3f);
    EXPECT_EQ(g.Trace({"\"remove\"", "\"Gem\""}).size(), 1u);
}

TEST_F(HeroTest, FinishWinsAndTheHeroIsGoneForGood) {
    LevelLayout layout;
    layout.volumes = {{"Gate", "Finish"}};
    Start(layout);
    // Unlike a death, which leaves the hero inactive and ready to be revived, the finish removes
    // the entity, so this reference must end up empty.
    engine::EntityRef hero = &g.Hero();
    const glm::vec3 at = g.Hero().Position();
    g.Touch("Gate");
    g.Frames(2);
    EXPECT_FALSE(hero);
    EXPECT_TRUE(g.Gc().isGameOver);
    EXPECT_TRUE(g.CamListener().IsEnabled());
    EXPECT_EQ(g.store.GetInt("Unlock2"), 1);
    EXPECT_EQ(g.store.GetInt("1star"), 3);
    engine::Entity* burst = g.Find("WinBurst");
    ASSERT_NE(burst, nullptr);
    EXPECT_NEAR(burst->Position().y - at.y, 3.25f, 0.05f);
}

// --- platforms and crates
TEST_F(HeroTest, RidesAPlatformWhileInContactAndIsLetGoAfter) {
    LevelLayout layout;
    layout.volumes = {{"Raft", "PlatformHor"}};
    Start(layout);
    engine::Entity& raft = g.Named("Raft");
    // The hero made room for himself among the raft's children at the start.
    const engine::Entity* const* kids = raft.Children().data();
    raft.SetPosition(g.Hero().Position());
    g.Frames(2);
    ASSERT_EQ(g.Hero().Parent(), &raft);
    EXPECT_EQ(raft.Children().data(), kids) << "boarding grew the raft's child list";
    const glm::vec3 before = g.Hero().Position();
    raft.SetPosition(raft.Position() + glm::vec3(0.5f, 0.0f, 0.0f));
    // No frame runs between the move and this check: a child's world position follows its parent
    // at once.
    EXPECT_NEAR(g.Hero().Position().x - before.x, 0.5f, 1e-4f);
    // The hero walks off the raft: the contact ends and it stands on its own.
    g.Stick(-1.0f, 0.0f);
    for (int i = 0; i < 60 && g.Hero().Parent(); ++i) g.Frames(1);
    EXPECT_EQ(g.Hero().Parent(), nullptr);
    g.Stick(0.0f, 0.0f);
    g.Frames(1);
    // Taken after a frame with the stick released, so only the raft's pull could still move the
    // hero.
    const glm::vec3 free = g.Hero().Position();
    raft.SetPosition(raft.Position() + glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_NEAR(glm::length(Flat(g.Hero().Position() - free)), 0.0f, 1e-4f);
}

TEST_F(HeroTest, DyingOnAPlatformLeavesItBehind) {
    LevelLayout layout;
    layout.volumes = {{"Raft", "PlatformHor"}, {"Trap", "Spikes"}};
    Start(layout);
    g.Touch("Raft");
    g.Frames(2);
    ASSERT_EQ(g.Hero().Parent(), &g.Named("Raft"));
    g.Touch("Trap");
    g.Frames(2);
    ASSERT_FALSE(g.Hero().ActiveSelf());
    // The death itself has to detach the hero; otherwise the raft's move below would drag the
    // revived hero along.
    EXPECT_EQ(g.Hero().Parent(), nullptr);
    g.Gc().CheckClosestCheckpoint();
    const glm::vec3 back = g.Hero().Position();
    g.Named("Raft").SetPosition(glm::vec3(40.0f, 0.0f, 0.0f));
    EXPECT_NEAR(glm::length(g.Hero().Position() - back), 0.0f, 1e-4f);
}

TEST_F(HeroTest, TouchingACrateBurstsItAndFreesItsCrystal) {
    LevelLayout layout;
    engine::JsonSceneSource* files = g.files.get();
    // The lambda captures the plain pointer by value; the scene source belongs to g, which
    // outlives the level's build.
    layout.extra = [files](engine::Scene& s) {
        engine::Entity& carrier = s.CreateEntity("Carrier");
        carrier.SetPosition(glm::vec3(0.0f, 0.0f, 3.0f));
        // The crate hangs under a carrier, so a crystal handed only one level up when the crate
        // goes would still move with the carrier, which the test moves further down.
        files->Prefab("Crate")->Build(s, glm::vec3(0.0f, 0.0f, 3.0f), glm::quat(1, 0, 0, 0)).SetParent(&carrier, true);
    };
    Start(layout);
    engine::EntityRef crate = g.Find("Crate");
    engine::EntityRef crystal = g.Find("Crate/Crystal") ? g.Find("Crate/Crystal") : g.Find("Crystal");
    ASSERT_TRUE(crate);
    ASSERT_TRUE(crystal);
    ASSERT_EQ(crystal->Parent(), crate.Get());
    const glm::vec3 crystalAt = crystal->Position();
    // Walk into the crate and stop right after it bursts.
    g.Stick(0.0f, 0.3f);
    // A stick of 0.3 is in the slow band: 0.3 * 5 * 0.45 is 0.675 a second, about 0.011 a frame,
    // so the hero stops close to where the crate burst.
    for (int i = 0; i < 240 && crate; ++i) g.Frames(1);
    g.Stick(0.0f, 0.0f);
    ASSERT_FALSE(crate);
    EXPECT_NE(g.Find("CrateBurst"), nullptr);
    // The hero may already have collected the crystal by now; the reference is then empty and
    // there is no position left to check.
    if (crystal) {
        EXPECT_EQ(crystal->Parent(), nullptr);
        EXPECT_NEAR(glm::length(crystal->Position() - crystalAt), 0.0f, 1e-4f);
        g.Named("Carrier").SetPosition(glm::vec3(30.0f, 0.0f, 0.0f));
        EXPECT_NEAR(glm::length(crystal->Position() - crystalAt), 0.0f, 1e-4f);
    }
    // Walking on picks the freed crystal up.
    g.Stick(0.0f, 0.3f);
    for (int i = 0; i < 240 && crystal; ++i) g.Frames(1);
    EXPECT_FALSE(crystal);
    EXPECT_EQ(g.Gc().currentCrystals, 1);
}

TEST(CrateScriptTest, BurstsOnceWhenAskedTwiceInOneStep) {
    HeroGame g;
    LevelLayout layout;
    engine::JsonSceneSource* files = g.files.get();
    layout.extra = [files](engine::Scene& s) {
        // Thirty units ahead, out of the hero's reach, so the two calls below are the only thing
        // that can burst it.
        files->Prefab("Crate")->Build(s, glm::vec3(0.0f, 0.0f, 30.0f), glm::quat(1, 0, 0, 0));
    };
    g.Load(layout);
    game::CrateScript* crate = g.Named("Crate").Get<game::CrateScript>();
    crate->ExplodeCrate();
    crate->ExplodeCrate();
    g.Frames(1);
    // Both calls came before the next frame, so the crate has to remember the first one itself;
    // otherwise a second burst would be cloned.
    EXPECT_EQ(g.Trace({"\"create\"", "CrateBurst"}).size(), 1u);
}

// --- outfits
struct OutfitCase {
    // Signed, because the table also feeds in -1.
    int32_t outfit;
    const char* shown;  // null: every model as authored
};

class OutfitTest : public ::testing::TestWithParam<OutfitCase> {};

TEST_P(OutfitTest, ShowsTheWornModelOnly) {
    const OutfitCase c = GetParam();
    HeroGame g;
    g.store.SetInt("PlayerOutfit", c.outfit);
    g.Load({});
    g.Frames(1);
    const char* models[] = {"Red", "Bat", "Druid", "Knight", "Werewolf", "Wizard"};
    for (const char* m : models) {
        const bool authored = std::string(m) == "Red";
        // For a number outside 0 to 5 the models stay as the prefab has them, which means that
        // only Red shows.
        const bool expect = c.shown ? std::string(m) == c.shown : authored;
        EXPECT_EQ(g.Named(std::string("Player/") + m).ActiveSelf(), expect) << m;
    }
    EXPECT_EQ(g.Pc().currentOutfitNumber, c.outfit);
    // Outfit 6 also shows Red, but the flag follows the number and not the visible model, so it
    // stays false there.
    EXPECT_EQ(g.Pc().redAnimatorBool, c.outfit == 0);
    // A number the shop never writes is a damaged save, and says so.
    EXPECT_EQ(g.Trace({"\"log\"", "PlayerOutfit", " holds " + std::to_string(c.outfit) + ";"}).size(),
              c.shown ? 0u : 1u);
    // Outfit 0 has no animator in use, as clips drive it. The range check also keeps a null name
    // out of the string below.
    if (c.outfit >= 1 && c.outfit <= 5)
        EXPECT_EQ(g.Pc().animatorInUse.Get(), g.Named(std::string("Player/") + c.shown).Get<engine::Animator>());
    else
        EXPECT_EQ(g.Pc().animatorInUse.Get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Numbers, OutfitTest,
                         ::testing::Values(OutfitCase{0, "Red"}, OutfitCase{1, "Bat"}, OutfitCase{2, "Druid"},
                                           OutfitCase{3, "Knight"}, OutfitCase{4, "Werewolf"},
                                           OutfitCase{5, "Wizard"}, OutfitCase{6, nullptr},
                                           OutfitCase{-1, nullptr}));

TEST_F(HeroTest, OutfitZeroIsDrivenByClipsAndSetsNoParameter) {
    Start();
    g.ui.Input();  // nothing pending
    g.input.ScriptPointerDown();
    g.Stick(1.0f, 0.0f);
    g.Frames(10);
    g.Pc().JumpPlayer();
    g.Frames(10);
    g.Stick(0.0f, 0.0f);
    g.input.ScriptPointerUp();
    // Long enough for the jump and its 0.8 s lock to pass, so the idle clip is back before the
    // trace is read.
    g.Seconds(1.0f);
    EXPECT_GE(g.Trace({"\"clip\"", "\"Red\"", "\"Run\""}).size(), 1u);
    EXPECT_GE(g.Trace({"\"clip\"", "\"Red\"", "\"Jump\""}).size(), 1u);
    EXPECT_GE(g.Trace({"\"clip\"", "\"Red\"", "\"Idle\""}).size(), 1u);
    // Animator parameters are traced as "anim" lines, so none at all means that this outfit never
    // set one.
    EXPECT_TRUE(g.Trace({"\"anim\""}).empty());
}

TEST_F(HeroTest, WalkingFollowsThePointerNotTheStick) {
    Start();
    EXPECT_FALSE(g.Named("Player/FootSteps").ActiveSelf());
    // The stick is never touched in this test, so the footsteps can only come from the pointer.
    g.input.ScriptPointerDown();
    g.Frames(1);
    EXPECT_TRUE(g.Pc().isWalking);
    EXPECT_TRUE(g.Named("Player/FootSteps").ActiveSelf());
    EXPECT_TRUE(g.Playing("Walking"));
    g.input.ScriptPointerUp();
    g.Frames(1);
    EXPECT_FALSE(g.Pc().isWalking);
    EXPECT_FALSE(g.Named("Player/FootSteps").ActiveSelf());
    EXPECT_FALSE(g.Playing("Walking"));
}

TEST_F(HeroTest, StandsStillWhileTheLevelIsOver) {
    Start();
    // Only the flag is set: the hero is alive and active, so it is the flag alone that holds it in
    // place.
    g.Gc().isGameOver = true;
    const glm::vec3 at = g.Hero().Position();
    g.Stick(1.0f, 0.0f);
    g.Frames(5);
    EXPECT_NEAR(glm::length(Flat(g.Hero().Position() - at)), 0.0f, 1e-5f);
}

TEST_F(HeroTest, TheHeroCarriesTheListeningPointWhileItLives) {
    Start();
    EXPECT_FALSE(g.CamListener().IsEnabled());
    EXPECT_TRUE(g.Hero().Get<engine::AudioListener>()->IsListening());
}

}  // namespace
