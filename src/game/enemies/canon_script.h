// CanonScript: a cannon that fires its one ball every 3 s from its muzzle
// along a fixed world axis (+x or +z; a negative speed fires the other way),
// whatever the cannon's own rotation and wherever the hero is. Each shot
// takes the ball back to the muzzle, also in mid-flight.
#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class CanonScript : public engine::Component {
public:
    static constexpr float kFireEvery = 3.0f;

    engine::EntityRef cannonBall;
    engine::EntityRef firePos;
    engine::ComponentRef<engine::RigidBody> ballRb;
    // May be unset.
    engine::EntityRef fireVFX;
    engine::ComponentRef<engine::AudioSource> fireBallAudio;
    float speed = 0.0f;
    // true: along world +x; false: along world +z.
    bool leftRight = false;
    glm::vec3 dirBall{0.0f, 0.0f, 1.0f};

    static constexpr std::string_view kTypeName = "CanonScript";
    static void Describe(engine::Schema<CanonScript>& s);

    void OnCreate() override;
    engine::Routine FireBallRoutine();

    // Validator: a cannon needs its ball, the ball's body and a muzzle.
    void AuthorProblems(const std::string& who, std::vector<std::string>& problems) const;

private:
    void Fire();
};

}  // namespace game
