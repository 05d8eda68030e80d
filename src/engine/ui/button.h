// Button: a press on it calls a named operation ("Component.Operation") of a
// component on the target entity, bound through the component registry when
// the button is created. Presses of a frame (pointer, tap, bound action) run
// in the button stage, after the physics steps and before the updates.
#pragma once
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace engine {

struct OpInfo;

class Button : public Component {
public:
    // The entity whose component is called; empty means the button's own entity.
    EntityRef target;
    // "Component.Operation", for example "GameController.RevivePressButton".
    std::string operation;
    // A device action ("Jump") that presses this button while it is visible.
    std::string action;
    // Press when the pointer goes down on it (jump and cast buttons) rather
    // than when it is released over it (the usual, forgiving click).
    bool pressOnDown = false;

    // Called after the bound operation; for buttons made in code.
    std::function<void()> onPress;

    static constexpr std::string_view kTypeName = "Button";
    static void Describe(Schema<Button>& s);
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Binds `target` and `operation`; returns why it cannot, or "" when bound.
    // Runs at creation; call again after changing the two fields in code.
    std::string Bind();
    // Bound, with the target still in the scene (or a code handler set).
    bool IsBound() const;
    const std::string& BindError() const { return bindError_; }
    // The bound component has run its creation (its entity has been active);
    // a press of a button whose target never has been does nothing.
    bool TargetCreated() const;

    // Queues a press for this frame's button stage (or runs it at once when
    // the runtime has no Ui service).
    void Press();
    // Runs the bound operation and the code handler now.
    void Invoke();

private:
    ComponentRefBase bound_;
    const OpInfo* op_ = nullptr;
    std::string bindError_;
};

}  // namespace engine
