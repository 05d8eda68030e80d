/*
 * Turns contacts into animator triggers, while the clips call back to play the sound and to ready
 * the platform. hasTouched links the two: a touch sets it, and further touches start no new fall
 * until PlayerHasTouchedToFalse clears it.
 */
#include "game/hazards/drop_material_platform.h"

#include "game/core/tags.h"
#include "engine/scene/entity.h"
#include "game/core/author_refs.h"

namespace game {

void DropMaterialPlatform::Describe(engine::Schema<DropMaterialPlatform>& s) {
    s.Field("animator", &DropMaterialPlatform::animator).Required("the platform's state machine");
    s.Field("dropAudio", &DropMaterialPlatform::dropAudio).Required("played as it drops");
    // Clips call these two by name, and CheckHazardAnimations asks for the same names, so a rename
    // has to reach all three places.
    s.Op("PlayDropAudio", &DropMaterialPlatform::PlayDropAudio);
    s.Op("PlayerHasTouchedToFalse", &DropMaterialPlatform::PlayerHasTouchedToFalse);
}

void DropMaterialPlatform::OnTriggerEnter(engine::Entity& other) {
    if (!other.CompareTag(tags::kPlayer) || hasTouched) return;
    hasTouched = true;
    DropPlatform();
}

// Leaving does not clear hasTouched, so stepping back on before the animation's event sets no
// second "Drop".
void DropMaterialPlatform::OnTriggerExit(engine::Entity&) {
    // Whoever leaves, a touched platform is asked back up.
    if (hasTouched) RewindBackUp();
}

void DropMaterialPlatform::DropPlatform() {
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Drop");
}

void DropMaterialPlatform::RewindBackUp() {
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Up");
}

void DropMaterialPlatform::PlayDropAudio() { Play(dropAudio); }

void DropMaterialPlatform::PlayerHasTouchedToFalse() { hasTouched = false; }

}  // namespace game
