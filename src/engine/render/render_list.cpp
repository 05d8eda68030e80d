#include "engine/render/render_list.h"

#include <cassert>

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/entity.h"

namespace engine {

RenderList::RenderList(Runtime& runtime) : runtime_(runtime) {
    runtime.Provide<RenderList>(this);
    runtime.AddSystem(this);
}

void RenderList::Join(MeshRenderer& renderer) {
    if (renderer.listIndex >= 0) return;
    const Entity& e = renderer.GetEntity();
    Entry entry;
    entry.renderer = &renderer;
    entry.current = entry.previous = Pose::Of(e);
    entry.version = e.TransformVersion();
    renderer.listIndex = static_cast<int32_t>(entries_.size());
    entries_.push_back(entry);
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

const Camera* RenderList::MainCamera() const {
    for (const Camera* c : cameras_)
        if (c->GetEntity().Name() == Camera::kMainCameraName) return c;
    return nullptr;
}

Pose RenderList::DrawPose(size_t index, float alpha) {
    Entry& entry = entries_[index];
    const Entity& e = entry.renderer->GetEntity();
    if (e.TransformVersion() != entry.version) {
        entry.movedOutside = true;
        return Pose::Of(e);
    }
    return InterpolatePose(entry.previous, entry.current, alpha);
}

void RenderList::PhysicsStep(float) {
    for (Entry& entry : entries_) {
        const Entity& e = entry.renderer->GetEntity();
        uint64_t version = e.TransformVersion();
        if (version == entry.version && !entry.movedOutside) {
            // At rest this step: nothing to blend towards.
            entry.previous = entry.current;
            continue;
        }
        Pose now = Pose::Of(e);
        entry.previous = entry.movedOutside ? now : entry.current;
        entry.current = now;
        entry.version = version;
        entry.movedOutside = false;
    }
}

void RenderList::NoticeOutsideMoves() {
    for (Entry& entry : entries_)
        if (entry.renderer->GetEntity().TransformVersion() != entry.version) entry.movedOutside = true;
}

void RenderList::SceneClearing() {
    for (Entry& entry : entries_) entry.renderer->listIndex = -1;
    entries_.clear();
    cameras_.clear();
    lights_.clear();
}

}  // namespace engine
