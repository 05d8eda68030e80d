/*
 * Schedules the hint's removal once, at creation, with kLifetime as the delay.
 */
#include "game/menu/how_to_play_destroy.h"

#include "engine/scene/scene.h"

namespace game {

void HowToPlayDestroy::OnCreate() { GetScene().Remove(GetEntity(), kLifetime); }

}  // namespace game
