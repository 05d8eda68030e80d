// Validator helpers for components that drive an animation: the controller
// they are given must know the parameters they set, and its clips must call
// the operations the component relies on.
#pragma once
#include <string>
#include <vector>

#include "engine/scene/handle.h"

namespace engine {
class Animator;
class AnimationLibrary;
class Entity;
}  // namespace engine

namespace game {

struct AnimNeeds {
    // "Drop", "Up": trigger parameters the component sets.
    std::vector<std::string> triggers;
    // "Walk Forward": bool parameters the component sets.
    std::vector<std::string> bools;
    // "PlayDropAudio": operations some clip of the controller must call.
    std::vector<std::string> events;
};

// Adds one line per missing piece; `who` names the component and its entity,
// `field` the animator field. An unset animator is left to the schema check
// (the animator fields are required).
void CheckAnimatorNeeds(const engine::ComponentRef<engine::Animator>& animator, engine::AnimationLibrary& library,
                        const std::string& who, const std::string& field, const AnimNeeds& needs,
                        std::vector<std::string>& problems);

// Whether the entity carries a trigger collider of its own (contacts reach
// only the components on the entity whose collider touched).
bool HasOwnTrigger(const engine::Entity& e);

// The entity as a problem line names it: "\"Platform#2\"".
std::string Who(const engine::Entity& e);

}  // namespace game
