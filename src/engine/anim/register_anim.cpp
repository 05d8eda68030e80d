/*
 * Registers the animation component types, Animator and ClipPlayer, with the given registry.
 */
#include "engine/anim/anim.h"

#include "engine/scene/schema.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>();
    registry.Register<ClipPlayer>();
}

}  // namespace engine
