// The level enemies: guards and patrollers the hero defeats by touch, shooters
// with their shot, cannons and the projectiles that burst on contact.
#pragma once
#include <string>
#include <vector>

namespace engine {
class AnimationLibrary;
class ComponentRegistry;
class Scene;
}  // namespace engine

namespace game {

void RegisterEnemyComponents(engine::ComponentRegistry& registry);

// Validator: the enemies' author fields, volumes and growls in a level.
void CheckEnemyScene(const engine::Scene& scene, std::vector<std::string>& problems);
// Validator: the enemies' animations know the parameters they are sent; a
// shooter's clips throw its shot.
void CheckEnemyAnimations(const engine::Scene& scene, engine::AnimationLibrary& library,
                          std::vector<std::string>& problems);

}  // namespace game
