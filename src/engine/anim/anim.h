// Animation: what moves the scene's models. Clips are keyframed tracks over
// time (move, turn, scale, show/hide the entity or a named child) with events
// that call a named operation of a component on the same entity; an Animator
// runs a state machine of clips driven by bool and trigger parameters; a
// ClipPlayer plays named clips directly. Files live in assets/anim/ and are
// read through the AnimationLibrary service (see docs/scene-format.md).
#pragma once
#include <string>
#include <vector>

#include "engine/anim/anim_assets.h"
#include "engine/anim/animation_library.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"

namespace engine {

class ComponentRegistry;
class Scene;

// Registers Animator and ClipPlayer under those names.
void RegisterAnimComponents(ComponentRegistry& registry);

// For the scene validator: reads every Animator's controller and every
// ClipPlayer's clips of an authored scene (no creation callback needs to have
// run) and binds them to their entities, adding one line per problem.
void CheckAnimations(const Scene& scene, AnimationLibrary& library, std::vector<std::string>& problems);

}  // namespace engine
