// The game: every component of Shardhop's levels, battles and menu. The app
// calls RegisterGameComponents once so scene files can name them.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace game
