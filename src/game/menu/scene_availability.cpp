/*
 * Reports a scene as available unless a scene source is present and lacks it.
 */
#include "game/menu/scene_availability.h"

#include "engine/scene/runtime.h"

namespace game {

bool SceneAvailable(const engine::Runtime& runtime, const std::string& sceneName) {
    const engine::SceneSource* source = runtime.GetSceneSource();
    return !source || source->Exists(sceneName);
}

}  // namespace game
