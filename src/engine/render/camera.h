// Camera: the view the scene is drawn from. The entity named "MainCamera" is
// the one the screen shows; its forward (+z) is the view direction. The sky
// fades from `skyColor` overhead to `clearColor` at the horizon, and distant
// geometry fades into `clearColor` between `fogStart` and `fogEnd`. Meshes
// between the camera and the entity tagged `seeThroughTag` (the hero) are
// drawn see-through while they are in the way ("" turns that off).
#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr const char* kMainCameraName = "MainCamera";

    // Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClip = 0.1f;
    float farClip = 400.0f;
    glm::vec4 clearColor{0.78f, 0.87f, 0.96f, 1.0f};
    glm::vec4 skyColor{0.42f, 0.64f, 0.92f, 1.0f};
    float fogStart = 45.0f;
    float fogEnd = 180.0f;
    std::string seeThroughTag = "Player";

    static constexpr std::string_view kTypeName = "Camera";
    static void Describe(Schema<Camera>& s);
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
