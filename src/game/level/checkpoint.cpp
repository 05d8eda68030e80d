/*
 * Compares the level's checkpoints with the controllers' revive lists in two passes: the first
 * gathers the listed entities and reports those without a Checkpoint, the second reports
 * Checkpoints outside that set.
 */
#include "game/level/checkpoint.h"

#include <unordered_set>

#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "game/level/game_controller.h"

namespace game {

void CheckRevivePoints(const engine::Scene& scene, std::vector<std::string>& problems) {
    // Shared by all controllers: being listed by one is enough. Without a controller it stays
    // empty and every checkpoint is reported.
    std::unordered_set<const engine::Entity*> listed;
    for (const GameController* gc : scene.ComponentsOf<const GameController>()) {
        for (size_t i = 0; i < gc->revivePoints.size(); ++i) {
            const engine::Entity* point = gc->revivePoints[i].Get();
            if (point == nullptr) continue;
            listed.insert(point);
            if (!point->Get<Checkpoint>())
                problems.push_back("GameController.revivePoints[" + std::to_string(i) + "] names \"" +
                                   point->UniqueName() + "\", which is no checkpoint (it carries no Checkpoint)");
        }
    }
    // An entity carrying several Checkpoints comes up once per component; this keeps it to one
    // line.
    std::unordered_set<const engine::Entity*> reported;
    for (const Checkpoint* checkpoint : scene.ComponentsOf<const Checkpoint>())
        if (const engine::Entity* point = &checkpoint->GetEntity(); !listed.count(point) && reported.insert(point).second)
            problems.push_back("checkpoint \"" + point->UniqueName() +
                               "\" is not listed in the GameController's revivePoints: the hero is never revived there");
}

}  // namespace game
