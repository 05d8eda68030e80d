/*
 * Turns the text in `operation` into a component reference and an operation entry, so that a press
 * needs no lookup by name. Bind does this at creation and leaves the result in `bound_` and `op_`,
 * which Invoke and the state queries read. While enabled, the button is joined to the Ui service;
 * Press queues it there, and the service later calls Invoke.
 */
#include "engine/ui/button.h"

#include <typeinfo>

#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_service.h"

namespace engine {

void Button::Describe(Schema<Button>& s) {
    s.Field("target", &Button::target);
    s.Field("operation", &Button::operation);
    s.Field("action", &Button::action);
    s.Field("pressOnDown", &Button::pressOnDown);
}

void Button::OnCreate() {
    const std::string error = Bind();
    if (!error.empty()) Log().Write("Button " + GetEntity().UniqueName() + ": " + error);
}

void Button::OnEnable() {
    if (Ui* ui = GetRuntime().Find<Ui>()) ui->Join(*this);
}

void Button::OnDisable() {
    if (Ui* ui = GetRuntime().Find<Ui>()) ui->Leave(*this);
}

std::string Button::Bind() {
    // The old binding goes first, so a failed rebind leaves the button unbound rather than calling
    // its former target.
    bound_ = ComponentRefBase();
    op_ = nullptr;
    bindError_.clear();
    auto fail = [this](std::string why) {
        bindError_ = std::move(why);
        return bindError_;
    };
    // A button made in code must have `onPress` set before this runs, or the missing operation
    // counts as an error.
    if (operation.empty()) return onPress ? std::string() : fail("no operation named");
    const size_t dot = operation.find('.');
    // Refuses "Menu", ".Open" and "Menu."; only the first dot splits, so "A.B.C" asks component A
    // for "B.C".
    if (dot == std::string::npos || dot == 0 || dot + 1 == operation.size())
        return fail("operation \"" + operation + "\" is not Component.Operation");
    const std::string typeName = operation.substr(0, dot);
    const std::string opName = operation.substr(dot + 1);
    const ComponentType* type = GetRuntime().Types().Find(typeName);
    if (!type) return fail("unknown component \"" + typeName + "\"");
    const OpInfo* op = type->FindOp(opName);
    if (!op) return fail("component " + typeName + " has no operation \"" + opName + "\"");
    Entity* t = target ? target.Get() : &GetEntity();
    if (!t) return fail("its target entity does not exist");
    for (const auto& c : t->Components()) {
        // Compares the exact runtime type, so a component of a derived class does not match.
        if (std::type_index(typeid(*c)) == type->type) {
            bound_ = ComponentRefBase(c.get());
            op_ = op;
            return {};
        }
    }
    return fail("entity " + t->UniqueName() + " has no " + typeName);
}

bool Button::IsBound() const { return (op_ && bound_.GetBase()) || (operation.empty() && onPress); }

bool Button::TargetCreated() const {
    const Component* c = bound_.GetBase();
    // Without a bound operation there is no target to wait for, so the answer is true.
    return !op_ || (c && c->IsCreated());
}

void Button::Press() {
    if (Ui* ui = GetRuntime().Find<Ui>())
        ui->QueuePress(*this);
    else
        Invoke();
}

void Button::Invoke() {
    if (op_) {
        Component* c = bound_.GetBase();
        if (c && c->IsCreated())
            op_->call(*c);
        else if (c)
            Log().Write("Button " + GetEntity().UniqueName() + ": " + operation +
                        " not called, its entity has never been active");
    }
    if (onPress) onPress();
}

}  // namespace engine
