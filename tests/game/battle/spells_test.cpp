// Spell casting: the bought spells' buttons, the select panel, the pools used
// in turn, the cooldown of 101 steps, and a projectile's first contact.
#include "battle_fixture.h"

namespace {

using battlefx::Battle;
using battlefx::Layout;

// The purchases go into the store before Load, and the buttons are checked right after it, with no
// frame in between. Each case gets its own Battle, so no flag carries over from the case before.
TEST(SpellButtons, HiddenUntilBought) {
    struct Case {
        std::vector<std::string> bought;
        std::array<bool, 4> shown;  // fire, ice, poison, thunder
    };
    const Case cases[] = {
        {{}, {false, false, false, false}},
        {{"FireUnlocked"}, {true, false, false, false}},
        {{"IceUnlocked", "ThunderUnlocked"}, {false, true, false, true}},
        {{"FireUnlocked", "IceUnlocked", "PoisonUnlocked", "ThunderUnlocked"}, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        Battle b;
        for (const std::string& k : c.bought) b.store.SetInt(k, k == "IceUnlocked" ? 7 : 1);  // any non-zero
        b.Load(Layout{});
        // Index 0 to 3 follows the order of the shown array, while the buttons are numbered from
        // 1: thunder is index 3 and SpellButton-4.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(b.Shown("SpellButton-" + std::to_string(i + 1)), c.shown[i]) << "button " << i + 1;
        // Owning spells selects none of them: a battle starts on spell 0 even with all four
        // bought.
        EXPECT_EQ(b.Spells().currentSpellInUse, 0);
    }
}

TEST(SpellSelect, PanelTogglesAndEverySelectCloses) {
    Battle b;
    b.Load(Layout{});
    // The count covers the trace so far, not just the latest call, so the 2 expected for isClose
    // adds up both selections.
    auto triggers = [&b](const char* t) { return b.Trace({"\"anim\"", "SpellPanel", t}).size(); };
    b.Spells().OpenSpellSelect();
    EXPECT_TRUE(b.Spells().spellSelectIsOpen);
    EXPECT_EQ(triggers("isOpen"), 1u);
    b.Spells().ChangeToIceSpell();
    // The first selection has already closed the panel. The second one sends isClose again, so
    // closing does not depend on spellSelectIsOpen.
    b.Spells().ChangeToIceSpell();
    EXPECT_FALSE(b.Spells().spellSelectIsOpen);
    EXPECT_EQ(triggers("isClose"), 2u) << "also with the panel closed";
    EXPECT_EQ(b.Spells().currentSpellInUse, 2);
    EXPECT_EQ(b.Named("SelectedSpell").Get<engine::Image>()->GetPicture().path, "spell_Ice.png");
}

TEST(SpellSelect, SoundsForSpellsZeroToFourOnly) {
    struct Case {
        // A pointer to member lets each row name its select method, which is then called on that
        // row's own battle.
        void (game::PlayerBattle::*select)();
        const char* sound;  // null: none
        int32_t spell;
    };
    const Case cases[] = {
        {&game::PlayerBattle::ChangeToBasicSpell, "BasicSelect", 0},
        {&game::PlayerBattle::ChangeToThunderSpell, "ThunderSelect", 4},
        {&game::PlayerBattle::ChangeToZSpell01, nullptr, 5},
        {&game::PlayerBattle::ChangeToZZSpell02, nullptr, 6},
        {&game::PlayerBattle::ChangeToZZZSpell03, nullptr, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spell);
        Battle b;
        b.Load(Layout{});
        (b.Spells().*c.select)();
        EXPECT_EQ(b.Spells().currentSpellInUse, c.spell);
        // The filter matches the name part "Select" and so counts any select sound, which also
        // catches a wrong one. The exact name is checked separately below.
        EXPECT_EQ(b.Trace({"\"sound\"", "Select", "play"}).size(), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_TRUE(b.Playing(c.sound));
        }
        // No frame runs between selecting and casting, so selecting a spell must not start a
        // cooldown, or the cast sound counted next would be missing.
        b.Spells().PlayerAttackCastSpell();
        EXPECT_EQ(b.Trace({"\"sound\"", "CastSound", "play"}).size(), c.spell <= 4 ? 1u : 0u)
            << "the Z spells cast without a sound";
    }
}

// Each round takes 50 + 50 + 1 frames, exactly one cooldown, so the next cast comes on the first
// frame that allows it.
TEST(Casting, PoolsWrapAndTheCooldownLasts101Steps) {
    Battle b;
    b.Load(Layout{});
    b.Frames(1);
    // The pool holds three projectiles, so the fourth cast comes back to BasicSpell0.
    const char* shots[4] = {"BasicSpell0", "BasicSpell1", "BasicSpell2", "BasicSpell0"};
    for (int cast = 0; cast < 4; ++cast) {
        SCOPED_TRACE("cast " + std::to_string(cast + 1));
        // A projectile still in flight from its last turn is thrown anew.
        b.Spells().PlayerAttackCastSpell();
        EXPECT_TRUE(b.Shown(shots[cast]));
        // For the fourth cast this shows that a reused projectile is put back at the firing point
        // and does not go on from where it had flown.
        EXPECT_EQ(b.Named(shots[cast]).Position(), b.Named("FirePos").Position());
        EXPECT_FALSE(b.Spells().canAttack);
        EXPECT_FLOAT_EQ(b.Named("CastFill").Get<engine::Image>()->FillAmount(), 1.0f);
        // Refused during the cooldown: no pool index moves.
        b.Frames(50);
        // The three pools keep separate indices. They are noted here because a refused cast must
        // leave each of them alone, or entries would be skipped.
        const int32_t shot = b.Spells().currentBaseInt, fx = b.Spells().currentBaseCastInt,
                      sound = b.Spells().currentBasicCastAudio;
        b.Spells().PlayerAttackCastSpell();
        EXPECT_EQ(b.Spells().currentBaseInt, shot);
        EXPECT_EQ(b.Spells().currentBaseCastInt, fx);
        EXPECT_EQ(b.Spells().currentBasicCastAudio, sound);
        b.Frames(50);
        EXPECT_FALSE(b.Spells().canAttack) << "after 100 steps the fill is still above 0";
        b.Frames(1);
        EXPECT_TRUE(b.Spells().canAttack) << "free after step 101";
    }
    // Four accepted casts move each index 0, 1, 2, 0, 1. Had the four refused casts counted too,
    // eight moves would have left 2.
    EXPECT_EQ(b.Spells().currentBaseInt, 1);
    EXPECT_EQ(b.Spells().currentBaseCastInt, 1);
    EXPECT_EQ(b.Spells().currentBasicCastAudio, 1);
}

TEST(Casting, ProjectileExplodesOnAnyContact) {
    for (const char* tag : {"Untagged", "Spikes", "Player"}) {
        SCOPED_TRACE(tag);
        Battle b;
        Layout l;
        // The hook adds the projectile while Load builds the scene, so it is there from the start
        // like the battle's own entities.
        l.extra = [](engine::Scene& s) {
            engine::Entity& shot = s.CreateEntity("Shot");
            auto& p = shot.Add<game::PlayerProjectile>();
            p.explosionEffect = &s.CreateEntity("Boom");
            // Hidden at first, so that finding it shown later proves the contact did it.
            p.explosionEffect->SetActive(false);
            p.explosionAudio = battlefx::Sound(s, shot.GetScene().CreateEntity("Sounds"), "BoomSound");
        };
        b.Load(l);
        engine::Entity& shot = b.Named("Shot");
        // A place away from the origin, so the explosion's position can match only if it was moved
        // to the projectile.
        shot.SetPosition(glm::vec3(1.0f, 2.0f, 3.0f));
        b.Touch(shot, tag);
        EXPECT_FALSE(shot.ActiveSelf());
        EXPECT_TRUE(b.Shown("Boom"));
        EXPECT_EQ(b.Named("Boom").Position(), glm::vec3(1.0f, 2.0f, 3.0f));
        EXPECT_TRUE(b.Playing("BoomSound"));
    }
}

}  // namespace
