/*
 * Drives the parts of movement that both heroes share: outfit, speed, footsteps and the jump.
 * StartHero must run first, because it finds the body, derives the three speeds and picks the
 * outfit that later calls depend on. From then on redAnimatorBool decides whether clips or a state
 * machine are driven. JumpPlayer sets two flags that hold off further jumps and the walk or idle
 * clips until the ResetJump routine clears them.
 */
#include "game/core/hero_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/debug_log.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/store/store.h"
#include "game/core/author_refs.h"
#include "game/core/effect_pool.h"
#include "game/core/progress_keys.h"
#include "game/core/projectile_burst.h"

namespace game {

void HeroMotion::StartHero(std::string_view who, engine::Entity* mainCamera) {
    rb = GetEntity().Get<engine::RigidBody>();
    Show(footSteps, false);
    if (mainCamera != nullptr) {
        mainCamListener = mainCamera->Get<engine::AudioListener>();
        if (engine::AudioListener* l = mainCamListener.Get()) l->SetEnabled(false);
    }
    // Derived once, before PickSpeed starts overwriting `speed`. A base of 10 gives run 10, walk
    // 4.5 and medium walk 6.5; deriving them again later would shrink them.
    runSpeed = speed;
    walkSpeed = speed * kWalkFactor;
    mediumWalkSpeed = speed * kMediumFactor;

    // Without a store the number stays 0, which is the Red model.
    int32_t outfit = 0;
    if (auto* store = GetRuntime().Find<engine::KeyValueStore>()) outfit = store->GetInt(keys::kPlayerOutfit);
    // The outfit number indexes this list, the animators below and the puffs in WornPuff(), so all
    // three must keep the same order. Slot 0 of the animators is empty because the Red model plays
    // clips.
    const engine::EntityRef models[6] = {redObject, batObject, druidObject, knightObject, werewolfObject, wizardObject};
    const engine::ComponentRef<engine::Animator> animators[6] = {
        {}, batAnimator, druidAnimator, knightAnimator, werewolfAnimator, wizardAnimator};
    if (outfit >= 0 && outfit <= 5) {
        if (outfit == 0)
            redAnimatorBool = true;
        else
            animatorInUse = animators[outfit];
        for (int i = 0; i < 6; ++i) Show(models[i], i == outfit);
    } else {
        Log().Write(std::string(who) + ": \"PlayerOutfit\" holds " + std::to_string(outfit) + "; no outfit switched");
    }
    currentOutfitNumber = outfit;
    // The worn outfit's puff first shows at the first jump: its clip is read
    // and bound now, so that jump reads no file.
    PrepareEffect(WornPuff(), GetRuntime());
}

float HeroMotion::SpeedFactorFor(float x, float y) {
    // Takes the larger axis, not the vector's length: (0.4, 0.4) counts as 0.4 and gives the
    // medium factor, though its length is about 0.57.
    const float m = std::max(std::fabs(x), std::fabs(y));
    if (m > kRunThreshold) return 1.0f;
    if (m > kMediumThreshold) return kMediumFactor;
    if (m > 0.0f) return kWalkFactor;
    return 0.0f;
}

glm::vec2 HeroMotion::Stick() const {
    if (const engine::Joystick* j = floatingJoystick.Get()) return {j->Horizontal(), j->Vertical()};
    return {0.0f, 0.0f};
}

float HeroMotion::PickSpeed(glm::vec2 stick) {
    const float m = std::max(std::fabs(stick.x), std::fabs(stick.y));
    engine::Animator* anim = AnimatorInUse();
    // A deflection of 0.4 ends at mediumWalkSpeed with only "isRun" set, while 0.6 passes all
    // three tests and ends at runSpeed with both set. At 0 both bools are cleared.
    if (m > 0.0f) speed = walkSpeed;
    if (m > kMediumThreshold) speed = mediumWalkSpeed;
    if (anim != nullptr) anim->SetBool("isRun", m > kMediumThreshold);
    if (m > kRunThreshold) speed = runSpeed;
    if (anim != nullptr) anim->SetBool("isSprint", m > kRunThreshold);
    return m;
}

void HeroMotion::SetWalking(bool walking) {
    isWalking = walking;
    Show(footSteps, walking);
}

void HeroMotion::WalkOrIdle() {
    // Leaves the "Jump" clip and the footstep loop alone until ResetJump() clears the flag.
    if (isJumping) return;
    // For the other outfits this stays null, so only the footstep loop is handled here.
    engine::ClipPlayer* clips = redAnimatorBool ? animationSelecter.Get() : nullptr;
    if (isWalking) {
        if (clips != nullptr) clips->Play("Run");
        PlayWalkingAudio();
    } else {
        if (clips != nullptr) clips->Play("Idle");
        StopWalkingAudio();
    }
}

void HeroMotion::PlayWalkingAudio() {
    engine::AudioSource* w = walkingSound.Get();
    // The test lets repeated calls while walking leave a sounding loop alone instead of starting
    // it over.
    if (w != nullptr && !w->IsPlaying()) w->Play();
}

void HeroMotion::StopWalkingAudio() {
    if (engine::AudioSource* w = walkingSound.Get()) w->Stop();
}

void HeroMotion::JumpPlayer() {
    if (!GetEntity().ActiveInHierarchy()) return;
    if (resetJumpBool) return;
    // Set before anything else happens, so a second press within the lock adds no further impulse.
    resetJumpBool = true;
    Play(jumpSound);
    isJumping = true;
    if (redAnimatorBool) {
        if (engine::ClipPlayer* clips = animationSelecter.Get()) clips->Play("Jump");
    } else if (engine::Animator* a = animatorInUse.Get()) {
        a->SetTrigger("isJump");
    }
    if (engine::RigidBody* body = rb.Get()) body->AddImpulse(glm::vec3(0.0f, jumpAmount, 0.0f));
    SpawnJumpEffect();
    StartRoutine(ResetJump());
}

void HeroMotion::SpawnJumpEffect() {
    if (engine::Entity* e = WornPuff().Get()) ShowFromStart(*e);
}

engine::EntityRef HeroMotion::WornPuff() const {
    const engine::EntityRef puffs[6] = {jumpVFXRedPlayer, jumpVFXBat,      jumpVFXDruid,
                                        jumpVFXKnight,    jumpVFXWerewolf, jumpVFXWizard};
    // StartHero stores the outfit number even when it is out of range, so it has to be checked
    // before indexing.
    if (currentOutfitNumber < 0 || currentOutfitNumber > 5) return {};
    return puffs[currentOutfitNumber];
}

engine::Routine HeroMotion::ResetJump() {
    co_await engine::Wait(kJumpLock);
    resetJumpBool = false;
    isJumping = false;
}

}  // namespace game
