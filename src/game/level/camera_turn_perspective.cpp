/*
 * Cycles the main camera through four fixed views. A button press advances the setting, the camera
 * takes that view's angles, and the follow camera gets the offset that puts it behind the new line
 * of sight. Creation finds the cameras and fills in the angles, so it must come first.
 */
#include "game/level/camera_turn_perspective.h"

#include "engine/platform/debug_log.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "game/core/tags.h"

namespace game {

void CameraTurnPerspective::Describe(engine::Schema<CameraTurnPerspective>& s) {
    s.Op("ChangePerspectiveButtonPressed", &CameraTurnPerspective::ChangePerspectiveButtonPressed);
    s.Op("TurnCameraWithNewValue", &CameraTurnPerspective::TurnCameraWithNewValue);
}

void CameraTurnPerspective::OnCreate() {
    engine::Entity* cam = GetScene().FindByUniqueName(tags::kMainCamera);
    if (cam == nullptr) cam = GetScene().FindWithTag(tags::kMainCamera);
    // May be empty; the turn and the offset change each check their own handle.
    mainCamera = cam;
    if (cam != nullptr) cameraFollow = cam->Get<CameraFollow>();
    Log().Write("45");
    northVector = glm::vec3(45, 0, 0);
    eastVector = glm::vec3(45, 90, 0);
    westVector = glm::vec3(45, -90, 0);
    southVector = glm::vec3(45, 180, 0);
}

void CameraTurnPerspective::ChangePerspectiveButtonPressed() {
    ++currentCameraAngleSetting;
    // Wraps after the last view: 0, 1, 2, 3, then 0 again.
    if (currentCameraAngleSetting > 3) currentCameraAngleSetting = 0;
    TurnCameraWithNewValue();
}

void CameraTurnPerspective::TurnCameraWithNewValue() {
    struct View {
        const glm::vec3* euler;
        float offsetX, offsetZ;
    };
    // Each offset points against the view: yaw -90 looks along -X, so the camera sits at +4 on X.
    // The order must match the setting's numbering.
    const View views[4] = {
        {&northVector, 0.0f, -kViewDistance},
        {&westVector, kViewDistance, 0.0f},
        {&southVector, 0.0f, kViewDistance},
        {&eastVector, -kViewDistance, 0.0f},
    };
    // The setting only ever holds 0..3; anything else is left as it is.
    if (currentCameraAngleSetting < 0 || currentCameraAngleSetting > 3) return;
    const View& v = views[currentCameraAngleSetting];
    if (engine::Entity* cam = mainCamera.Get()) cam->SetEulerAngles(*v.euler);
    ChangeCameraFollowOffsetValues(v.offsetX, v.offsetZ);
}

void CameraTurnPerspective::ChangeCameraFollowOffsetValues(float xChangeToOffset, float zChangeToOffset) {
    if (CameraFollow* f = cameraFollow.Get()) {
        f->offsetX = xChangeToOffset;
        f->offsetZ = zChangeToOffset;
    }
}

}  // namespace game
