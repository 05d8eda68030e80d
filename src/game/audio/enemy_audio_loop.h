// EnemyAudioLoop: an enemy's growl, at its creation and every 5 s after for
// as long as the enemy is in the level.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class EnemyAudioLoop : public engine::Component {
public:
    static constexpr float kGrowlEvery = 5.0f;

    engine::ComponentRef<engine::AudioSource> growlAudio;

    static constexpr std::string_view kTypeName = "EnemyAudioLoop";
    static void Describe(engine::Schema<EnemyAudioLoop>& s) { s.Field("growlAudio", &EnemyAudioLoop::growlAudio).Required("the enemy's growl"); }

    void OnCreate() override;
    engine::Routine LoopAudioEnemy();
};

}  // namespace game
