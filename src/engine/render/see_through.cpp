#include "engine/render/see_through.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/vector_relational.hpp>

#include "engine/platform/game_math.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_list.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"

namespace engine {

bool SegmentHitsBox(glm::vec3 a, glm::vec3 b, glm::vec3 lo, glm::vec3 hi) {
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec3 d = b - a;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-9f) {
            if (a[i] < lo[i] || a[i] > hi[i]) return false;
            continue;
        }
        float near = (lo[i] - a[i]) / d[i], far = (hi[i] - a[i]) / d[i];
        if (near > far) std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 > t1) return false;
    }
    return true;
}

void PrimitiveBounds(std::string_view mesh, glm::vec3& lo, glm::vec3& hi) {
    struct Bounds {
        glm::vec3 lo, hi;
    };
    static const std::map<std::string, Bounds, std::less<>> table = [] {
        std::map<std::string, Bounds, std::less<>> t;
        for (std::string_view name : PrimitiveNames()) {
            Bounds b{glm::vec3(1e30f), glm::vec3(-1e30f)};
            const auto mesh = BuildPrimitive(name);  // kept alive for the loop below
            for (const MeshVertex& v : mesh->vertices) {
                b.lo = glm::min(b.lo, v.position);
                b.hi = glm::max(b.hi, v.position);
            }
            t.emplace(std::string(name), b);
        }
        return t;
    }();
    auto it = table.find(mesh);
    if (it == table.end()) it = table.find(std::string_view("box"));
    lo = it->second.lo;
    hi = it->second.hi;
}

void MeshWorldBox(const MeshRenderer& r, const Pose& pose, glm::vec3& lo, glm::vec3& hi) {
    glm::vec3 l, h;
    PrimitiveBounds(r.mesh, l, h);
    const glm::mat4 m = pose.Matrix();
    lo = glm::vec3(1e30f);
    hi = glm::vec3(-1e30f);
    for (int i = 0; i < 8; ++i) {
        glm::vec3 c((i & 1) ? h.x : l.x, (i & 2) ? h.y : l.y, (i & 4) ? h.z : l.z);
        glm::vec3 w = glm::vec3(m * glm::vec4(c, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
}

namespace {
bool Within(const Entity& e, const Entity& root) {
    for (const Entity* p = &e; p; p = p->Parent())
        if (p == &root) return true;
    return false;
}
}  // namespace

void RenderList::FreshBox(Entry& entry) {
    if (!entry.boxStale) return;
    MeshWorldBox(*entry.renderer, entry.base, entry.boxLo, entry.boxHi);
    entry.boxStale = false;
}

// Runs at the end of the frame, after NoticeOutsideMoves: every entry's
// `base` and world box are where its entity is now.
void RenderList::UpdateSeeThrough() {
    const float dt = runtime_.Clock().FrameTime();
    const Camera* camera = MainCamera();
    const Entity* focus = nullptr;
    if (camera && !camera->seeThroughTag.empty())
        focus = runtime_.GetScene().FindWithTag(camera->seeThroughTag);
    // Where the focus is: a point low on its meshes, their middle and their
    // top. The low one matters when the hero carries something above his head
    // (the finish arrow): a palm's leaves can hide his body while his head
    // and the arrow stay in sight.
    glm::vec3 lo(1e30f), hi(-1e30f);
    if (focus) {
        for (Entry& entry : entries_) {
            entry.inFocus = Within(entry.renderer->GetEntity(), *focus);
            if (!entry.inFocus) continue;
            FreshBox(entry);
            lo = glm::min(lo, entry.boxLo);
            hi = glm::max(hi, entry.boxHi);
        }
        if (lo.x > hi.x) lo = hi = focus->Position();
    }
    const glm::vec3 eye = camera ? camera->GetEntity().Position() : glm::vec3(0.0f);
    const glm::vec3 middle = 0.5f * (lo + hi);
    const glm::vec3 top(middle.x, hi.y, middle.z);
    const glm::vec3 low(middle.x, lo.y + 0.25f * (hi.y - lo.y), middle.z);
    for (Entry& entry : entries_) {
        bool inTheWay = false;
        if (focus && !entry.inFocus) FreshBox(entry);
        // A mesh whose world box neither line of sight crosses is not in the
        // way; the others are tested exactly.
        if (focus && !entry.inFocus &&
            (SegmentHitsBox(eye, middle, entry.boxLo, entry.boxHi) ||
             SegmentHitsBox(eye, top, entry.boxLo, entry.boxHi) ||
             SegmentHitsBox(eye, low, entry.boxLo, entry.boxHi))) {
            // In the mesh's own space the test is exact for its (rotated,
            // stretched) bounds, not for a world box around them.
            glm::vec3 l, h;
            PrimitiveBounds(entry.renderer->mesh, l, h);
            const glm::mat4 toLocal = glm::inverse(entry.base.Matrix());
            auto local = [&](glm::vec3 p) { return glm::vec3(toLocal * glm::vec4(p, 1.0f)); };
            const glm::vec3 m = local(middle);
            // Only what the eye looks through: a mesh the focus stands in (a
            // tunnel, a volume around the hero) is not in the way.
            const bool holdsFocus = glm::all(glm::greaterThanEqual(m, l)) && glm::all(glm::lessThanEqual(m, h));
            const glm::vec3 e = local(eye);
            inTheWay = !holdsFocus && (SegmentHitsBox(e, m, l, h) || SegmentHitsBox(e, local(top), l, h) ||
                                       SegmentHitsBox(e, local(low), l, h));
        }
        const float target = inTheWay ? see_through::kOpacity : 1.0f;
        if (entry.fade == target) continue;
        const float rate = inTheWay ? see_through::kFadeOutPerSecond : see_through::kFadeInPerSecond;
        entry.fade = MoveTowards(entry.fade, target, rate * dt);
    }
}

}  // namespace engine
