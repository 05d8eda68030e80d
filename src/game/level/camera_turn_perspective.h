// CameraTurnPerspective: the perspective switcher. Its button turns the main
// camera between four fixed views 45 degrees down (north, west, south, east)
// and moves the follow camera's offset to the matching side of the hero.
#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "game/level/camera_follow.h"

namespace game {

class CameraTurnPerspective : public engine::Component {
public:
    // View number 0..3: north, west, south, east.
    int32_t currentCameraAngleSetting = 0;
    glm::vec3 northVector{0.0f};
    glm::vec3 eastVector{0.0f};
    glm::vec3 westVector{0.0f};
    glm::vec3 southVector{0.0f};
    // The main camera's entity and the follow camera on it.
    engine::EntityRef mainCamera;
    engine::ComponentRef<CameraFollow> cameraFollow;

    // How far the follow camera sits beside the hero in every view.
    static constexpr float kViewDistance = 4.0f;

    static constexpr std::string_view kTypeName = "CameraTurnPerspective";
    static void Describe(engine::Schema<CameraTurnPerspective>& s);

    void OnCreate() override;
    // Button: the next view.
    void ChangePerspectiveButtonPressed();
    void TurnCameraWithNewValue();
    void ChangeCameraFollowOffsetValues(float xChangeToOffset, float zChangeToOffset);
};

}  // namespace game
