// PlayerWater: the boat hero's sailing, on the entity tagged "Player" in a
// boat level. It waits, not moving and not even falling, until the first
// touch anywhere on the screen or the start button (StartMovingPlayer); from
// then on it sails ahead at `speed` along the camera's heading, the fixed
// stick's horizontal axis turning the course up to 45 degrees to either side.
// The visible body swings toward the course with critically damped smoothing
// (the shorter way round); the move follows the course itself. It falls under
// `gravityNumber` until the ground probe finds a collider of `groundMask`
// below it, and is then held down at 2 a second. It moves through its
// CharacterMover, which slides it along banks and rocks.
//
// Contacts, the level controller and the revive are its companion's
// (BoatController); the companion also sends it back to waiting after a revive.
#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/character_mover.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/ui/joystick.h"

namespace game {

class PlayerWater : public engine::Component {
public:
    // The ground probe starts this far above the bottom of the mover's bounds
    // and reaches this far down: ground up to 0.1 below the boat counts.
    static constexpr float kProbeStart = 0.2f;
    static constexpr float kProbeLength = 0.3f;
    // Vertical speed while on the ground (keeps the boat pressed down).
    static constexpr float kGroundedFall = -2.0f;
    static constexpr float kDegreesPerRadian = 57.29578f;

    // --- author fields
    engine::ComponentRef<engine::CharacterMover> characterController;
    // Layers whose colliders count as ground; every layer unless the author says.
    int32_t groundMask = -1;
    // The steering stick; only its horizontal axis is read.
    engine::ComponentRef<engine::Joystick> fixedJoystick;
    float speed = 7.0f;
    // The camera whose heading (yaw) is "ahead".
    engine::EntityRef cam;
    // The visible body, turned toward the course.
    engine::EntityRef playerBody;

    // --- state
    // The falling velocity: only its vertical part changes.
    glm::vec3 velocityPlayer{0.0f};
    float gravityNumber = -9.81f;
    float gravityStart = 0.0f;
    float smoothAngleTime = 0.1f;
    float smoothVel = 0.0f;
    bool isGameStarted = false;

    static constexpr std::string_view kTypeName = "PlayerWater";
    static void Describe(engine::Schema<PlayerWater>& s);

    void OnCreate() override;
    void Update() override;

    // Start button: the boat sets off.
    void StartMovingPlayer();
    // One frame of sailing.
    void ShipMovement();
    // Whether a collider of `groundMask` lies within reach below the boat.
    bool IsGrounded();

    // Back to waiting (after a revive): no fall carried over, the body's swing
    // at rest, and the touch of this very frame (the revive button's) does
    // not count as the start.
    void WaitForStart();

    // The course in degrees for stick x under a camera heading of `cameraYaw`
    // degrees: the heading itself at rest, 45 degrees to a side at full deflection.
    static float CourseFor(float stickX, float cameraYaw);

private:
    // The frame in which WaitForStart was last asked, whose touch is ignored.
    int64_t waitingSince_ = -1;
};

}  // namespace game
