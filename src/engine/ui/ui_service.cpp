#include "engine/ui/ui_service.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "engine/ui/bar.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/label.h"

namespace engine {

namespace {
template <class T>
void Erase(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
}  // namespace

Ui::Ui(Runtime& runtime, InputState& input) : runtime_(runtime), input_(input) {
    runtime.Provide(this);
    runtime.AddSystem(this);
}

void Ui::SetScreenSize(glm::vec2 pixels) { screen_ = glm::max(pixels, glm::vec2(1.0f)); }

ScreenRect Ui::RectOf(const Entity& entity) const {
    const Entity* holder = nullptr;
    for (const Entity* e = entity.Parent(); e; e = e->Parent())
        if (e->Get<RectTransform>()) {
            holder = e;
            break;
        }
    const ScreenRect parent = holder ? RectOf(*holder) : ScreenRect{{0.0f, 0.0f}, screen_};
    const RectTransform* rt = entity.Get<RectTransform>();
    return rt ? rt->Resolve(parent, Scale()) : parent;
}

std::string Ui::Tap(std::string_view entityName) {
    Entity* e = runtime_.GetScene().FindByUniqueName(entityName);
    const std::string name(entityName);
    if (!e) return "no entity named \"" + name + "\"";
    Button* b = e->Get<Button>();
    if (!b) return "entity \"" + name + "\" has no button";
    if (!e->ActiveInHierarchy()) return "button \"" + name + "\" is hidden";
    if (!b->IsBound())
        return "button \"" + name + "\" calls nothing" + (b->BindError().empty() ? "" : ": " + b->BindError());
    if (!b->TargetCreated())
        return "button \"" + name + "\" calls " + b->operation + " on an entity that has never been active";
    QueuePress(*b);
    return {};
}

void Ui::QueuePress(Button& button) { pending_.emplace_back(&button); }

void Ui::Join(Button& b) {
    if (std::find(buttons_.begin(), buttons_.end(), &b) == buttons_.end()) buttons_.push_back(&b);
}

void Ui::Leave(Button& b) {
    Erase(buttons_, &b);
    for (Capture& c : captures_)
        if (c.button.Get() == &b) c.button = {};
}

void Ui::Join(Joystick& j) {
    if (std::find(joysticks_.begin(), joysticks_.end(), &j) == joysticks_.end()) joysticks_.push_back(&j);
}

void Ui::Leave(Joystick& j) { Erase(joysticks_, &j); }

void Ui::HitTest(glm::vec2 p, Button*& button, Joystick*& joystick) const {
    button = nullptr;
    joystick = nullptr;
    int hits = 0;
    for (Button* b : buttons_)
        if (b->GetEntity().Get<RectTransform>() && RectOf(b->GetEntity()).Contains(p)) {
            button = b;
            ++hits;
        }
    for (Joystick* j : joysticks_)
        if (j->GetEntity().Get<RectTransform>() && RectOf(j->GetEntity()).Contains(p)) {
            joystick = j;
            ++hits;
        }
    if (hits <= 1) return;
    // Overlapping widgets: the one drawn last (latest in scene order) is on top.
    const Entity* top = nullptr;
    runtime_.GetScene().ForEachEntity([&](const Entity& e) {
        if (!e.ActiveInHierarchy() || !e.Get<RectTransform>() || !RectOf(e).Contains(p)) return;
        const Button* b = e.Get<Button>();
        const Joystick* j = e.Get<Joystick>();
        if ((b && std::find(buttons_.begin(), buttons_.end(), b) != buttons_.end()) ||
            (j && std::find(joysticks_.begin(), joysticks_.end(), j) != joysticks_.end()))
            top = &e;
    });
    button = nullptr;
    joystick = nullptr;
    if (!top) return;
    if (Button* b = top->Get<Button>()) button = b;
    else joystick = top->Get<Joystick>();
}

void Ui::OnPointer(const PointerEvent& ev) {
    switch (ev.kind) {
        case PointerEvent::Kind::Down: {
            if (std::find(held_.begin(), held_.end(), ev.id) != held_.end()) break;  // a repeated down
            if (held_.empty()) {
                primary_ = ev.id;
                primaryDown_ = true;
            }
            held_.push_back(ev.id);
            if (!ev.hasPosition) break;
            Button* b;
            Joystick* j;
            HitTest(ev.position, b, j);
            if (b) {
                if (b->pressOnDown) QueuePress(*b);
                else captures_.push_back({ev.id, b});
            } else if (j && !j->IsHeld()) {
                const glm::vec2 centre = j->IsFloating() ? ev.position : RectOf(j->GetEntity()).Center();
                j->Grab(ev.id, centre);
                j->Drag(ev.position, j->handleRange * Scale());
            }
            break;
        }
        case PointerEvent::Kind::Move:
            if (!ev.hasPosition) break;
            for (Joystick* j : joysticks_)
                if (j->HeldBy() == ev.id) j->Drag(ev.position, j->handleRange * Scale());
            break;
        case PointerEvent::Kind::Up: {
            auto it = std::find(held_.begin(), held_.end(), ev.id);
            if (it == held_.end()) break;  // an up without a down
            held_.erase(it);
            if (ev.id == primary_) {
                primary_ = kNone;
                primaryUp_ = true;
            }
            for (Joystick* j : joysticks_)
                if (j->HeldBy() == ev.id) j->Release();
            for (auto c = captures_.begin(); c != captures_.end();) {
                if (c->pointer != ev.id) {
                    ++c;
                    continue;
                }
                // A click: released over the button it went down on.
                Button* b = c->button.Get();
                if (b && b->GetEntity().ActiveInHierarchy() && ev.hasPosition &&
                    RectOf(b->GetEntity()).Contains(ev.position))
                    QueuePress(*b);
                c = captures_.erase(c);
            }
            break;
        }
    }
}

void Ui::Input() {
    primaryDown_ = false;
    primaryUp_ = false;
    input_.TakePointerEvents(events_);
    for (const PointerEvent& ev : events_) OnPointer(ev);
    input_.TakeActions(actions_);
    for (const std::string& a : actions_)
        for (Button* b : buttons_)
            if (b->action == a) QueuePress(*b);
    // Sticks no pointer holds follow the held value of their control.
    for (Joystick* j : joysticks_)
        if (!j->IsHeld()) j->SetAxes(input_.Stick(j->Control()));
}

void Ui::Buttons() {
    // Presses queued by a handler run next frame, not in this loop.
    running_.swap(pending_);
    for (ComponentRef<Button>& ref : running_) {
        Button* b = ref.Get();
        if (b && b->GetEntity().ActiveInHierarchy()) b->Invoke();
    }
    running_.clear();
}

void Ui::SceneClearing() {
    pending_.clear();
    captures_.clear();
    buttons_.clear();
    joysticks_.clear();
    // Fingers still on the glass stay held across a scene load; only what
    // they held belonged to the old scene.
}

void Ui::CollectWidgets(std::vector<UiWidget>& out) const {
    out.clear();
    runtime_.GetScene().ForEachEntity([&](const Entity& e) {
        if (!e.ActiveInHierarchy() || !e.Get<RectTransform>()) return;
        UiWidget w;
        w.entity = &e;
        w.rect = RectOf(e);
        w.label = e.Get<Label>();
        w.image = e.Get<Image>();
        w.bar = e.Get<Bar>();
        w.button = e.Get<Button>();
        w.joystick = e.Get<Joystick>();
        if (w.label || w.image || w.bar || w.button || w.joystick) out.push_back(w);
    });
}

}  // namespace engine
