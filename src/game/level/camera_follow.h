// CameraFollow: the follow camera on the main camera. It trails the hero at a
// fixed offset with per-second smoothing and holds still while
// isGameOverCamera is set (from a level's win on; a battle clears it on revive).
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class CameraFollow : public engine::Component {
public:
    // The hero, found by the tag "Player" on creation.
    engine::EntityRef player;
    // Smoothing rate per second; the per-frame factor is clamped to 0..1.
    float followSpeed = 2.0f;
    // Camera position minus hero position; the perspective switcher moves x and z.
    float offsetX = 0.0f;
    float offsetZ = 0.0f;
    float offsetY = 0.0f;
    // While true the camera stops following.
    bool isGameOverCamera = false;

    static constexpr std::string_view kTypeName = "CameraFollow";
    static void Describe(engine::Schema<CameraFollow>& s);

    void OnCreate() override;
    void Update() override;
};

}  // namespace game
