// DoorButton: a switch. The hero's first touch plays its press and its sound;
// half a second later the door's slide starts with its sound, and a second
// after that the door is hidden for the rest of the level.
#pragma once

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class DoorButton : public engine::Component {
public:
    static constexpr float kSlideDelay = 0.5f;
    static constexpr float kSlideTime = 1.0f;

    engine::ComponentRef<engine::Animator> buttonAnimator;
    engine::ComponentRef<engine::Animator> doorAnimator;
    // Pressed once; never cleared.
    bool hasHit = false;
    engine::ComponentRef<engine::AudioSource> buttonHitAudio;
    engine::ComponentRef<engine::AudioSource> doorSlideAudio;
    engine::EntityRef doorObject;

    static constexpr std::string_view kTypeName = "DoorButton";
    static void Describe(engine::Schema<DoorButton>& s);

    void OnTriggerEnter(engine::Entity& other) override;
    engine::Routine SlideDownDoor();
};

}  // namespace game
