/*
 * Runs a switch that works once: the trigger callback answers the touch at once and leaves the
 * timed rest to a routine, so nothing has to be polled.
 */
#include "game/hazards/door_button.h"

#include "game/core/tags.h"
#include "engine/scene/entity.h"
#include "game/core/author_refs.h"

namespace game {

void DoorButton::Describe(engine::Schema<DoorButton>& s) {
    s.Field("buttonAnimator", &DoorButton::buttonAnimator).Required("the switch's state machine");
    s.Field("doorAnimator", &DoorButton::doorAnimator).Required("the door's state machine");
    s.Field("buttonHitAudio", &DoorButton::buttonHitAudio).Required("played as the switch is hit");
    s.Field("doorSlideAudio", &DoorButton::doorSlideAudio).Required("played as the door slides");
    s.Field("doorObject", &DoorButton::doorObject).Required("the door it opens");
}

void DoorButton::OnTriggerEnter(engine::Entity& other) {
    if (!other.CompareTag(tags::kPlayer) || hasHit) return;
    // Set before the routine starts, so a touch during the slide cannot start a second one.
    hasHit = true;
    if (engine::Animator* a = buttonAnimator.Get()) a->SetTrigger("hitButton");
    Play(buttonHitAudio);
    StartRoutine(SlideDownDoor());
}

engine::Routine DoorButton::SlideDownDoor() {
    co_await engine::Wait(kSlideDelay);
    Play(doorSlideAudio);
    if (engine::Animator* a = doorAnimator.Get()) a->SetTrigger("doorDown");
    co_await engine::Wait(kSlideTime);
    // Reached 0.5 + 1.0 = 1.5 seconds after the touch. Time alone decides this, so a slide clip
    // longer than kSlideTime would be cut short.
    Show(doorObject, false);
}

}  // namespace game
