/*
 * Registers the components for level sound and installs a scene check on the number of soundtracks
 * and their authoring mistakes.
 */
#include "game/audio/audio_registration.h"

#include "engine/assets/assets.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "engine/scene/schema.h"
#include "game/audio/background_soundtrack_script.h"
#include "game/audio/enemy_audio_loop.h"
#include "game/core/animation_checks.h"
#include "game/core/tags.h"

namespace game {

void RegisterSoundtrackComponents(engine::ComponentRegistry& registry) {
    registry.Register<BackgroundSoundtrackScript>();
    registry.Register<EnemyAudioLoop>();
}

void CheckSoundtrackScene(const engine::Scene& scene, std::vector<std::string>& problems) {
    const auto soundtracks = scene.ComponentsOf<const BackgroundSoundtrackScript>();
    // Each soundtrack is checked even when there are too many, so the author sees all the problems
    // in one pass; with none, only the count is reported.
    for (const auto* s : soundtracks) s->AuthorProblems(Who(s->GetEntity()), problems);
    if (soundtracks.size() != 1)
        problems.push_back("a level needs one BackgroundSoundtrackScript (its music); found " +
                           std::to_string(soundtracks.size()));
}

void RegisterSoundtrackSceneChecks(engine::SceneChecks& checks) {
    checks.Add(std::string(scenes::kLevelPrefix), CheckSoundtrackScene);
}

}  // namespace game
