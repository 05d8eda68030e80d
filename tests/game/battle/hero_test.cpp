// The battle hero: stick speeds, the jump lock, hit points and their icons,
// the "Spikes" shield, the outfit worn, and what stops while a battle is over.
#include "battle_fixture.h"

namespace {

using battlefx::Battle;
using battlefx::Layout;

TEST(HeroSteering, SpeedFromTheLargerAxisWithStrictThresholds) {
    struct Case {
        float x, y;
        float factor;  // of the author's speed
    };
    const Case cases[] = {
        {0.2f, 0.0f, 0.45f},   {0.35f, 0.0f, 0.45f}, {0.0f, -0.36f, 0.65f}, {0.55f, 0.0f, 0.65f},
        {0.56f, 0.0f, 1.0f},   {0.3f, -0.5f, 0.65f}, {-0.1f, 0.9f, 1.0f},   {1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_FLOAT_EQ(game::PlayerBattleMovement::SpeedFactorFor(c.x, c.y), c.factor);
        Battle b;
        b.Load(Layout{});
        // One frame runs with the stick at rest, so the difference measured below holds the
        // movement of a single steered frame.
        b.Frames(1);
        b.input.SetStick(engine::StickControl::Steer, glm::vec2(c.x, c.y));
        const glm::vec3 before = b.Hero().Position();
        b.Frames(1);
        const glm::vec3 moved = b.Hero().Position() - before;
        // The stick's own values scale the step a second time and are not normalised. With (0.3,
        // -0.5) the hero moves 0.3 * 0.65 of a full step along x, and with (1, 1) a full step on
        // both axes.
        const float step = c.factor * b.Move().runSpeed / 60.0f;
        // Along the world's axes, whatever way the hero faces.
        EXPECT_NEAR(moved.x, c.x * step, 1e-5f);
        EXPECT_NEAR(moved.z, c.y * step, 1e-5f);
        EXPECT_FLOAT_EQ(moved.y, 0.0f);
    }
}

TEST(HeroJump, LockedForEightTenthsOfASecondWithNoGroundTest) {
    Battle b;
    b.Load(Layout{});
    b.Frames(1);
    // The count covers the whole trace so far, so an unchanged number after a call means that the
    // jump was refused.
    auto jumps = [&b] { return b.Trace({"\"sound\"", "Jump", "play"}).size(); };
    b.Move().JumpPlayer();
    EXPECT_EQ(jumps(), 1u);
    EXPECT_TRUE(b.Shown("JumpVFXRed"));
    b.Seconds(0.75);
    b.Move().JumpPlayer();
    EXPECT_EQ(jumps(), 1u) << "within the lock";
    // 0.75 + 0.1 = 0.85 s after the first jump, just past the lock of 0.8 s.
    b.Seconds(0.1);
    b.Hero().SetPosition(glm::vec3(0.0f, 5.0f, 0.0f));  // in mid-air: no ground test
    b.Move().JumpPlayer();
    EXPECT_EQ(jumps(), 2u);
}

// The icons follow the points left after each hit: 3 - 1 = 2 shows two of them. With 5 points the
// first hit leaves 4 and touches no icon, and the second leaves 3 and shows all three.
TEST(HeroHealth, IconsByHitPoints) {
    struct Case {
        int32_t startHp;
        int32_t hits;
        std::array<bool, 3> icons;
        bool dead;
    };
    const Case cases[] = {
        {3, 1, {true, true, false}, false}, {3, 2, {true, false, false}, false},
        {3, 3, {false, false, false}, true},
        // Above three the icons stay as the scene has them (here: all hidden by hand).
        {5, 1, {false, false, false}, false}, {5, 2, {true, true, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startHp) + " hit points, " + std::to_string(c.hits) + " hits");
        Battle b;
        b.Load(Layout{.heroHp = c.startHp});
        // Starting from hidden icons, one that shows later was switched on by a hit, and the case
        // that leaves 4 points can prove that none was touched.
        for (const char* icon : {"HpIcon1", "HpIcon2", "HpIcon3"}) b.Named(icon).SetActive(false);
        // A place away from the origin, so that the effect checked at death must have been moved
        // to the hero.
        b.Hero().SetPosition(glm::vec3(2.0f, 0.0f, 1.0f));
        for (int i = 0; i < c.hits; ++i) b.Move().DecreaseHpPlayer();
        EXPECT_EQ(b.Shown("HpIcon1"), c.icons[0]);
        EXPECT_EQ(b.Shown("HpIcon2"), c.icons[1]);
        EXPECT_EQ(b.Shown("HpIcon3"), c.icons[2]);
        EXPECT_EQ(b.Gc().isGameOver, c.dead);
        EXPECT_EQ(b.Hero().ActiveSelf(), !c.dead);
        if (c.dead) {
            EXPECT_EQ(b.Named("HeroEffect2").Position(), glm::vec3(2.0f, 0.0f, 1.0f));
        }
    }
}

// The points go 3, 2, 2, 1, 0. Only the spike's touch asks for the shield; DecreaseHpPlayer takes
// its point regardless.
TEST(HeroHealth, SpikesShieldTwoSecondsButProjectilesAlwaysHurt) {
    Battle b;
    b.Load(Layout{});
    b.Frames(1);
    b.Touch(b.Hero(), "Spikes");
    EXPECT_EQ(b.Move().totalHp, 2);
    EXPECT_TRUE(b.Shown("HeroShield"));
    b.Seconds(1.5);
    b.Touch(b.Hero(), "Spikes");
    EXPECT_EQ(b.Move().totalHp, 2) << "a second spike within 2 s";
    b.Move().DecreaseHpPlayer();
    EXPECT_EQ(b.Move().totalHp, 1) << "a projectile within the same 2 s";
    // Now 2.1 s after the first spike. The shield is gone, so neither the second spike nor the
    // projectile prolonged it.
    b.Seconds(0.6);
    EXPECT_FALSE(b.Shown("HeroShield"));
    b.Touch(b.Hero(), "Spikes");
    EXPECT_EQ(b.Move().totalHp, 0);
    EXPECT_TRUE(b.Gc().isGameOver);
}

TEST(HeroHealth, TwoProjectilesOnTheLastPointEndTheBattleOnce) {
    Battle b;
    b.Load(Layout{});
    b.Move().totalHp = 1;
    b.Move().DecreaseHpPlayer();
    b.Move().DecreaseHpPlayer();
    EXPECT_EQ(b.Trace({"\"sound\"", "LoserSound", "play"}).size(), 1u);
    // The wait would also catch a second defeat sound that starts with a delay.
    b.Seconds(2.3);
    EXPECT_EQ(b.Trace({"\"sound\"", "LoserSound", "play"}).size(), 1u);
}

// An outfit from 0 to 5 leaves one model shown. The number 9 matches none, so all six stay as the
// scene has them, no jump effect shows, and the log says so once.
TEST(HeroOutfit, TheWornModelOnly) {
    const char* models[6] = {"Red", "Bat", "Druid", "Knight", "Werewolf", "Wizard"};
    for (int32_t outfit : {0, 1, 2, 3, 4, 5, 9}) {
        SCOPED_TRACE("outfit " + std::to_string(outfit));
        Battle b;
        // Stored before Load, because the models are checked with no frame in between: the outfit
        // is already on when Load returns.
        b.store.SetInt("PlayerOutfit", outfit);
        b.Load(Layout{});
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(b.Shown(models[i]), outfit == 9 || i == outfit) << models[i];
        b.Move().JumpPlayer();
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(b.Shown(std::string("JumpVFX") + models[i]), i == outfit) << models[i];
        EXPECT_EQ(b.LogCount("\"PlayerOutfit\" holds 9"), outfit == 9 ? 1 : 0);
    }
}

TEST(HeroSteering, NothingMovesWhileTheBattleIsOver) {
    Battle b;
    b.Load(Layout{});
    b.Frames(1);
    b.Gc().isWinner = true;
    b.Gc().GameOver();
    b.input.SetStick(engine::StickControl::Steer, glm::vec2(1.0f, 0.0f));
    // A finger is held down as well as the stick, so neither kind of input may move the hero.
    b.input.PointerDown(0, glm::vec2(640.0f, 360.0f));
    const glm::vec3 before = b.Hero().Position();
    b.Frames(5);
    EXPECT_EQ(b.Hero().Position(), before);
    EXPECT_FALSE(b.Shown("FootSteps"));
}

}  // namespace
