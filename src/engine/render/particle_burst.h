// ParticleBurst: a puff of small glowing primitives for pickups, explosions
// and spells. Each play throws `count` pieces out of the entity's position
// (upwards, spread sideways by `spread`); they fall under `gravity`, spin and
// shrink away over `lifetime` seconds of game time (so a pause freezes them).
// The pieces are worked out from the time since the play, never stepped, and
// their directions come from the burst's own hash, not the game's random
// numbers, so an effect never changes how a run plays.
#pragma once
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace engine {

class ParticleBurst : public Component {
public:
    static constexpr int32_t kMaxCount = 256;

    std::string mesh = "octahedron";
    glm::vec4 color{1.0f, 0.88f, 0.35f, 1.0f};
    float emission = 0.6f;
    int32_t count = 12;
    // Metres a second a piece leaves with (each varies a little).
    float speed = 3.0f;
    // 0 throws straight up, 1 wide to the sides.
    float spread = 1.0f;
    float lifetime = 0.8f;
    // Edge length of a piece at the start.
    float size = 0.18f;
    float gravity = 6.0f;
    // Play each time the entity becomes active (a cloned effect plays at once).
    bool playOnEnable = true;

    static constexpr std::string_view kTypeName = "ParticleBurst";
    static void Describe(Schema<ParticleBurst>& s);
    void OnEnable() override;
    void OnDisable() override;

    // Starts a new burst from where the entity is now.
    void Play();
    // Whether pieces are flying at game time `now`.
    bool Alive(double now) const;
    // Piece `i` at game time `now`: its world position, spin (radians about
    // its own tilted axis) and size; false when it is gone or never started.
    bool PieceAt(int32_t i, double now, glm::vec3& position, float& spin, float& pieceSize) const;
    int32_t PieceCount() const;

    int32_t listIndex = -1;  // set by the render list

private:
    double startTime_ = -1.0;
    glm::vec3 origin_{0.0f};
    uint32_t seed_ = 0;
    uint32_t plays_ = 0;
};

}  // namespace engine
