/*
 * Plays a level's music from a routine that sleeps for the length of each play. OnCreate() finds
 * the level controller and the audio source and starts the routine only if there is a track and a
 * source, because the loop indexes the list unchecked. References are resolved again after each
 * wait, since their targets may have gone meanwhile. AuthorProblems() reports the same lacks as
 * text for a scene check.
 */
#include "game/audio/background_soundtrack_script.h"

#include "game/core/tags.h"
#include "engine/platform/debug_log.h"
#include "engine/platform/random.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "game/level/game_controller.h"

namespace game {

void BackgroundSoundtrackScript::OnCreate() {
    if (engine::Entity* gc = GetScene().FindWithTag(tags::kGameController)) gameController = gc->Get<GameController>();
    audioSource = GetEntity().Get<engine::AudioSource>();
    if (loopAudioList.empty() || !audioSource) {
        // Nothing to draw from (the draw would index an empty list) or
        // nothing to play on: the level runs without music.
        Log().Write(GetScene().Name() + ": BackgroundSoundtrackScript on \"" + GetEntity().UniqueName() + "\" has " +
                    (loopAudioList.empty() ? "no track" : "no AudioSource") + "; the level plays without music");
        return;
    }
    StartRoutine(LoopAudioBackground());
}

// The list must not be empty. The previous track is not excluded, so it can be drawn again.
int32_t BackgroundSoundtrackScript::Pick() {
    return Rng().Range(int32_t{0}, static_cast<int32_t>(loopAudioList.size()));
}

engine::Routine BackgroundSoundtrackScript::LoopAudioBackground() {
    running_ = true;
    currentRandomNumber = Pick();
    for (;;) {
        // Without a level controller (a scene that is not a level) the music
        // simply goes on.
        const GameController* gc = gameController.Get();
        if (gc != nullptr && gc->isGameOver) {
            // Silent while the level is over; a revive brings the next play.
            co_await engine::Wait(kReviveLook);
            continue;
        }
        engine::AudioSource* source = audioSource.Get();
        if (source == nullptr) break;
        float length = 0.0f;
        try {
            source->SetClip(loopAudioList[currentRandomNumber]);
            source->Play();
            length = source->ClipLength();
        } catch (const std::exception& e) {
            Log().Write(GetScene().Name() + ": the soundtrack cannot play track " + std::to_string(currentRandomNumber) +
                        ": " + e.what());
            // A track that fails ends the routine for good; no other track is tried.
            break;
        }
        co_await engine::Wait(length);
        // The first play raises the count to 1 and the same track repeats; the second reaches 2,
        // which resets it and draws anew. The count survives a game over, so after a revive the
        // track still gets its second play.
        if (++timesPlayed >= kPlaysPerPick) {
            timesPlayed = 0;
            currentRandomNumber = Pick();
        }
    }
    running_ = false;
}

void BackgroundSoundtrackScript::AuthorProblems(const std::string& who, std::vector<std::string>& problems) const {
    if (loopAudioList.empty())
        problems.push_back(who + ": BackgroundSoundtrackScript.loopAudioList is empty (it needs at least one track)");
    for (size_t i = 0; i < loopAudioList.size(); ++i)
        if (loopAudioList[i].empty())
            problems.push_back(who + ": BackgroundSoundtrackScript.loopAudioList[" + std::to_string(i) + "] is empty");
    if (GetEntity().Get<engine::AudioSource>() == nullptr)
        problems.push_back(who + ": BackgroundSoundtrackScript needs an AudioSource on its own entity");
}

}  // namespace game
