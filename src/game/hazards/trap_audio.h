// TrapAudio: a trap's sound, played where the trap's animation asks for it.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class TrapAudio : public engine::Component {
public:
    engine::ComponentRef<engine::AudioSource> trapAudio;

    static constexpr std::string_view kTypeName = "TrapAudio";
    static void Describe(engine::Schema<TrapAudio>& s) {
        s.Field("trapAudio", &TrapAudio::trapAudio).Required("played as the trap springs");
        s.Op("PlayTrapAudio", &TrapAudio::PlayTrapAudio);
    }

    // Animation event.
    void PlayTrapAudio();
};

}  // namespace game
