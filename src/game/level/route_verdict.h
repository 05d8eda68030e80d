// Whether a played route cleared its level: it watches the first scene that
// holds a hero (the level, however it was entered: straight away or from the
// menu) and notes the crystals placed at its start, every death of the hero
// and whether the finish took the hero away. A route clears a level when it
// collects every crystal, reaches the finish and never dies.
#pragma once
#include <string>
#include <vector>

#include "engine/scene/runtime.h"

namespace game {

struct LevelVerdict {
    bool levelSeen = false;
    std::string level;                // the scene's name
    int crystals = 0;                 // placed at the level's start
    std::vector<std::string> missed;  // their scene-unique names, in scene order
    int deaths = 0;
    bool finished = false;

    bool Cleared() const { return levelSeen && finished && missed.empty() && deaths == 0; }
    // "Level-7: 2 of 14 crystals missed (Crystal#3, Crystal#9), 1 death, the
    // finish not reached"; what the route did not do, and nothing else.
    std::string Shortfall() const;
};

class RouteVerdict : public engine::EngineSystem {
public:
    explicit RouteVerdict(engine::Runtime& runtime) : runtime_(runtime) {}

    void EndOfFrame() override;
    void SceneClearing() override;

    // The verdict so far: the crystals as they are now, the finish and the
    // deaths as of the last frame; once the level was left, as it was then.
    LevelVerdict Verdict() const;

private:
    std::vector<std::string> Missed() const;

    engine::Runtime& runtime_;
    LevelVerdict verdict_;
    std::vector<engine::EntityId> crystals_;
    std::vector<std::string> crystalNames_;
    bool watching_ = false;  // the level is the scene now
    bool done_ = false;      // the level was left: the verdict stays
    bool heroDead_ = false;
};

}  // namespace game
