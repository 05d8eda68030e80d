// The invariants a level scene must hold for its hero, cameras and finish
// pointer, checked by the scene validator on the scene as authored.
#pragma once
#include <string>
#include <vector>

namespace engine {
class Scene;
}  // namespace engine

namespace game {

// Appends one line per broken invariant: every author field of the hero's
// PlayerController set (models, state machines, stick, sounds, effects), a
// rigid body on the hero, the hero's sounds kept off the hero (a death would
// cut them), a "MainCamera" with a sound listener, an entity tagged "Finish";
// and for the cameras and the pointer what each finds when the level starts.
void CheckHeroScene(const engine::Scene& scene, std::vector<std::string>& problems);


}  // namespace game
