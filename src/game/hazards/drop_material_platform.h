// DropMaterialPlatform: a platform that falls when the hero steps on it and
// rises again once he has left. The motion is the platform's own animation:
// this component sets its "Drop" and "Up" triggers, and the clips call back
// PlayDropAudio where the fall is heard and PlayerHasTouchedToFalse where the
// platform is ready to fall again.
#pragma once
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class DropMaterialPlatform : public engine::Component {
public:
    engine::ComponentRef<engine::Animator> animator;
    engine::ComponentRef<engine::AudioSource> dropAudio;
    // From the hero's touch that starts a fall until the animation readies it again.
    bool hasTouched = false;

    static constexpr std::string_view kTypeName = "DropMaterialPlatform";
    static void Describe(engine::Schema<DropMaterialPlatform>& s);

    void OnTriggerEnter(engine::Entity& other) override;
    void OnTriggerExit(engine::Entity& other) override;

    void DropPlatform();
    // Animation events.
    void PlayDropAudio();
    void PlayerHasTouchedToFalse();

private:
    void RewindBackUp();
};

}  // namespace game
