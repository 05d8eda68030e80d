// RenderList: the service that knows every MeshRenderer active in the scene
// and, for each, the pose after each of the last two physics steps. Bodies
// moved only by the 50 Hz steps are drawn between those two poses by the
// runtime's StepAlpha, so a 60 Hz screen shows no judder; an entity that
// something moved outside the steps (a per-frame Update, a warp) is drawn
// where it is, and its next step starts from there instead of sweeping
// across the jump. Add it as a system AFTER the physics system, so its step
// hook sees the poses that step produced.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/pose.h"
#include "engine/scene/runtime.h"

namespace engine {

class Camera;
class DirectionalLight;
class MeshRenderer;

class RenderList : public EngineSystem {
public:
    struct Entry {
        MeshRenderer* renderer = nullptr;
        Pose previous;
        Pose current;
        // The entity's TransformVersion when `current` was taken.
        uint64_t version = 0;
        // Moved outside the physics steps since `current` was taken.
        bool movedOutside = false;
    };

    // Provides itself to the runtime and joins its frame; must outlive the
    // runtime's Shutdown().
    explicit RenderList(Runtime& runtime);

    void Join(MeshRenderer& renderer);
    void Leave(MeshRenderer& renderer);
    const std::vector<Entry>& Entries() const { return entries_; }
    size_t Size() const { return entries_.size(); }

    // Cameras and lights active in the scene.
    void Join(Camera& camera);
    void Leave(Camera& camera);
    void Join(DirectionalLight& light);
    void Leave(DirectionalLight& light);
    // The camera on the entity named "MainCamera" (null when there is none).
    const Camera* MainCamera() const;
    // The light enabled last (null when there is none).
    const DirectionalLight* Light() const { return lights_.empty() ? nullptr : lights_.back(); }

    // The pose to draw entry `index` with, `alpha` of the way from the last
    // step to the next (Runtime::StepAlpha()).
    Pose DrawPose(size_t index, float alpha);

    // --- EngineSystem. Input and EndOfFrame notice moves made outside the
    // steps (script warps in the input stage; updates and routines).
    void Input() override { NoticeOutsideMoves(); }
    void PhysicsStep(float dt) override;
    void EndOfFrame() override { NoticeOutsideMoves(); }
    void SceneClearing() override;

private:
    void NoticeOutsideMoves();

    Runtime& runtime_;
    std::vector<Entry> entries_;
    std::vector<Camera*> cameras_;
    std::vector<DirectionalLight*> lights_;
};

}  // namespace engine
