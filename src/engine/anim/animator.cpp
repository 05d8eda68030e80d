#include "engine/anim/animator.h"

#include "engine/anim/animation_library.h"
#include "engine/platform/debug_log.h"
#include "engine/platform/trace.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"

namespace engine {

void Animator::Load() {
    if (loaded_) return;
    loaded_ = true;
    if (controller.empty()) return;  // a model without animation yet: parameters go nowhere
    const AnimController& c = Service<AnimationLibrary>().Controller(controller.path);
    auto bound = BindController(c, GetEntity(), GetRuntime().Types());
    ctl_ = &c;
    bound_ = std::move(bound);
    values_.assign(c.params.size(), 0);
    for (size_t i = 0; i < c.params.size(); ++i) values_[i] = c.params[i].defaultValue ? 1 : 0;
    // Loading may happen while the scene is still being created: the default
    // state's first events wait for the first update.
    Enter(c.defaultState, false);
}

void Animator::OnCreate() { Load(); }

int Animator::ParamIndex(std::string_view name, bool trigger) {
    Load();
    if (!ctl_) return -1;
    const int i = ctl_->FindParam(std::string(name));
    if (i < 0 || ctl_->params[i].isTrigger != trigger) {
        // The game names a parameter the scene's controller lacks: the
        // animation does not react, and the developer is told.
        Log().Write("Animator " + GetEntity().UniqueName() + ": no " + (trigger ? "trigger" : "bool") +
                    " parameter \"" + std::string(name) + "\" in " + ctl_->file);
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = ParamIndex(name, false);
    if (i < 0) return;
    if ((values_[i] != 0) == value) return;  // the hero sets its bools every frame
    values_[i] = value ? 1 : 0;
    GetRuntime().GetTrace().Emit("anim").Str("entity", GetEntity().UniqueName()).Str("param", name).Bool("value", value);
}

bool Animator::GetBool(std::string_view name) {
    Load();
    if (!ctl_) return false;
    const int i = ctl_->FindParam(std::string(name));
    return i >= 0 && !ctl_->params[i].isTrigger && values_[i] != 0;
}

void Animator::SetTrigger(std::string_view name) {
    GetRuntime().GetTrace().Emit("anim").Str("entity", GetEntity().UniqueName()).Str("trigger", name);
    const int i = ParamIndex(name, true);
    if (i >= 0) values_[i] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    Load();
    if (!ctl_) return;
    const int i = ctl_->FindParam(std::string(name));
    if (i >= 0 && ctl_->params[i].isTrigger) values_[i] = 0;
}

const std::string& Animator::CurrentState() {
    static const std::string none;
    Load();
    return state_ >= 0 ? ctl_->states[state_].name : none;
}

void Animator::Enter(int state, bool fireNow) {
    state_ = state;
    const AnimState& s = ctl_->states[state];
    playback_.Start(bound_[state], s.loop, GetEntity(), Clock().Frame(), fireNow);
}

bool Animator::Passes(const AnimTransition& t) const {
    if (t.atEnd && !playback_.ReachedEnd()) return false;
    for (const AnimCondition& c : t.conditions) {
        const bool v = values_[c.param] != 0;
        if (c.isTrigger ? !v : v != c.value) return false;
    }
    return true;
}

bool Animator::TryTransitions() {
    // Transitions from any state come first, then the current state's, each
    // in file order; the first that passes is taken.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimTransition& t : ctl_->transitions) {
            if ((pass == 0) != (t.from < 0)) continue;
            if (pass == 1 && t.from != state_) continue;
            bool hasTrigger = false;
            for (const AnimCondition& c : t.conditions) hasTrigger = hasTrigger || c.isTrigger;
            // From any state into the state we are in: only a trigger may
            // restart it, or a held bool would restart it every frame.
            if (t.from < 0 && t.to == state_ && !hasTrigger) continue;
            if (!Passes(t)) continue;
            for (const AnimCondition& c : t.conditions)
                if (c.isTrigger) values_[c.param] = 0;
            Enter(t.to, true);
            return true;
        }
    }
    return false;
}

void Animator::Update() {
    ScopedStageTime timed(GetRuntime().Timings().animation, GetRuntime().TimingAnimation());
    Load();
    if (state_ < 0) return;
    playback_.Advance(static_cast<double>(Clock().FrameTime()) * ctl_->states[state_].speed, GetEntity(),
                      Clock().Frame());
    // An event may have hidden or removed the entity; then it plays no more.
    if (GetEntity().IsRemoved() || !GetEntity().ActiveInHierarchy()) return;
    TryTransitions();
}

}  // namespace engine
