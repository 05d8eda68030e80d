/*
 * Plays the trap's sound when its animation event calls in.
 */
#include "game/hazards/trap_audio.h"

#include "game/core/author_refs.h"

namespace game {

void TrapAudio::PlayTrapAudio() { Play(trapAudio); }

}  // namespace game
