#include "game/game.h"

#include "engine/scene/schema.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace game
