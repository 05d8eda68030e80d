// HeroMotion: what the level hero (PlayerController) and the battle hero
// (PlayerBattleMovement) share. It wears the outfit chosen in the shop (the
// Red model by clips, the others by their state machines), picks the walk,
// medium walk or run speed from the stick, keeps the footstep dust and loop
// while the primary pointer is held, and jumps on the jump button: the jump
// sound, the outfit's jump clip or trigger, an upward impulse, the outfit's
// jump puff shown from its start, and a 0.8 s lock with no ground test.
// Each hero moves and turns in its own way and adds its own contacts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/ui/joystick.h"

namespace game {

class HeroMotion : public engine::Component {
public:
    // Stick deflections (largest of the two axes, strictly beyond) that lift
    // the walk to the medium walk and to the run.
    static constexpr float kMediumThreshold = 0.35f;
    static constexpr float kRunThreshold = 0.55f;
    static constexpr float kWalkFactor = 0.45f;
    static constexpr float kMediumFactor = 0.65f;
    // How long a jump locks the next one.
    static constexpr float kJumpLock = 0.8f;

    // --- author fields
    // The base speed; from the first frame with the stick deflected, the current speed.
    float speed;
    float speedMultiplier = 1.0f;
    float jumpAmount;
    engine::ComponentRef<engine::Joystick> floatingJoystick;
    // Plays "Run", "Idle" and "Jump" on the Red model.
    engine::ComponentRef<engine::ClipPlayer> animationSelecter;
    engine::ComponentRef<engine::Animator> batAnimator, druidAnimator, knightAnimator, werewolfAnimator,
        wizardAnimator;
    engine::EntityRef redObject, batObject, druidObject, knightObject, werewolfObject, wizardObject;
    engine::EntityRef footSteps;
    engine::EntityRef jumpVFXRedPlayer, jumpVFXBat, jumpVFXDruid, jumpVFXKnight, jumpVFXWerewolf, jumpVFXWizard;
    engine::ComponentRef<engine::AudioSource> walkingSound, jumpSound;

    // --- state
    engine::ComponentRef<engine::RigidBody> rb;
    float walkSpeed = 0.0f, mediumWalkSpeed = 0.0f, runSpeed = 0.0f;
    // The Red model is driven by clips, every other one by its state machine.
    bool redAnimatorBool = false;
    // Empty while the Red model is worn.
    engine::ComponentRef<engine::Animator> animatorInUse;
    int32_t currentOutfitNumber = 0;
    // The primary pointer is held on the screen (a finger on the jump button counts).
    bool isWalking = false;
    // The jump lock, cleared 0.8 s after the jump that set it.
    bool resetJumpBool = false;
    bool isJumping = false;
    // The main camera's listener: off while the hero carries the listening point.
    engine::ComponentRef<engine::AudioListener> mainCamListener;

    // Jump button: nothing while the hero is dead (an inactive entity: the
    // lock would have no routine left to free it and the impulse would be
    // banked for the revive) or locked.
    void JumpPlayer();
    // The worn outfit's puff, shown from its start (one still playing restarts).
    void SpawnJumpEffect();
    // Clears the jump lock 0.8 s on.
    engine::Routine ResetJump();
    // Starts the footstep loop unless it is playing.
    void PlayWalkingAudio();
    void StopWalkingAudio();

    // The speed factor of a stick deflection: 0 at rest, 0.45 beyond 0, 0.65
    // beyond 0.35, 1 beyond 0.55, by the larger of the two axes.
    static float SpeedFactorFor(float x, float y);

protected:
    HeroMotion(float baseSpeed, float jump) : speed(baseSpeed), jumpAmount(jump) {}

    // The shared author fields, for each hero's schema.
    template <class T>
    static void DescribeHero(engine::Schema<T>& s);

    // At creation: the body, the dust hidden, the main camera's listener off
    // (the hero carries the listening point while it lives), the three speeds
    // from the base speed, and the outfit from "PlayerOutfit" in the store,
    // with its jump puff's clip read (PrepareEffect). A number the shop never
    // writes (a damaged save) leaves the models as authored, and the hero
    // plays on without clips; `who` names the hero in the log line.
    void StartHero(std::string_view who, engine::Entity* mainCamera);
    engine::Animator* AnimatorInUse() const { return redAnimatorBool ? nullptr : animatorInUse.Get(); }
    // The worn outfit's jump puff (none for an outfit out of range).
    engine::EntityRef WornPuff() const;
    // The stick as it is now (0, 0 without one).
    glm::vec2 Stick() const;
    // Each test is strict and they run in this order, so the largest
    // deflection decides; at rest the speed keeps its last value. Sets the
    // state machine's "isRun" and "isSprint". Returns the deflection.
    float PickSpeed(glm::vec2 stick);
    // The pointer went down (walking, dust shown) or up (standing, dust hidden).
    void SetWalking(bool walking);
    // Unless a jump is under way: the Red model's "Run" while walking, with the
    // footstep loop, else its "Idle", the loop stopped.
    void WalkOrIdle();
};

template <class T>
void HeroMotion::DescribeHero(engine::Schema<T>& s) {
    auto field = [&s]<class M>(std::string name, M HeroMotion::*member) -> engine::Schema<T>& {
        return s.Field(std::move(name), static_cast<M T::*>(member));
    };
    field("speed", &HeroMotion::speed);
    field("speedMultiplier", &HeroMotion::speedMultiplier);
    field("jumpAmount", &HeroMotion::jumpAmount);
    field("floatingJoystick", &HeroMotion::floatingJoystick).Required("the steering stick");
    field("animationSelecter", &HeroMotion::animationSelecter).Required("the Red model's clip player");
    field("batAnimator", &HeroMotion::batAnimator).Required("the Bat model's state machine");
    field("druidAnimator", &HeroMotion::druidAnimator).Required("the Druid model's state machine");
    field("knightAnimator", &HeroMotion::knightAnimator).Required("the Knight model's state machine");
    field("werewolfAnimator", &HeroMotion::werewolfAnimator).Required("the Werewolf model's state machine");
    field("wizardAnimator", &HeroMotion::wizardAnimator).Required("the Wizard model's state machine");
    field("redObject", &HeroMotion::redObject).Required("a character model");
    field("batObject", &HeroMotion::batObject).Required("a character model");
    field("druidObject", &HeroMotion::druidObject).Required("a character model");
    field("knightObject", &HeroMotion::knightObject).Required("a character model");
    field("werewolfObject", &HeroMotion::werewolfObject).Required("a character model");
    field("wizardObject", &HeroMotion::wizardObject).Required("a character model");
    field("footSteps", &HeroMotion::footSteps).Required("the footstep effect");
    field("jumpVFXRedPlayer", &HeroMotion::jumpVFXRedPlayer).Required("a jump effect");
    field("jumpVFXBat", &HeroMotion::jumpVFXBat).Required("a jump effect");
    field("jumpVFXDruid", &HeroMotion::jumpVFXDruid).Required("a jump effect");
    field("jumpVFXKnight", &HeroMotion::jumpVFXKnight).Required("a jump effect");
    field("jumpVFXWerewolf", &HeroMotion::jumpVFXWerewolf).Required("a jump effect");
    field("jumpVFXWizard", &HeroMotion::jumpVFXWizard).Required("a jump effect");
    field("walkingSound", &HeroMotion::walkingSound).Required("a sound source");
    field("jumpSound", &HeroMotion::jumpSound).Required("a sound source");
}

}  // namespace game
