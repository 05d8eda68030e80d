// The progress subsystem of the game: the names of every key the game keeps in
// the progress store, and StartScript, the one-time upgrade of older saves.
// The app calls RegisterCoreComponents once so scenes can name StartScript.
#pragma once

#include "game/core/progress_keys.h"
#include "game/core/start_script.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterCoreComponents(engine::ComponentRegistry& registry);

}  // namespace game
