#include "engine/render/render_list.h"

#include <algorithm>
#include <cassert>

#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/scene/entity.h"

namespace engine {

void RenderList::Settle(Entry& entry) {
    const Entity& e = entry.renderer->GetEntity();
    entry.previous = entry.current = entry.base = Pose::Of(e);
    entry.stepVersion = entry.baseVersion = e.TransformVersion();
    entry.fade = 1.0f;
}

void RenderList::Join(MeshRenderer& renderer) {
    if (renderer.listIndex >= 0) return;
    Entry entry;
    entry.renderer = &renderer;
    if (drawn_) Settle(entry);
    renderer.listIndex = static_cast<int32_t>(entries_.size());
    entries_.push_back(entry);
}

void RenderList::SetDrawn(bool drawn) {
    if (drawn == drawn_) return;
    drawn_ = drawn;
    if (drawn_)
        for (Entry& entry : entries_) Settle(entry);
}

void RenderList::Leave(MeshRenderer& renderer) {
    int32_t i = renderer.listIndex;
    if (i < 0) return;
    assert(static_cast<size_t>(i) < entries_.size() && entries_[i].renderer == &renderer);
    // Order does not matter for opaque drawing; swap the last entry in.
    entries_[i] = entries_.back();
    entries_[i].renderer->listIndex = i;
    entries_.pop_back();
    renderer.listIndex = -1;
}

namespace {
template <class T>
void Erase(std::vector<T*>& v, T* item) {
    v.erase(std::remove(v.begin(), v.end(), item), v.end());
}
}  // namespace

void RenderList::Join(Camera& camera) {
    Erase(cameras_, &camera);
    cameras_.push_back(&camera);
}
void RenderList::Leave(Camera& camera) { Erase(cameras_, &camera); }
void RenderList::Join(DirectionalLight& light) {
    Erase(lights_, &light);
    lights_.push_back(&light);
}
void RenderList::Leave(DirectionalLight& light) { Erase(lights_, &light); }

void RenderList::Join(ParticleBurst& burst) {
    if (burst.listIndex >= 0) return;
    burst.listIndex = static_cast<int32_t>(bursts_.size());
    bursts_.push_back(&burst);
}

void RenderList::Leave(ParticleBurst& burst) {
    int32_t i = burst.listIndex;
    if (i < 0) return;
    assert(static_cast<size_t>(i) < bursts_.size() && bursts_[i] == &burst);
    bursts_[i] = bursts_.back();
    bursts_[i]->listIndex = i;
    bursts_.pop_back();
    burst.listIndex = -1;
}

const Camera* RenderList::MainCamera() const {
    for (const Camera* c : cameras_)
        if (c->GetEntity().Name() == Camera::kMainCameraName) return c;
    return nullptr;
}

float RenderList::DrawOpacity(size_t index) const {
    const Entry& entry = entries_[index];
    return entry.renderer->color.w * entry.fade;
}

Pose RenderList::DrawPose(size_t index, float alpha) {
    const Entry& entry = entries_[index];
    if (!drawn_) return Pose::Of(entry.renderer->GetEntity());
    Pose drawn = InterpolatePose(entry.previous, entry.current, alpha);
    const Entity& e = entry.renderer->GetEntity();
    if (e.TransformVersion() == entry.stepVersion) return drawn;
    // Moved since the step: that move (in world space) goes on top at once.
    Pose now = Pose::Of(e);
    drawn.position += now.position - entry.current.position;
    drawn.rotation = glm::normalize(now.rotation * glm::inverse(entry.current.rotation) * drawn.rotation);
    drawn.scale += now.scale - entry.current.scale;
    return drawn;
}

void RenderList::PhysicsStep(float) {
    if (!drawn_) return;
    for (Entry& entry : entries_) {
        uint64_t version = entry.renderer->GetEntity().TransformVersion();
        // This step took the entity from `base` to where it is now.
        entry.previous = entry.base;
        if (version != entry.baseVersion) entry.base = Pose::Of(entry.renderer->GetEntity());
        entry.current = entry.base;
        entry.stepVersion = entry.baseVersion = version;
    }
}

void RenderList::NoticeOutsideMoves() {
    for (Entry& entry : entries_) {
        uint64_t version = entry.renderer->GetEntity().TransformVersion();
        if (version == entry.baseVersion) continue;
        entry.base = Pose::Of(entry.renderer->GetEntity());
        entry.baseVersion = version;
    }
}

void RenderList::SceneClearing() {
    for (Entry& entry : entries_) entry.renderer->listIndex = -1;
    entries_.clear();
    for (ParticleBurst* b : bursts_) b->listIndex = -1;
    bursts_.clear();
    cameras_.clear();
    lights_.clear();
}

}  // namespace engine
