/*
 * Sails the boat forward without pause once a touch or StartMovingPlayer has set isGameStarted.
 * Each frame ShipMovement settles the fall speed, derives a course from the stick and the camera,
 * turns the visible body and then moves ahead and down. WaitForStart resets the motion and holds
 * the boat until the next start.
 */
#include "game/boat/player_water.h"

#include <cmath>

#include <glm/vec2.hpp>

#include "engine/physics/physics_world.h"
#include "engine/platform/clock.h"
#include "engine/platform/game_math.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_service.h"

namespace game {

void PlayerWater::Describe(engine::Schema<PlayerWater>& s) {
    s.Field("characterController", &PlayerWater::characterController).Required("the CharacterMover that moves the boat");
    s.Field("groundMask", &PlayerWater::groundMask);
    s.Field("fixedJoystick", &PlayerWater::fixedJoystick).Required("the steering stick");
    s.Field("speed", &PlayerWater::speed);
    s.Field("cam", &PlayerWater::cam).Required("the camera whose heading is ahead");
    s.Field("playerBody", &PlayerWater::playerBody).Required("the boat's visible body");
    s.Op("StartMovingPlayer", &PlayerWater::StartMovingPlayer);
}

void PlayerWater::OnCreate() { gravityStart = gravityNumber; }

void PlayerWater::StartMovingPlayer() { isGameStarted = true; }

void PlayerWater::WaitForStart() {
    isGameStarted = false;
    velocityPlayer = glm::vec3(0.0f);
    smoothVel = 0.0f;
    gravityNumber = gravityStart;
    // The frame is remembered so that a press in the frame of the reset, such as one on a revive
    // button, does not also start the boat.
    waitingSince_ = Clock().Frame();
}

void PlayerWater::Update() {
    auto* ui = GetRuntime().Find<engine::Ui>();
    if (ui != nullptr && ui->PrimaryDown() && Clock().Frame() != waitingSince_) isGameStarted = true;
    if (!isGameStarted) return;
    ShipMovement();
}

// The forward part is fixed at 1, so the vector never has zero length and the stick only bends the
// course. With the camera at 90 degrees, a stick of 0 gives 90, 1 gives 135 and -1 gives 45.
float PlayerWater::CourseFor(float stickX, float cameraYaw) {
    const glm::vec3 d = glm::normalize(glm::vec3(stickX, 0.0f, 1.0f));
    return std::atan2(d.x, d.z) * kDegreesPerRadian + cameraYaw;
}

bool PlayerWater::IsGrounded() {
    engine::CharacterMover* mover = characterController.Get();
    auto* world = GetRuntime().Find<engine::PhysicsWorld>();
    if (mover == nullptr || world == nullptr) return false;
    const engine::CharacterMover::Bounds b = mover->GetBounds();
    // The ray starts at kProbeStart from the bottom of the mover's bounds, under its centre.
    const glm::vec3 origin(b.centre.x, b.centre.y - b.extents.y + kProbeStart, b.centre.z);
    return world->Raycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), kProbeLength, groundMask);
}

void PlayerWater::ShipMovement() {
    const float dt = Clock().FrameTime();
    const float x = fixedJoystick ? fixedJoystick->Horizontal() : 0.0f;

    // Without this reset the fall speed would keep growing while the boat rests on the ground, and
    // the next drop would begin at that speed.
    if (IsGrounded() && velocityPlayer.y < 0.0f) {
        velocityPlayer.y = kGroundedFall;
        gravityNumber = gravityStart;
    }

    const float cameraYaw = cam ? engine::QuatToEuler(cam->Rotation()).y : 0.0f;
    const float course = CourseFor(x, cameraYaw);
    if (engine::Entity* body = playerBody.Get()) {
        const float current = engine::QuatToEuler(body->Rotation()).y;
        // Only the body's turn is smoothed; the movement below follows the course at once.
        // smoothVel carries the turning rate between frames, which is why WaitForStart clears it.
        const float heading = engine::SmoothDampAngle(current, course, smoothVel, smoothAngleTime, dt);
        body->SetRotation(engine::EulerToQuat(glm::vec3(0.0f, heading, 0.0f)));
    }

    const float radians = course / kDegreesPerRadian;
    const glm::vec3 ahead = glm::normalize(glm::vec3(std::sin(radians), 0.0f, std::cos(radians)));
    engine::CharacterMover* mover = characterController.Get();
    auto move = [&](const glm::vec3& by) {
        if (mover != nullptr)
            mover->Move(by);
        else
            GetEntity().Translate(by);
    };
    move(ahead * speed * dt);

    // The speed is updated before it is used: from rest, with a gravityNumber of -10 and a frame
    // of 0.1 s, it becomes -1 and the boat drops 0.1 units.
    velocityPlayer.y += gravityNumber * dt;
    move(velocityPlayer * dt);
}

}  // namespace game
