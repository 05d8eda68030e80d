// RenderList: the service that knows every MeshRenderer, Camera and
// DirectionalLight active in the scene and, for each renderer, its pose
// before and after the last physics step. The picture shows each body
// between the two by the runtime's StepAlpha, so 50 Hz motion is smooth on a
// 60 Hz screen; moves made outside the steps (per-frame updates, routines,
// script warps) are added on top at once, so a hero that walks in Update
// while its body falls in the steps is exact sideways and smooth downwards,
// and a teleport is never swept across. Add it as a system AFTER the physics
// system, so its step hook sees the poses that step produced.
//
// It does that work only while somebody draws (SetDrawn: the window does).
// Nobody drawing (a headless run), it keeps who is in the list and nothing
// more: a frame reads no renderer's transform, so a clip that only spins
// meshes nobody looks at is never posed. Drawn, it watches each renderer's
// entity lazily (entity.h) and reads only the ones told of a change: a frame
// costs what moved, not what is there.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/pose.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"

namespace engine {

class Camera;
class DirectionalLight;
class MeshRenderer;
class ParticleBurst;

class RenderList : public EngineSystem, private TransformWatcher {
public:
    struct Entry {
        MeshRenderer* renderer = nullptr;
        // The pose before and after the last physics step.
        Pose previous;
        Pose current;
        // The pose the next step starts from: the last step's result, moved by
        // whatever moved the entity since.
        Pose base;
        // The entity's TransformVersion at `current` and at `base`.
        uint64_t stepVersion = 0;
        uint64_t baseVersion = 0;
        // See-through share while in the way of the camera's focus (1 = as
        // authored); the picture multiplies the colour's alpha by it.
        float fade = 1.0f;
        bool inFocus = false;
        // The world box around the mesh at `base`, worked out when the
        // see-through test first needs it after `base` changed.
        glm::vec3 boxLo{0.0f};
        glm::vec3 boxHi{0.0f};
        bool boxStale = true;
        // Places in the list of entries told of a change and in the list of
        // entries whose blend the next step resets (-1: not in it).
        int32_t changedSlot = -1;
        int32_t blendSlot = -1;
    };

    // The app provides it and adds it to the frame after the physics world;
    // it must outlive the runtime's Shutdown().
    explicit RenderList(Runtime& runtime) : runtime_(runtime) {}

    void Join(MeshRenderer& renderer);
    void Leave(MeshRenderer& renderer);
    const std::vector<Entry>& Entries() const { return entries_; }
    size_t Size() const { return entries_.size(); }

    // Whether the scene is drawn. Starting to draw takes every renderer's
    // pose as it is now (nothing blended in the first frame).
    void SetDrawn(bool drawn);
    bool Drawn() const { return drawn_; }

    // Cameras and lights active in the scene.
    void Join(Camera& camera);
    void Leave(Camera& camera);
    void Join(DirectionalLight& light);
    void Leave(DirectionalLight& light);
    // The camera on the entity named "MainCamera" (null when there is none).
    const Camera* MainCamera() const;
    // The light enabled last (null when there is none).
    const DirectionalLight* Light() const { return lights_.empty() ? nullptr : lights_.back(); }

    // Particle bursts active in the scene.
    void Join(ParticleBurst& burst);
    void Leave(ParticleBurst& burst);
    const std::vector<ParticleBurst*>& Bursts() const { return bursts_; }
    // `n` more bursts may show at once in the middle of play (an effect
    // prepared at the level's start): the list makes room for every burst
    // expected since the scene loaded on top of those shown now, so that
    // showing them adds nothing to the heap.
    void ExpectBursts(size_t n);

    // Game seconds now (the sea's waves move with the game clock).
    double GameTime() const;

    // The opacity to draw entry `index` with: its colour's alpha, lowered
    // while it stands between the main camera and the camera's focus.
    float DrawOpacity(size_t index) const;

    // The pose to draw entry `index` with, `alpha` of the way from the last
    // step to the next (Runtime::StepAlpha()); where it is now while the
    // scene is not drawn.
    Pose DrawPose(size_t index, float alpha);

    // --- EngineSystem. Input and EndOfFrame take in moves made outside the
    // steps (script warps in the input stage; updates and routines).
    void Input() override {
        if (drawn_) NoticeOutsideMoves();
    }
    void PhysicsStep(float dt) override;
    void EndOfFrame() override {
        if (!drawn_) return;
        NoticeOutsideMoves();
        UpdateSeeThrough();
    }
    void SceneClearing() override;
    // Room for a loaded scene's renderers (as many as it has entities) before
    // they join.
    void SceneBuilt(const Scene& scene) override;

private:
    void TransformChanged(Entity& e, int32_t token) override;
    // Takes the entity's pose as it is now, with nothing to blend.
    static void Settle(Entry& entry);
    // Reads the entity's pose into `base`.
    static void TakeBase(Entry& entry);
    void WatchAll(bool on);
    // Adds entry `index` to the list whose blend the next step resets.
    void Blending(int32_t index);
    // Takes entry `index` out of the list `list` (its slot in `slot`),
    // keeping the others' slots true.
    void Unlist(std::vector<int32_t>& list, int32_t Entry::*slot, int32_t index);
    void NoticeOutsideMoves();
    // Fades the meshes in the way of the camera's focus (see_through.h).
    void UpdateSeeThrough();
    static void FreshBox(Entry& entry);

    Runtime& runtime_;
    std::vector<Entry> entries_;
    std::vector<Camera*> cameras_;
    std::vector<DirectionalLight*> lights_;
    std::vector<ParticleBurst*> bursts_;
    size_t expectedBursts_ = 0;
    bool drawn_ = false;
    // Entries told of a change since they were last read.
    std::vector<int32_t> changed_;
    // Entries moved by the last step or since (their blend is reset next step).
    std::vector<int32_t> blending_;
};

}  // namespace engine
