// PlayerBattle: the battle hero's spells. The spell-select panel picks one of
// eight spells (fire, ice, poison and thunder only once bought in the shop);
// the cast button throws the selected spell's next pooled projectile along
// this entity's forward axis with its cast effect and sound, then a cooldown
// of 101 steps, one every sixtieth of a second of game time (1.68 s at any
// frame rate), drawn as a draining fill, blocks the next. Like moving, casting
// stops while the battle is over for the hero — dead, or the battle ended —
// and comes back with a revive, after a cooldown from full.
// Nothing is cloned: every projectile, effect and sound comes from a pool.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/ui/image.h"

namespace game {

class PlayerBattle : public engine::Component {
public:
    static constexpr int32_t kSpellCount = 8;
    static constexpr float kCooldownStep = 0.01f;
    // One cooldown step per sixtieth of a second of game time.
    static constexpr double kCooldownPace = 1.0 / 60.0;

    using Sounds = std::vector<engine::ComponentRef<engine::AudioSource>>;
    using Entities = std::vector<engine::EntityRef>;

    // --- author fields: per spell, its pools (and the index of each, state)
    Entities baseSpellProjectile, fireSpellProjectile, iceSpellProjectile, poisonSpellProjectile,
        thunderSpellProjectile, zSpell01Projectile, zSpell02Projectile, zSpell03Projectile;
    Entities baseCastEffect, fireCastEffect, iceCastEffect, poisonCastEffect, thunderCastEffect, zCast01Effect,
        zCast02Effect, zCast03Effect;
    Sounds basicCastAudio, fireCastAudio, iceCastAudio, poisonCastAudio, thunderCastAudio;
    engine::ComponentRef<engine::AudioSource> basicSpellSelectAudio, fireSpellSelectAudio, iceSpellSelectAudio,
        poisonSpellSelectAudio, thunderSpellSelectAudio;
    engine::EntityRef fireSpellButton, iceSpellButton, poisonSpellButton, thunderSpellButton;
    engine::ComponentRef<engine::Image> canAttackFillImage;
    std::vector<engine::Picture> spellImages;
    engine::ComponentRef<engine::Image> selectSpellImage;
    engine::ComponentRef<engine::Animator> selectSpellAnimator;
    engine::EntityRef firePos;
    float projectileSpeed = 14.0f;
    engine::EntityRef castEffectPos;

    // --- state
    int32_t currentSpellInUse = 0;
    bool canAttack = true;
    bool spellSelectIsOpen = false;
    int32_t currentBaseInt = 0, currentFireInt = 0, currentIceInt = 0, currentPoisonInt = 0, currentThunderInt = 0,
            currentZSpell01Int = 0, currentZSpell02Int = 0, currentZSpell03Int = 0;
    int32_t currentBaseCastInt = 0, currentFireCastInt = 0, currentIceCastInt = 0, currentPoisonCastInt = 0,
            currentThunderCastInt = 0, currentZCast01Int = 0, currentZCast02Int = 0, currentZCast03Int = 0;
    int32_t currentBasicCastAudio = 0, currentFireCastAudio = 0, currentIceCastAudio = 0,
            currentPoisonCastAudio = 0, currentThunderCastAudio = 0;

    static constexpr std::string_view kTypeName = "PlayerBattle";
    static void Describe(engine::Schema<PlayerBattle>& s);

    void OnCreate() override;

    void DetermineWhichSpellUnlocked();
    // Spell-select button.
    void OpenSpellSelect();
    // Spell buttons of the panel.
    void ChangeToBasicSpell() { SelectSpell(0); }
    void ChangeToFireSpell() { SelectSpell(1); }
    void ChangeToIceSpell() { SelectSpell(2); }
    void ChangeToPoisonSpell() { SelectSpell(3); }
    void ChangeToThunderSpell() { SelectSpell(4); }
    void ChangeToZSpell01() { SelectSpell(5); }
    void ChangeToZZSpell02() { SelectSpell(6); }
    void ChangeToZZZSpell03() { SelectSpell(7); }
    // Cast button.
    void PlayerAttackCastSpell();
    void CastSpellFromPosition();
    void CastPlayerEffect();
    engine::Routine FillImageCountdown();
    void FillImageAfterRevive();
    // False while the hero is dead (its entity hidden) or the battle is over.
    bool HeroCanCast() const;

    // The pools of spell `n` (0..7); the sound pool is null for the Z spells.
    struct SpellPools {
        Entities* projectiles;
        int32_t* projectileIndex;
        Entities* castEffects;
        int32_t* castEffectIndex;
        Sounds* castSounds;
        int32_t* castSoundIndex;
        engine::ComponentRef<engine::AudioSource>* selectSound;
    };
    SpellPools PoolsOf(int32_t spell);

private:
    void SelectSpell(int32_t n);
};

}  // namespace game
