/*
 * Turns a finger's position into stick axes relative to the centre stored by Grab. The Ui service
 * lists the stick while it is enabled and drives it through Grab, Drag and Release.
 */
#include "engine/ui/joystick.h"

#include <glm/geometric.hpp>

#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_service.h"

namespace engine {

void Joystick::Describe(Schema<Joystick>& s) {
    s.Field("kind", &Joystick::kind, kJoystickKindNames);
    s.Field("control", &Joystick::control, kStickControlNames);
    s.Field("handleRange", &Joystick::handleRange);
}

void Joystick::OnEnable() {
    if (Ui* ui = GetRuntime().Find<Ui>()) ui->Join(*this);
}

void Joystick::OnDisable() {
    // Leaving the service does not end the hold, so it is ended here; otherwise the stick could
    // return still held by a finger long lifted.
    Release();
    axes_ = glm::vec2(0.0f);
    if (Ui* ui = GetRuntime().Find<Ui>()) ui->Leave(*this);
}

void Joystick::Drag(glm::vec2 p, float rangePixels) {
    if (rangePixels <= 0.0f) {
        axes_ = glm::vec2(0.0f);
        return;
    }
    // Screen y grows downward; the stick's vertical axis grows upward.
    glm::vec2 v((p.x - centre_.x) / rangePixels, (centre_.y - p.y) / rangePixels);
    const float len = glm::length(v);
    // Limits the length, not each axis: (1, 1) becomes about (0.71, 0.71), so diagonals are no
    // stronger.
    if (len > 1.0f) v /= len;
    axes_ = v;
}

}  // namespace engine
