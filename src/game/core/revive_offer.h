// ReviveOffer: the five-second revive window a controller opens after the
// hero's death, with its countdown image, its revive button and the reload
// button it leaves behind. The level controller and the battle controller each
// keep one as a member; the state the game reads (`pressed`, `canPress`) stays
// in the controller's own fields, which the offer is bound to.
//
//   Open()     a routine: shows the popup, sets the countdown fill to 0,
//              pressed = false, canPress = true, hides the reload button and
//              starts Fill(); then waits 5 s. If the button was pressed in the
//              meantime it shows the reload button, otherwise it calls
//              `expired` (the controller reloads its scene).
//   Fill()     a routine: adds 0.004 to the fill at once, then a step every
//              sixtieth of a second of game time (StepPace: two a frame at
//              30 fps, one every other frame at 120 fps): stop if the fill is
//              1 or more or canPress is false, leaving canPress false, else
//              add 0.004. 250 steps fill it, 4.17 s after the window opened
//              at any frame rate; the button works until then.
//   OpenAfter(s) a routine: waits `s` seconds, then starts Open().
//   Press()    the revive button: does nothing while canPress is false;
//              otherwise pressed = true, canPress = false, fill = 1 (Fill()
//              ends at its next check), then calls `pressedHook` (the controller
//              shows a rewarded video and revives, or asks for one).
//   Close()    after a revive: hides the popup and sets the fill to 0. The
//              window's 5 s wait still ends, and then shows the reload button
//              (the window was pressed).
//
// The revive button (the popup's button bound to "...RevivePressButton") is
// greyed (GreyedLook) once a window runs out unpressed, for the moments
// before the reload, and gets its own look back when a window opens.
//
// A second Open() while an earlier window still waits re-arms the shared state:
// the earlier window's end then sees the new window's `pressed`.
// Routines run as the owner's: deactivating or removing the owner's entity ends
// them. The fill is kept in the countdown image; without one, in the offer.
#pragma once
#include <functional>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"
#include "game/core/greyed_look.h"

namespace game {

class ReviveOffer {
public:
    static constexpr float kWindow = 5.0f;
    static constexpr float kFillStep = 0.004f;
    // One fill step per sixtieth of a second of game time.
    static constexpr double kFillPace = 1.0 / 60.0;

    // The controller's fields the offer works on; they must outlive it (they
    // are members of the same controller).
    struct Parts {
        const engine::EntityRef& popup;
        const engine::ComponentRef<engine::Image>& timer;
        const engine::EntityRef& reloadButton;
        bool& pressed;
        bool& canPress;
    };
    struct Hooks {
        std::function<void()> pressed;  // after a press that the button took
        std::function<void()> expired;  // a window ran out with no press
    };

    ReviveOffer(engine::Component& owner, Parts parts, Hooks hooks)
        : owner_(owner), parts_(parts), hooks_(std::move(hooks)) {}
    ReviveOffer(const ReviveOffer&) = delete;
    ReviveOffer& operator=(const ReviveOffer&) = delete;

    engine::Routine Open();
    engine::Routine Fill();
    engine::Routine OpenAfter(float seconds);
    void Press();
    void Close();

    float FillAmount() const;
    void SetFill(float fill);
    // The revive button's look: greyed between a window's end and the reload.
    const GreyedLook& ButtonLook() const { return buttonLook_; }

private:
    engine::Component& owner_;
    Parts parts_;
    Hooks hooks_;
    float fillWithoutTimer_ = 0.0f;
    void BindButton();
    GreyedLook buttonLook_;
    bool buttonBound_ = false;
};

}  // namespace game
