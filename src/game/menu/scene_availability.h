// Whether a button's scene is part of the game yet. Worlds and battles land
// one by one; until a button's scene exists, the button says it is coming
// rather than loading a scene that is not there.
#pragma once
#include <string>

namespace engine {
class Runtime;
}

namespace game {

// True when the runtime's scene source has the scene, or when the runtime
// has no source to ask (nothing can be known then, so nothing is hidden).
bool SceneAvailable(const engine::Runtime& runtime, const std::string& sceneName);

}  // namespace game
