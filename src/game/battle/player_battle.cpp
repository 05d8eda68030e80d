/*
 * Casts the battle hero's selected spell out of pools and times the wait before the next cast.
 * currentSpellInUse ties the parts together: SelectSpell writes it, and the cast methods hand it
 * to PoolsOf to get the pools and indices they work on. The cast button's path runs through
 * PlayerAttackCastSpell, which checks canAttack and HeroCanCast, fires through
 * CastSpellFromPosition and starts FillImageCountdown. That routine is the only code here that
 * writes canAttack, clearing it at its start and setting it once the fill is empty.
 */
#include "game/battle/player_battle.h"

#include "engine/physics/rigid_body.h"
#include "engine/platform/debug_log.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"
#include "game/core/author_refs.h"
#include "game/core/effect_pool.h"
#include "game/core/progress_keys.h"
#include "game/battle/game_controller_battle.h"
#include "game/battle/player_battle_movement.h"
#include "game/battle/player_projectile.h"
#include "game/core/step_pace.h"

namespace game {

// The projectile, cast effect and cast sound pools are Required because a cast draws on them
// directly. The last three spells have no sound fields, which PoolsOf answers with null pointers.
void PlayerBattle::Describe(engine::Schema<PlayerBattle>& s) {
    s.Field("baseSpellProjectile", &PlayerBattle::baseSpellProjectile).Required("a pool of the spell's projectiles");
    s.Field("fireSpellProjectile", &PlayerBattle::fireSpellProjectile).Required("a pool of the spell's projectiles");
    s.Field("iceSpellProjectile", &PlayerBattle::iceSpellProjectile).Required("a pool of the spell's projectiles");
    s.Field("poisonSpellProjectile", &PlayerBattle::poisonSpellProjectile).Required("a pool of the spell's projectiles");
    s.Field("thunderSpellProjectile", &PlayerBattle::thunderSpellProjectile).Required("a pool of the spell's projectiles");
    s.Field("zSpell01Projectile", &PlayerBattle::zSpell01Projectile).Required("a pool of the spell's projectiles");
    s.Field("zSpell02Projectile", &PlayerBattle::zSpell02Projectile).Required("a pool of the spell's projectiles");
    s.Field("zSpell03Projectile", &PlayerBattle::zSpell03Projectile).Required("a pool of the spell's projectiles");
    s.Field("baseCastEffect", &PlayerBattle::baseCastEffect).Required("a pool of the spell's cast effects");
    s.Field("fireCastEffect", &PlayerBattle::fireCastEffect).Required("a pool of the spell's cast effects");
    s.Field("iceCastEffect", &PlayerBattle::iceCastEffect).Required("a pool of the spell's cast effects");
    s.Field("poisonCastEffect", &PlayerBattle::poisonCastEffect).Required("a pool of the spell's cast effects");
    s.Field("thunderCastEffect", &PlayerBattle::thunderCastEffect).Required("a pool of the spell's cast effects");
    s.Field("zCast01Effect", &PlayerBattle::zCast01Effect).Required("a pool of the spell's cast effects");
    s.Field("zCast02Effect", &PlayerBattle::zCast02Effect).Required("a pool of the spell's cast effects");
    s.Field("zCast03Effect", &PlayerBattle::zCast03Effect).Required("a pool of the spell's cast effects");
    s.Field("basicCastAudio", &PlayerBattle::basicCastAudio).Required("a pool of the spell's cast sounds");
    s.Field("fireCastAudio", &PlayerBattle::fireCastAudio).Required("a pool of the spell's cast sounds");
    s.Field("iceCastAudio", &PlayerBattle::iceCastAudio).Required("a pool of the spell's cast sounds");
    s.Field("poisonCastAudio", &PlayerBattle::poisonCastAudio).Required("a pool of the spell's cast sounds");
    s.Field("thunderCastAudio", &PlayerBattle::thunderCastAudio).Required("a pool of the spell's cast sounds");
    // From here down nothing is marked Required, and the code copes with a missing reference:
    // without firePos, for example, a shot starts at the hero's own position.
    s.Field("basicSpellSelectAudio", &PlayerBattle::basicSpellSelectAudio);
    s.Field("fireSpellSelectAudio", &PlayerBattle::fireSpellSelectAudio);
    s.Field("iceSpellSelectAudio", &PlayerBattle::iceSpellSelectAudio);
    s.Field("poisonSpellSelectAudio", &PlayerBattle::poisonSpellSelectAudio);
    s.Field("thunderSpellSelectAudio", &PlayerBattle::thunderSpellSelectAudio);
    s.Field("fireSpellButton", &PlayerBattle::fireSpellButton);
    s.Field("iceSpellButton", &PlayerBattle::iceSpellButton);
    s.Field("poisonSpellButton", &PlayerBattle::poisonSpellButton);
    s.Field("thunderSpellButton", &PlayerBattle::thunderSpellButton);
    s.Field("canAttackFillImage", &PlayerBattle::canAttackFillImage);
    s.Field("spellImages", &PlayerBattle::spellImages);
    s.Field("selectSpellImage", &PlayerBattle::selectSpellImage);
    s.Field("selectSpellAnimator", &PlayerBattle::selectSpellAnimator);
    s.Field("firePos", &PlayerBattle::firePos);
    s.Field("projectileSpeed", &PlayerBattle::projectileSpeed);
    s.Field("castEffectPos", &PlayerBattle::castEffectPos);

    s.Op("OpenSpellSelect", &PlayerBattle::OpenSpellSelect);
    s.Op("ChangeToBasicSpell", &PlayerBattle::ChangeToBasicSpell);
    s.Op("ChangeToFireSpell", &PlayerBattle::ChangeToFireSpell);
    s.Op("ChangeToIceSpell", &PlayerBattle::ChangeToIceSpell);
    s.Op("ChangeToPoisonSpell", &PlayerBattle::ChangeToPoisonSpell);
    s.Op("ChangeToThunderSpell", &PlayerBattle::ChangeToThunderSpell);
    s.Op("ChangeToZSpell01", &PlayerBattle::ChangeToZSpell01);
    s.Op("ChangeToZZSpell02", &PlayerBattle::ChangeToZZSpell02);
    s.Op("ChangeToZZZSpell03", &PlayerBattle::ChangeToZZZSpell03);
    s.Op("PlayerAttackCastSpell", &PlayerBattle::PlayerAttackCastSpell);
    s.Op("CastSpellFromPosition", &PlayerBattle::CastSpellFromPosition);
    s.Op("CastPlayerEffect", &PlayerBattle::CastPlayerEffect);
    s.Op("FillImageAfterRevive", &PlayerBattle::FillImageAfterRevive);
    s.Op("DetermineWhichSpellUnlocked", &PlayerBattle::DetermineWhichSpellUnlocked);
}

// Returns pointers to this component's own fields, not copies, so the index a caller passes on is
// the stored one and each spell keeps its own place in its pools. The pointers hold only as long
// as the component does. A number outside 0 to 6 falls to the default case and gets the pools of
// spell 7.
PlayerBattle::SpellPools PlayerBattle::PoolsOf(int32_t n) {
    switch (n) {
        case 0: return {&baseSpellProjectile, &currentBaseInt, &baseCastEffect, &currentBaseCastInt, &basicCastAudio,
                        &currentBasicCastAudio, &basicSpellSelectAudio};
        case 1: return {&fireSpellProjectile, &currentFireInt, &fireCastEffect, &currentFireCastInt, &fireCastAudio,
                        &currentFireCastAudio, &fireSpellSelectAudio};
        case 2: return {&iceSpellProjectile, &currentIceInt, &iceCastEffect, &currentIceCastInt, &iceCastAudio,
                        &currentIceCastAudio, &iceSpellSelectAudio};
        case 3: return {&poisonSpellProjectile, &currentPoisonInt, &poisonCastEffect, &currentPoisonCastInt,
                        &poisonCastAudio, &currentPoisonCastAudio, &poisonSpellSelectAudio};
        case 4: return {&thunderSpellProjectile, &currentThunderInt, &thunderCastEffect, &currentThunderCastInt,
                        &thunderCastAudio, &currentThunderCastAudio, &thunderSpellSelectAudio};
        case 5: return {&zSpell01Projectile, &currentZSpell01Int, &zCast01Effect, &currentZCast01Int, nullptr, nullptr,
                        nullptr};
        case 6: return {&zSpell02Projectile, &currentZSpell02Int, &zCast02Effect, &currentZCast02Int, nullptr, nullptr,
                        nullptr};
        default: return {&zSpell03Projectile, &currentZSpell03Int, &zCast03Effect, &currentZCast03Int, nullptr,
                         nullptr, nullptr};
    }
}

// Warms the pools of all eight spells, whether bought or not, so choosing another spell in
// mid-battle needs no further preparation.
void PlayerBattle::OnCreate() {
    DetermineWhichSpellUnlocked();
    for (int32_t n = 0; n < kSpellCount; ++n) {
        SpellPools p = PoolsOf(n);
        WarmUp(*p.projectiles);
        WarmUp(*p.castEffects);
        // The explosion belongs to the projectile's own component, not to a pool listed here, so
        // it has to be reached through each shot. Empty references and shots without a
        // PlayerProjectile are skipped.
        for (const engine::EntityRef& ref : *p.projectiles)
            if (const engine::Entity* shot = ref.Get())
                if (const PlayerProjectile* spell = shot->Get<PlayerProjectile>()) WarmUp(spell->explosionEffect);
    }
}

// Only hides buttons and never shows one, so calling it again after a flag has changed to non-zero
// does not bring a hidden button back.
void PlayerBattle::DetermineWhichSpellUnlocked() {
    engine::KeyValueStore& store = Service<engine::KeyValueStore>();
    // Matched to keys::kBoughtSpells by position: entry 0 there controls the fire button, entry 3
    // the thunder button. Keep both lists in the same order, and give this array a button for each
    // new entry, as the loop below runs to the size of the other list.
    const engine::EntityRef* buttons[4] = {&fireSpellButton, &iceSpellButton, &poisonSpellButton, &thunderSpellButton};
    for (size_t i = 0; i < keys::kBoughtSpells.size(); ++i)
        if (store.GetInt(keys::kBoughtSpells[i].unlockedFlag) == 0) Show(*buttons[i], false);
}

// Toggles the panel by spellSelectIsOpen rather than by asking the animator, so code that closes
// the panel another way must clear the flag too, as SelectSpell does. Otherwise the next press
// would send the wrong trigger.
void PlayerBattle::OpenSpellSelect() {
    engine::Animator* panel = selectSpellAnimator.Get();
    if (spellSelectIsOpen) {
        if (panel) panel->SetTrigger("isClose");
        spellSelectIsOpen = false;
    } else {
        if (panel) panel->SetTrigger("isOpen");
        spellSelectIsOpen = true;
    }
}

// Changes only which spell the next cast uses. canAttack is left alone, so the cooldown is shared
// by all spells and switching does not shorten it.
void PlayerBattle::SelectSpell(int32_t n) {
    currentSpellInUse = n;
    // With fewer pictures than spells the icon keeps its last picture, but the spell is still
    // selected.
    if (engine::Image* icon = selectSpellImage.Get(); icon && size_t(n) < spellImages.size())
        icon->SetPicture(spellImages[size_t(n)]);
    if (engine::Animator* panel = selectSpellAnimator.Get()) panel->SetTrigger("isClose");
    spellSelectIsOpen = false;
    // selectSound is null for spells 5 to 7, so the pointer is tested before the reference behind
    // it is read.
    if (engine::AudioSource* sound = PoolsOf(n).selectSound ? PoolsOf(n).selectSound->Get() : nullptr) sound->Play();
}

bool PlayerBattle::HeroCanCast() const {
    const engine::Entity& self = GetEntity();
    if (!self.ActiveInHierarchy()) return false;
    // The battle's end, as the hero's movement reads it.
    if (const PlayerBattleMovement* hero = self.Get<PlayerBattleMovement>())
        if (const GameControllerBattle* gc = hero->gameController.Get()) return !gc->isGameOver;
    return true;
}

// The checks for cooldown and battle end are made only here. CastSpellFromPosition and
// CastPlayerEffect are registered as operations too, and calling them directly fires or shows the
// effect without either check and without starting a cooldown.
void PlayerBattle::PlayerAttackCastSpell() {
    if (!canAttack || !HeroCanCast()) return;
    CastSpellFromPosition();
    StartRoutine(FillImageCountdown());
}

void PlayerBattle::CastPlayerEffect() {
    SpellPools p = PoolsOf(currentSpellInUse);
    const engine::Entity* at = castEffectPos.Get();
    const glm::vec3 pos = at ? at->Position() : GetEntity().Position();
    UseEffectAt(*p.castEffects, *p.castEffectIndex, pos);
}

// The hero's facing gives the direction and firePos only the starting point, so turning firePos
// does not change the aim. With the default projectileSpeed of 14 and a forward of (0, 0, 1) the
// velocity is (0, 0, 14).
void PlayerBattle::CastSpellFromPosition() {
    SpellPools p = PoolsOf(currentSpellInUse);
    CastPlayerEffect();
    const engine::Entity* from = firePos.Get();
    const glm::vec3 start = from ? from->Position() : GetEntity().Position();
    // The velocity is set after the shot has been taken from the pool, which replaces whatever
    // speed its last flight left on the body. If no shot comes back, the effect and sound still
    // play.
    if (engine::Entity* shot = UseEffectAt(*p.projectiles, *p.projectileIndex, start)) {
        if (auto* body = shot->Get<engine::RigidBody>()) body->SetVelocity(GetEntity().Forward() * projectileSpeed);
    }
    // castSoundIndex is null exactly when castSounds is, so this one test covers both.
    if (p.castSounds) UseSound(*p.castSounds, *p.castSoundIndex);
}

// Drains the fill from 1 to 0 in steps counted by game time, not by frames, and holds canAttack
// false until the end.
engine::Routine PlayerBattle::FillImageCountdown() {
    float v = 1.0f;
    if (engine::Image* fill = canAttackFillImage.Get()) fill->SetFillAmount(1.0f);
    canAttack = false;
    StepPace pace(Clock().Time(), kCooldownPace);
    for (;;) {
        // Hands control back to the game between batches of steps; without it the loop would never
        // let time advance.
        co_await engine::Wait{0.0f};
        // A slow frame can owe several steps: one lasting a thirtieth of a second is worth two, or
        // 0.02 of the fill.
        for (int n = pace.Due(Clock().Time()); n > 0; --n) {
            v -= kCooldownStep;
            if (engine::Image* fill = canAttackFillImage.Get()) fill->SetFillAmount(v);
            // 0.01 has no exact float value, so after 100 subtractions v is still a hair above
            // zero and step 101 ends the cooldown. Testing for exactly zero could miss the end.
            // Leaving here also drops steps still owed in this frame.
            if (v <= 0.0f) {
                canAttack = true;
                co_return;
            }
        }
    }
}

// The routine sets canAttack to true when it finishes, so a death in the middle of a cooldown does
// not leave the revived hero unable to cast.
void PlayerBattle::FillImageAfterRevive() { StartRoutine(FillImageCountdown()); }

}  // namespace game
