/*
 * Turns one frame's device input into button presses and stick positions, and works out where
 * widgets lie on the screen. Input() puts presses into pending_ and Buttons() invokes them, so
 * Input() has to run first for a press to act in the same frame. Place() computes rectangles
 * afresh from the ancestors on each query, while the list of widgets is cached and rebuilt once
 * widgetsDirty_ is set. buttons_ and joysticks_ hold raw pointers, so a widget must Leave() before
 * it is destroyed; presses and captures hold a ComponentRef, which is looked up again before use.
 */
#include "engine/ui/ui_service.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "engine/scene/schema.h"
#include "engine/ui/bar.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/label.h"

namespace engine {

namespace {
// Does nothing when x is not in the list, so Leave() is harmless for a widget that never joined.
template <class T>
void Erase(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
}  // namespace

Ui::Ui(Runtime& runtime, InputState& input) : runtime_(runtime), input_(input) {}

ScreenRect Ui::ScreenIn(glm::vec2 pixels) {
    pixels = glm::max(pixels, glm::vec2(1.0f));
    if (pixels.x >= pixels.y * kNarrowestAspect) return {{0.0f, 0.0f}, pixels};
    // A 602 x 1000 window gives a height of 451 (451.5 rounded down) and a top edge at 274 (half
    // of the 549 left over, rounded down).
    const float height = std::max(1.0f, std::floor(pixels.x / kNarrowestAspect));
    return {{0.0f, std::floor(0.5f * (pixels.y - height))}, {pixels.x, height}};
}

void Ui::SetScreenSize(glm::vec2 pixels) { SetScreenRect({{0.0f, 0.0f}, pixels}); }

// At least one pixel each way, which keeps Scale() above zero.
void Ui::SetScreenRect(const ScreenRect& rect) { screen_ = {rect.min, glm::max(rect.size, glm::vec2(1.0f))}; }

// Recurses to the outermost ancestor with a RectTransform and resolves inwards from there, so a
// scale reduced by one fitted row carries over to what lies inside it. The scale is output only:
// it is set before it is read, and callers may pass an uninitialised float.
ScreenRect Ui::Place(const Entity& entity, float& scale) const {
    const Entity* holder = nullptr;
    for (const Entity* e = entity.Parent(); e; e = e->Parent())
        if (e->Get<RectTransform>()) {
            holder = e;
            break;
        }
    scale = Scale();
    const ScreenRect parent = holder ? Place(*holder, scale) : screen_;
    const RectTransform* rt = entity.Get<RectTransform>();
    // An entity without a RectTransform takes its holder's whole rectangle and scale.
    if (!rt) return parent;
    if (rt->fitWidth && rt->anchor != Anchor::Stretch) {
        const float room = std::max(0.0f, parent.size.x - 2.0f * RectTransform::kFitMargin * scale);
        const float wide = rt->size.x * scale;
        // At a scale of 1, a row 1000 wide with 800 of room gets a scale of 0.8. The division is
        // sound because wide is greater than room, which is at least zero.
        if (wide > room) scale *= room / wide;
    }
    return rt->Resolve(parent, scale);
}

ScreenRect Ui::RectOf(const Entity& entity) const {
    float scale;
    return Place(entity, scale);
}

float Ui::ScaleOf(const Entity& entity) const {
    float scale;
    Place(entity, scale);
    return scale;
}

// The checks run from the missing entity to the missing target, so the text names the first
// obstacle; a press is queued only when all of them pass.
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

// Repeats are not merged: a button queued twice in a frame is invoked twice.
void Ui::QueuePress(Button& button) { pending_.emplace_back(&button); }

void Ui::Join(Button& b) {
    widgetsDirty_ = true;
    // A second Join must not add a second entry, or one action would press the button twice.
    if (std::find(buttons_.begin(), buttons_.end(), &b) == buttons_.end()) buttons_.push_back(&b);
}

void Ui::Leave(Button& b) {
    widgetsDirty_ = true;
    Erase(buttons_, &b);
    // A finger that went down on this button no longer clicks it, even if the button is shown
    // again before the finger lifts. Presses already in pending_ stay, and Buttons() decides
    // whether they still count.
    for (Capture& c : captures_)
        if (c.button.Get() == &b) c.button = {};
}

void Ui::Join(Joystick& j) {
    widgetsDirty_ = true;
    if (std::find(joysticks_.begin(), joysticks_.end(), &j) == joysticks_.end()) joysticks_.push_back(&j);
}

void Ui::Leave(Joystick& j) {
    widgetsDirty_ = true;
    Erase(joysticks_, &j);
}

void Ui::WidgetsChanged() { widgetsDirty_ = true; }

const std::vector<Ui::Entry>& Ui::Widgets() const {
    if (widgetsDirty_) {
        // Widgets come and go with panels, rarely: the scene is walked once
        // per change, not once per frame or touch. Components stay put while
        // their entity lives, so their pointers are kept too.
        widgets_.clear();
        // The walk's order is kept in the list, and HitTest() relies on it to tell which widget is
        // on top.
        runtime_.GetScene().ForEachEntity([&](Entity& e) {
            if (!e.ActiveInHierarchy() || !e.Get<RectTransform>()) return;
            Entry w;
            w.entity = &e;
            w.label = e.Get<Label>();
            w.image = e.Get<Image>();
            w.bar = e.Get<Bar>();
            w.button = e.Get<Button>();
            w.joystick = e.Get<Joystick>();
            if (w.label || w.image || w.bar || w.button || w.joystick) widgets_.push_back(w);
        });
        widgetsDirty_ = false;
    }
    return widgets_;
}

void Ui::HitTest(glm::vec2 p, Button*& button, Joystick*& joystick) {
    button = nullptr;
    joystick = nullptr;
    if (buttons_.empty() && joysticks_.empty()) return;
    // The widget drawn last (latest in scene order) under the point takes it;
    // an image that blocks the pointer (a popup's backdrop, an overlay) takes
    // it too, and then nothing behind it is pressed.
    const Entry* top = nullptr;
    for (const Entry& w : Widgets()) {
        const bool target = w.button || w.joystick || (w.image && w.image->blocksPointer);
        // The list holds the state of its last rebuild, so the active state is asked again. The
        // loop does not stop at a hit, as a later one must replace it.
        if (target && w.entity->ActiveInHierarchy() && RectOf(*w.entity).Contains(p)) top = &w;
    }
    if (!top) return;
    button = top->button;
    // A button wins over a joystick on the same entity. If the top entry is only a blocking image,
    // both results stay null and the touch is swallowed.
    if (!button) joystick = top->joystick;
}

void Ui::OnPointer(const PointerEvent& ev) {
    switch (ev.kind) {
        case PointerEvent::Kind::Down: {
            if (std::find(held_.begin(), held_.end(), ev.id) != held_.end()) break;  // a repeated down
            // Only a pointer that lands while no other is held becomes primary. If A goes down,
            // then B, and A lifts, B is not promoted; the next primary comes after B has lifted
            // too.
            if (held_.empty()) {
                primary_ = ev.id;
                primaryDown_ = true;
            }
            held_.push_back(ev.id);
            // A down without a position still counts as held and can be primary, but it cannot hit
            // a widget.
            if (!ev.hasPosition) break;
            Button* b;
            Joystick* j;
            HitTest(ev.position, b, j);
            if (b) {
                // A button that presses on down is not captured, so the release does not press it
                // a second time.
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
            // No hit test here: a held stick keeps following its pointer after it has left the
            // stick's rectangle.
            for (Joystick* j : joysticks_)
                if (j->HeldBy() == ev.id) j->Drag(ev.position, j->handleRange * Scale());
            break;
        case PointerEvent::Kind::Cancel:
            // The up is reported only if a primary pointer was held. Captures are dropped without
            // a click, and a later up from one of these pointers is ignored because held_ is
            // empty.
            if (primary_ != kNone) primaryUp_ = true;
            primary_ = kNone;
            held_.clear();
            captures_.clear();
            for (Joystick* j : joysticks_) j->Release();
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
                // erase() returns the next entry, so the iterator is advanced by hand only when an
                // entry is kept.
                c = captures_.erase(c);
            }
            break;
        }
    }
}

void Ui::Input() {
    // Cleared here and not at the frame's end, so both flags can be read until the next input
    // stage.
    primaryDown_ = false;
    primaryUp_ = false;
    // Presses queued before this stage (a handler's, a script's tap) are not
    // the devices' own.
    const size_t before = pending_.size();
    input_.TakePointerEvents(events_);
    for (const PointerEvent& ev : events_) OnPointer(ev);
    // Actions come after the pointers, and each visible button that shares the action's name is
    // pressed.
    input_.TakeActions(actions_);
    for (const std::string& a : actions_)
        for (Button* b : buttons_)
            if (b->action == a) QueuePress(*b);
    // Sticks no pointer holds follow the held value of their control.
    for (Joystick* j : joysticks_)
        if (!j->IsHeld()) j->SetAxes(input_.Stick(j->Control()));
    // The span points into pending_, so the listener must not queue presses while it reads it:
    // growth could move the storage.
    if (listener_) listener_->InputTaken(*this, std::span<const ComponentRef<Button>>(pending_).subspan(before));
}

void Ui::Buttons() {
    // Presses queued by a handler run next frame, not in this loop.
    running_.swap(pending_);
    for (ComponentRef<Button>& ref : running_) {
        // Looked up and tested for each press, because an earlier handler in this loop may have
        // hidden or removed the button.
        Button* b = ref.Get();
        if (b && b->GetEntity().ActiveInHierarchy()) b->Invoke();
    }
    // Must be empty before the next swap, or presses already run would return to pending_ and run
    // again.
    running_.clear();
}

void Ui::SceneBuilt(const Scene& scene) {
    scenePictures_ = AssetsNamed(scene, TextureDir::kDir);
    ++scenesBuilt_;
}

// Drops everything that points into the old scene; the dirty flag makes the next Widgets() call
// walk the scene anew.
void Ui::SceneClearing() {
    pending_.clear();
    captures_.clear();
    buttons_.clear();
    joysticks_.clear();
    widgets_.clear();
    widgetsDirty_ = true;
    // Fingers still on the glass stay held across a scene load; only what
    // they held belonged to the old scene.
}

// Replaces the contents of out. The pointers in it belong to the scene and last only as long as
// their entities.
void Ui::CollectWidgets(std::vector<UiWidget>& out) const {
    out.clear();
    for (const Entry& e : Widgets()) {
        if (!e.entity->ActiveInHierarchy()) continue;
        float scale;
        const ScreenRect rect = Place(*e.entity, scale);
        out.push_back({e.entity, rect, scale, e.label, e.image, e.bar, e.button, e.joystick});
    }
}

}  // namespace engine
