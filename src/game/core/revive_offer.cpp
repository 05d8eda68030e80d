/*
 * Runs the revive window as two routines of the owner: Open() arms the shared state and waits out
 * the window, while Fill() advances the countdown beside it. The two meet only in parts_.pressed
 * and parts_.canPress. Press() flips both between frames, which ends Fill() at its next step and
 * decides which way Open() goes after its wait.
 */
#include "game/core/revive_offer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/entity.h"
#include "engine/ui/button.h"
#include "game/core/author_refs.h"
#include "game/core/step_pace.h"

namespace game {

namespace {

// The popup's revive button: the one bound to the controller's revive press.
engine::Entity* FindReviveButton(engine::Entity& e) {
    // The leading dot and the strict size test ask for a whole method name with something before
    // it: "X.RevivePressButton" matches, the bare suffix does not.
    static constexpr std::string_view kOp = ".RevivePressButton";
    if (const auto* b = e.Get<engine::Button>();
        b && b->operation.size() > kOp.size() && b->operation.ends_with(kOp))
        return &e;
    for (engine::Entity* child : e.Children())
        if (engine::Entity* found = FindReviveButton(*child)) return found;
    return nullptr;
}

}  // namespace

void ReviveOffer::BindButton() {
    if (buttonBound_) return;
    engine::Entity* popup = parts_.popup.Get();
    if (!popup) return;
    // Set once the popup resolves, even if no button is found below it, so the tree is searched
    // once; an unset popup leaves the search for the next Open().
    buttonBound_ = true;
    if (engine::Entity* button = FindReviveButton(*popup)) buttonLook_.Bind(*button);
}

engine::Routine ReviveOffer::Open() {
    BindButton();
    buttonLook_.Set(false);
    Show(parts_.popup, true);
    SetFill(0.0f);
    parts_.pressed = false;
    // Must be true before Fill() starts, which would otherwise stop at its first due step.
    parts_.canPress = true;
    Show(parts_.reloadButton, false);
    owner_.StartRoutine(Fill());
    co_await engine::Wait{kWindow};
    if (parts_.pressed)
        Show(parts_.reloadButton, true);
    else if (hooks_.expired)
        hooks_.expired();
}

engine::Routine ReviveOffer::Fill() {
    // The fill lives in the image as a 32-bit float: 250 steps of 0.004 reach 1.
    SetFill(FillAmount() + kFillStep);
    // The step above is not counted by the pace. The 249 paced steps after it bring the fill to 1,
    // and the 250th due step, at 250/60 = 4.17 s, finds it full and ends the window.
    StepPace pace(owner_.Clock().Time(), kFillPace);
    for (;;) {
        co_await engine::Wait{0.0f};
        for (int n = pace.Due(owner_.Clock().Time()); n > 0; --n) {
            if (FillAmount() >= 1.0f || !parts_.canPress) {
                // Run out unpressed: the button can no longer revive.
                if (parts_.canPress) buttonLook_.Set(true);
                parts_.canPress = false;
                co_return;
            }
            SetFill(FillAmount() + kFillStep);
        }
    }
}

engine::Routine ReviveOffer::OpenAfter(float seconds) {
    co_await engine::Wait{seconds};
    owner_.StartRoutine(Open());
}

void ReviveOffer::Press() {
    if (!parts_.canPress) return;
    parts_.pressed = true;
    // Cleared before the hook runs, so a second press in the same window returns early.
    parts_.canPress = false;
    SetFill(1.0f);
    if (hooks_.pressed) hooks_.pressed();
}

void ReviveOffer::Close() {
    Show(parts_.popup, false);
    SetFill(0.0f);
}

float ReviveOffer::FillAmount() const {
    const engine::Image* timer = parts_.timer.Get();
    return timer ? timer->FillAmount() : fillWithoutTimer_;
}

void ReviveOffer::SetFill(float fill) {
    // A scene without its countdown image still counts the window down.
    fillWithoutTimer_ = std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f);
    if (engine::Image* timer = parts_.timer.Get()) timer->SetFillAmount(fill);
}

}  // namespace game
