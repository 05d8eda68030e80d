/*
 * Enters StartScript, the one component type here, in the given registry.
 */
#include "game/core/core.h"

#include "engine/scene/schema.h"

namespace game {

void RegisterCoreComponents(engine::ComponentRegistry& registry) {
    registry.Register<StartScript>();
}

}  // namespace game
