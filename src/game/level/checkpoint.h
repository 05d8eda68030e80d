// Checkpoint: marks an entity as a place the level controller may revive the
// hero at (the Checkpoint prefab carries it). It does nothing in play; the
// controller revives at the entities its revivePoints list, and
// CheckRevivePoints keeps that list and the level's checkpoints in step.
#pragma once
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace engine {
class Scene;
}  // namespace engine

namespace game {

class Checkpoint : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Checkpoint";
    static void Describe(engine::Schema<Checkpoint>&) {}
};

// For the level scenes as authored: one line for every entity with a
// Checkpoint that no GameController lists in revivePoints (the hero could
// never come back there), and one for every listed entity that carries no
// Checkpoint (a crystal or a platform named by mistake). An unset entry is
// left to the controller's own check.
void CheckRevivePoints(const engine::Scene& scene, std::vector<std::string>& problems);

}  // namespace game
