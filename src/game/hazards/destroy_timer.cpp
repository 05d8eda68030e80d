/*
 * Hands the delayed removal to the scene, so no countdown runs here.
 */
#include "game/hazards/destroy_timer.h"

#include "engine/scene/entity.h"
#include "engine/scene/scene.h"

namespace game {

void DestroyTimer::OnCreate() { GetScene().Remove(GetEntity(), timer); }

}  // namespace game
