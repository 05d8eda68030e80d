/*
 * Runs one endless routine per component that plays before it waits, so growls start at about 0, 5
 * and 10 seconds.
 */
#include "game/audio/enemy_audio_loop.h"

#include "game/core/author_refs.h"

namespace game {

void EnemyAudioLoop::OnCreate() { StartRoutine(LoopAudioEnemy()); }

engine::Routine EnemyAudioLoop::LoopAudioEnemy() {
    for (;;) {
        Play(growlAudio);
        co_await engine::Wait(kGrowlEvery);
    }
}

}  // namespace game
