// The level enemies: guards and patrollers the hero defeats by touch, shooters
// with their shot, cannons and the projectiles that burst on contact.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AnimationLibrary;
class ComponentRegistry;
class Scene;
class SceneChecks;
}  // namespace engine

namespace game {

void RegisterEnemyComponents(engine::ComponentRegistry& registry);
// Both checks below, for "Level-" scenes; one animation library for all.
void RegisterEnemySceneChecks(engine::SceneChecks& checks, std::shared_ptr<engine::AnimationLibrary> library);

// Validator: the enemies' author fields, volumes and growls in a level.
void CheckEnemyScene(const engine::Scene& scene, std::vector<std::string>& problems);
// Validator: the enemies' animations know the parameters they are sent; a
// shooter's clips throw its shot.
void CheckEnemyAnimations(const engine::Scene& scene, engine::AnimationLibrary& library,
                          std::vector<std::string>& problems);

}  // namespace game
