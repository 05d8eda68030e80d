// LevelHero: what the level controller asks of a level's hero, whichever hero
// the level has: the walker (PlayerController) or the boat (BoatController).
// The hero is the entity tagged "Player"; the component on it that is a
// LevelHero is the one the controller brings back after a revive. The hero
// reports to the controller itself (IncreaseCrystal, GameOver, RestartLevel).
#pragma once

namespace game {

class LevelHero {
public:
    virtual ~LevelHero() = default;
    // The controller has just moved the hero to a checkpoint and activated it.
    virtual void Revived() = 0;
};

}  // namespace game
