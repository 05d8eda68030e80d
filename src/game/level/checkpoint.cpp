/*
 * Cross-checks a scene's checkpoints against the revive lists of its controllers. One pass over
 * the entities gathers both; the lists are then compared in each direction, and mismatches are
 * added to the caller's problems.
 */
#include "game/level/checkpoint.h"

#include <unordered_set>

#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "game/level/game_controller.h"

namespace game {

void CheckRevivePoints(const engine::Scene& scene, std::vector<std::string>& problems) {
    std::vector<const engine::Entity*> checkpoints;
    std::vector<const GameController*> controllers;
    scene.ForEachEntity([&](const engine::Entity& e) {
        if (e.Get<Checkpoint>()) checkpoints.push_back(&e);
        // The cast also accepts classes derived from GameController.
        for (const auto& c : e.Components())
            if (auto* gc = dynamic_cast<const GameController*>(c.get())) controllers.push_back(gc);
    });

    // One set for all controllers: being listed by any one of them is enough.
    std::unordered_set<const engine::Entity*> listed;
    for (const GameController* gc : controllers) {
        for (size_t i = 0; i < gc->revivePoints.size(); ++i) {
            const engine::Entity* point = gc->revivePoints[i].Get();
            if (point == nullptr) continue;
            listed.insert(point);
            if (!point->Get<Checkpoint>())
                problems.push_back("GameController.revivePoints[" + std::to_string(i) + "] names \"" +
                                   point->UniqueName() + "\", which is no checkpoint (it carries no Checkpoint)");
        }
    }
    // In a scene without a controller the set is empty, so each checkpoint is reported.
    for (const engine::Entity* point : checkpoints)
        if (!listed.count(point))
            problems.push_back("checkpoint \"" + point->UniqueName() +
                               "\" is not listed in the GameController's revivePoints: the hero is never revived there");
}

}  // namespace game
