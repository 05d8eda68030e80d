// Animator: an animation state machine on an entity. Its controller file
// (assets/anim/) lists states with a clip each, bool and trigger parameters
// and the transitions between states; game code drives it by parameters.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_assets.h"
#include "engine/anim/clip_playback.h"
#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace engine {

class Animator : public Component {
public:
    // Author: the controller file, relative to assets/anim/.
    Asset<AnimFile> controller;

    static constexpr std::string_view kTypeName = "Animator";
    static void Describe(Schema<Animator>& s) { s.Field("controller", &Animator::controller); }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    // A trigger stays set until a transition that needs it is taken; that
    // transition consumes it, so one SetTrigger switches states at most once.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Name of the current state; empty without a controller.
    const std::string& CurrentState();
    bool IsInState(std::string_view name) { return CurrentState() == name; }
    // Seconds of clip time played in the current state.
    double StateTime() const { return playback_.Time(); }

    // Reads and binds the controller now rather than at first use; throws
    // AnimError on a bad file or a clip that does not fit this entity.
    void Load();

    void OnCreate() override;
    void OnRemove() override { playback_.Settle(); }
    void Update() override;

private:
    int ParamIndex(std::string_view name, bool trigger);
    void Enter(int state, bool fireNow);
    bool TryTransitions();
    bool Passes(const AnimTransition& t) const;

    bool loaded_ = false;
    const AnimController* ctl_ = nullptr;
    BoundClips bound_;                               // per state
    std::vector<char> values_;                       // per parameter: bool value or pending trigger
    int state_ = -1;
    ClipPlayback playback_;
};

}  // namespace engine
