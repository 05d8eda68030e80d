// BattleAutopilot: plays a battle scene the way a player would, to prove it
// can be won. It only moves the steering stick, presses the jump and cast
// actions and taps the spell buttons (through the scripted input and the UI,
// in the input stage); it never moves an entity or calls the game. It reads
// the arena as a player reads the screen: where the fire walls' gaps are,
// which way spells fly, whether the boss's shield is up, where minions walk.
//
// Against the boss it holds the back of the arena, slips through a gap of
// each fire wall (or jumps it when no gap can be reached), sidesteps spells
// and casts whenever the shield is down. Against minions it lines up with the
// nearest minion (leading its walk), casts, and sidesteps their spells. Every
// few casts it opens the spell panel and picks the next spell on offer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/runtime.h"

namespace engine {
class Entity;
class InputState;
}  // namespace engine

namespace game {

class GameControllerBattle;
class PlayerBattle;
class PlayerBattleMovement;
class BossAttacks;

class BattleAutopilot : public engine::EngineSystem {
public:
    // The run goes on this long after a win, so the interstitial shows.
    static constexpr double kAfterWin = 2.6;
    static constexpr int kCastsPerSpell = 4;

    explicit BattleAutopilot(engine::Runtime& runtime);

    void Input() override;
    void SceneClearing() override;

    bool Finished() const { return finished_; }
    double FinishedAt() const { return finishedAt_; }
    bool Won() const { return won_; }
    double WonAt() const { return wonAt_; }
    int HitPointsLost() const { return hpLost_; }
    int Casts() const { return casts_; }

private:
    struct Plan {
        float x = 0.0f, z = 0.0f;
        bool jump = false;
        bool cast = false;
    };
    void PlanBoss(engine::Entity& hero, const PlayerBattle& spells, Plan& plan);
    void PlanMinions(engine::Entity& hero, const PlayerBattle& spells, Plan& plan);
    // Moves `plan.x` aside from spells flying at the hero (boss or minion ones).
    void Dodge(const glm::vec3& hero, const char* tag, Plan& plan);
    bool Clear(const glm::vec3& hero, float x, const std::vector<engine::Entity*>& shots);
    void ChooseSpell(engine::InputState& input, const PlayerBattle& spells);
    glm::vec3 VelocityOf(const engine::Entity& e);

    engine::Runtime& runtime_;
    bool finished_ = false;
    double finishedAt_ = 0.0;
    bool won_ = false;
    double wonAt_ = 0.0;
    int hpLost_ = 0;
    int lastHp_ = -1;
    int casts_ = 0;
    bool touched_ = false;
    // Spell panel steps: 0 idle, 1 opened (waiting for its buttons), then the pick.
    int panelStep_ = 0;
    double panelAt_ = 0.0;
    int nextSpell_ = 1;
    int castsAtPick_ = 0;
    double nextJumpAt_ = 0.0;
    float heroSpeed_ = 6.0f;
    // Where moving things (spells, minions) were last seen, by entity slot,
    // for their velocities.
    struct Track {
        uint32_t generation = 0;
        glm::vec3 position{0.0f};
        double seenAt = 0.0;
        glm::vec3 velocity{0.0f};
    };
    Track& TrackOf(const engine::Entity& e);
    std::vector<Track> tracks_;
    // Kept between frames so a frame allocates nothing.
    std::vector<engine::Entity*> shots_;
    std::vector<float> gaps_, nextGaps_;
};

}  // namespace game
