/*
 * Tests authored animation set-ups and turns what is missing into problem lines. The path runs
 * from the animator to its controller's file, which the library supplies, and then to the
 * parameters and clip events compared with the needs. Lines are appended to the caller's list, so
 * several checks can share one. Without a controller to read, the check ends early.
 */
#include "game/core/animation_checks.h"

#include <algorithm>

#include "engine/anim/anim_assets.h"
#include "engine/anim/animation_library.h"
#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/entity.h"

namespace game {

void CheckAnimatorNeeds(const engine::ComponentRef<engine::Animator>& animator, engine::AnimationLibrary& library,
                        const std::string& who, const std::string& field, const AnimNeeds& needs,
                        std::vector<std::string>& problems) {
    const engine::Animator* a = animator.Get();
    if (a == nullptr) return;  // the field is required: the schema's check reports it
    if (a->controller.empty()) {
        problems.push_back(who + ": the Animator on \"" + a->GetEntity().UniqueName() + "\" has no controller");
        return;
    }
    const engine::AnimController* ctl = nullptr;
    try {
        ctl = &library.Controller(a->controller.path);
    } catch (const std::exception&) {
        return;  // the animation check reports the file itself
    }
    const std::string file = "anim/" + a->controller.path;
    for (const std::string& t : needs.triggers) {
        // A negative index means the name is unknown, so that test has to come before the index is
        // used; a parameter of the wrong kind is reported just like a missing one.
        const int i = ctl->FindParam(t);
        if (i < 0 || !ctl->params[i].isTrigger)
            problems.push_back(who + ": " + file + " has no trigger \"" + t + "\" for " + field);
    }
    for (const std::string& b : needs.bools) {
        const int i = ctl->FindParam(b);
        if (i < 0 || ctl->params[i].isTrigger)
            problems.push_back(who + ": " + file + " has no bool \"" + b + "\" for " + field);
    }
    for (const std::string& op : needs.events) {
        // One calling clip in any state is enough; a state without a clip is passed over.
        const bool called = std::any_of(ctl->states.begin(), ctl->states.end(), [&](const engine::AnimState& s) {
            return s.clip != nullptr && std::any_of(s.clip->events.begin(), s.clip->events.end(),
                                                    [&](const engine::AnimEvent& e) { return e.op == op; });
        });
        if (!called) problems.push_back(who + ": no clip of " + file + " calls " + op);
    }
}

bool HasOwnTrigger(const engine::Entity& e) {
    // The cast accepts every class derived from Collider, and children are not searched.
    for (const auto& c : e.Components())
        if (auto* col = dynamic_cast<const engine::Collider*>(c.get()); col != nullptr && col->isTrigger) return true;
    return false;
}

std::string Who(const engine::Entity& e) { return "\"" + e.UniqueName() + "\""; }

}  // namespace game
