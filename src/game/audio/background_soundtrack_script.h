// BackgroundSoundtrackScript: a level's music. It picks tracks at random from
// the author's list and plays each pick twice in a row; the level's end (or
// the hero's death) is noticed only when a play ends, so the track that is
// playing then plays to its end and no further one starts. The music then
// waits, looking every quarter of a second: if the hero is revived (the level
// controller's isGameOver false again) the next play starts at once, so a
// piece that ran out while the hero was dead does not leave the rest of the
// level silent. A finished level stays silent until the next scene.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class GameController;

class BackgroundSoundtrackScript : public engine::Component {
public:
    static constexpr int32_t kPlaysPerPick = 2;
    // How often the silent music looks for a revive.
    static constexpr float kReviveLook = 0.25f;

    // At least one track.
    std::vector<engine::Asset<engine::MusicClip>> loopAudioList;
    engine::ComponentRef<engine::AudioSource> audioSource;
    engine::ComponentRef<GameController> gameController;
    int32_t currentRandomNumber = 0;
    int32_t timesPlayed = 0;

    static constexpr std::string_view kTypeName = "BackgroundSoundtrackScript";
    static void Describe(engine::Schema<BackgroundSoundtrackScript>& s) {
        s.Field("loopAudioList", &BackgroundSoundtrackScript::loopAudioList);
    }

    void OnCreate() override;
    engine::Routine LoopAudioBackground();

    // A play is under way or the music is waiting for a revive.
    bool IsRunning() const { return running_; }
    void AuthorProblems(const std::string& who, std::vector<std::string>& problems) const;

private:
    int32_t Pick();
    bool running_ = false;
};

}  // namespace game
