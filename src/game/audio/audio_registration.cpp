/*
 * Puts the two level sound components into the registry under their names, and checks a scene by
 * counting its soundtracks while each one found reports its own mistakes to the same list.
 */
#include "game/audio/audio_registration.h"

#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "engine/scene/schema.h"
#include "game/audio/background_soundtrack_script.h"
#include "game/audio/enemy_audio_loop.h"
#include "game/core/animation_checks.h"

namespace game {

void RegisterSoundtrackComponents(engine::ComponentRegistry& registry) {
    registry.Register<BackgroundSoundtrackScript>("BackgroundSoundtrackScript");
    registry.Register<EnemyAudioLoop>("EnemyAudioLoop");
}

void CheckSoundtrackScene(const engine::Scene& scene, std::vector<std::string>& problems) {
    int soundtracks = 0;
    scene.ForEachEntity([&](const engine::Entity& e) {
        if (const auto* s = e.Get<BackgroundSoundtrackScript>()) {
            ++soundtracks;
            s->AuthorProblems(Who(e), problems);
        }
    });
    // Zero and several both fail here. With two soundtracks the list gets this one message with
    // the count 2, after whatever each of them reported.
    if (soundtracks != 1)
        problems.push_back("a level needs one BackgroundSoundtrackScript (its music); found " +
                           std::to_string(soundtracks));
}

}  // namespace game
