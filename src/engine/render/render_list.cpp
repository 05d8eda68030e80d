#include "engine/render/render_list.h"

#include <algorithm>
#include <cassert>

#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/scene/entity.h"

namespace engine {

void RenderList::TakeBase(Entry& entry) {
    const Entity& e = entry.renderer->GetEntity();
    entry.base = Pose::Of(e);
    entry.baseVersion = e.TransformVersion();
    entry.boxStale = true;
}

void RenderList::Settle(Entry& entry) {
    TakeBase(entry);
    entry.previous = entry.current = entry.base;
    entry.stepVersion = entry.baseVersion;
    entry.fade = 1.0f;
}

void RenderList::Join(MeshRenderer& renderer) {
    if (renderer.listIndex >= 0) return;
    const int32_t index = static_cast<int32_t>(entries_.size());
    // Made in its place: a level lists thousands.
    Entry& entry = entries_.emplace_back();
    entry.renderer = &renderer;
    renderer.listIndex = index;
    if (drawn_) {
        Settle(entry);
        renderer.GetEntity().WatchLazily(*this, index);
    }
}

void RenderList::Leave(MeshRenderer& renderer) {
    const int32_t i = renderer.listIndex;
    if (i < 0) return;
    assert(static_cast<size_t>(i) < entries_.size() && entries_[i].renderer == &renderer);
    if (entries_[i].changedSlot >= 0) Unlist(changed_, &Entry::changedSlot, i);
    if (entries_[i].blendSlot >= 0) Unlist(blending_, &Entry::blendSlot, i);
    renderer.GetEntity().UnwatchLazily(*this);
    renderer.listIndex = -1;
    // Order does not matter for opaque drawing; swap the last entry in.
    const int32_t last = static_cast<int32_t>(entries_.size()) - 1;
    if (i != last) {
        entries_[i] = entries_[last];
        Entry& moved = entries_[i];
        moved.renderer->listIndex = i;
        if (drawn_) moved.renderer->GetEntity().WatchLazily(*this, i);
        if (moved.changedSlot >= 0) changed_[moved.changedSlot] = i;
        if (moved.blendSlot >= 0) blending_[moved.blendSlot] = i;
    }
    entries_.pop_back();
}

void RenderList::SceneBuilt(const Scene& scene) { entries_.reserve(entries_.size() + scene.EntityCount()); }

void RenderList::Unlist(std::vector<int32_t>& list, int32_t Entry::*slot, int32_t index) {
    const int32_t at = entries_[index].*slot;
    const int32_t tail = list.back();
    list[at] = tail;
    entries_[tail].*slot = at;
    list.pop_back();
    entries_[index].*slot = -1;
}

void RenderList::TransformChanged(Entity&, int32_t token) {
    Entry& entry = entries_[token];
    if (entry.changedSlot >= 0) return;
    entry.changedSlot = static_cast<int32_t>(changed_.size());
    changed_.push_back(token);
}

void RenderList::Blending(int32_t index) {
    Entry& entry = entries_[index];
    if (entry.blendSlot >= 0) return;
    entry.blendSlot = static_cast<int32_t>(blending_.size());
    blending_.push_back(index);
}

void RenderList::WatchAll(bool on) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entity& e = entries_[i].renderer->GetEntity();
        if (on)
            e.WatchLazily(*this, static_cast<int32_t>(i));
        else
            e.UnwatchLazily(*this);
        entries_[i].changedSlot = entries_[i].blendSlot = -1;
    }
    changed_.clear();
    blending_.clear();
}

void RenderList::SetDrawn(bool drawn) {
    if (drawn == drawn_) return;
    drawn_ = drawn;
    WatchAll(drawn_);
    if (drawn_)
        for (Entry& entry : entries_) Settle(entry);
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
    // Full (a burst nobody announced): room again for the expected ones too.
    if (bursts_.size() == bursts_.capacity())
        bursts_.reserve(std::max(2 * bursts_.size(), bursts_.size() + 1 + expectedBursts_));
    burst.listIndex = static_cast<int32_t>(bursts_.size());
    bursts_.push_back(&burst);
}

void RenderList::ExpectBursts(size_t n) {
    expectedBursts_ += n;
    bursts_.reserve(std::max(bursts_.capacity(), bursts_.size() + expectedBursts_));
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

double RenderList::GameTime() const { return runtime_.Clock().Time(); }

float RenderList::DrawOpacity(size_t index) const {
    const Entry& entry = entries_[index];
    return entry.renderer->color.w * entry.fade;
}

Pose RenderList::DrawPose(size_t index, float alpha) {
    const Entry& entry = entries_[index];
    if (!drawn_) return Pose::Of(entry.renderer->GetEntity());
    // Not moved by the last step (nor since): previous and current are one.
    Pose drawn = entry.blendSlot >= 0 ? InterpolatePose(entry.previous, entry.current, alpha) : entry.current;
    // Nothing told since the step's read, and no move noticed after it.
    if (entry.changedSlot < 0 && entry.baseVersion == entry.stepVersion) return drawn;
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
    // What moved by the last step or since starts this step where it is now...
    for (int32_t i : blending_) {
        Entry& entry = entries_[i];
        entry.previous = entry.current = entry.base;
        entry.stepVersion = entry.baseVersion;
        entry.blendSlot = -1;
    }
    blending_.clear();
    // ...and what moved since it was last read took this step from `base` to
    // where it is now. Reading a pose may write one owed, which tells this
    // list again: ignored while the entry is listed, so its slot is freed
    // only once it is read.
    for (size_t k = 0; k < changed_.size(); ++k) {
        const int32_t i = changed_[k];
        Entry& entry = entries_[i];
        entry.previous = entry.base;
        TakeBase(entry);
        entry.current = entry.base;
        entry.stepVersion = entry.baseVersion;
        entry.changedSlot = -1;
        Blending(i);
    }
    changed_.clear();
}

void RenderList::NoticeOutsideMoves() {
    for (size_t k = 0; k < changed_.size(); ++k) {
        const int32_t i = changed_[k];
        Entry& entry = entries_[i];
        TakeBase(entry);
        entry.changedSlot = -1;
        Blending(i);
    }
    changed_.clear();
}

void RenderList::SceneClearing() {
    // The entities still exist: none may call this list once it forgot them.
    if (drawn_) WatchAll(false);
    for (Entry& entry : entries_) entry.renderer->listIndex = -1;
    entries_.clear();
    for (ParticleBurst* b : bursts_) b->listIndex = -1;
    bursts_.clear();
    expectedBursts_ = 0;
    cameras_.clear();
    lights_.clear();
}

}  // namespace engine
