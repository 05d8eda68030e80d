// Ui: the service that runs the screen overlay. It knows the screen size and
// the UI scale, keeps the visible buttons and joysticks, and once a frame (the
// input stage) turns InputState into widget state: pointer events to buttons
// and joysticks, held sticks to joysticks, actions to buttons, and the primary
// pointer's down/up events that the heroes read. Presses run in the button
// stage. The headless runner's `tap` goes through Tap().
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input_state.h"
#include "engine/scene/handle.h"
#include "engine/scene/runtime.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Bar;
class Button;
class Entity;
class Image;
class Joystick;
class Label;

// One visible widget, for the renderer, in scene order (later ones on top).
struct UiWidget {
    const Entity* entity = nullptr;
    ScreenRect rect;
    // Screen pixels per reference pixel here (Ui::ScaleOf).
    float scale = 1.0f;
    const Label* label = nullptr;
    const Image* image = nullptr;
    const Bar* bar = nullptr;
    const Button* button = nullptr;
    const Joystick* joystick = nullptr;
};

class Ui;

// Told at the end of every input stage what the devices did to the widgets
// (a recorder writes it down): by then the primary pointer's down/up, the
// joysticks' axes and `presses` - the buttons this stage's pointers and
// actions pressed, in order, which run in this frame's button stage - are
// what the frame will read. `presses` is valid during the call only.
class UiInputListener {
public:
    virtual ~UiInputListener() = default;
    virtual void InputTaken(const Ui& ui, std::span<const ComponentRef<Button>> presses) = 0;
};

class Ui : public EngineSystem {
public:
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;
    // The narrowest screen the layouts are made for (4:3). A narrower window
    // (a phone held upright) shows the game in a band of this shape across
    // its middle.
    static constexpr float kNarrowestAspect = 4.0f / 3.0f;

    // Where the game's screen lies in a window of `pixels`: the whole window
    // when it is at least kNarrowestAspect wide, else a centred band of that
    // shape, as wide as the window (whole pixels).
    static ScreenRect ScreenIn(glm::vec2 pixels);

    // The app provides it and adds it to the frame (after the systems that
    // fill `input`). Both must outlive the runtime's Shutdown().
    Ui(Runtime& runtime, InputState& input);

    // The screen is `pixels` big with its top-left at (0, 0).
    void SetScreenSize(glm::vec2 pixels);
    // The screen is `rect` of a bigger window (ScreenIn): widgets are placed
    // inside it, in the window's pixels, where pointer positions are too.
    void SetScreenRect(const ScreenRect& rect);
    glm::vec2 ScreenSize() const { return screen_.size; }
    const ScreenRect& Screen() const { return screen_; }
    // Screen pixels per reference pixel: the layout keeps its proportions
    // against the screen's height (landscape).
    float Scale() const { return screen_.size.y / kReferenceHeight; }
    // The rectangle of an entity: its RectTransform placed inside the
    // rectangle of its nearest ancestor that has one, or the whole screen.
    ScreenRect RectOf(const Entity& entity) const;
    // Screen pixels per reference pixel for the entity: Scale(), less inside
    // a row that shrinks to fit (RectTransform::fitWidth).
    float ScaleOf(const Entity& entity) const;

    // --- the primary pointer (the first touch, the mouse, the script's
    // pointer), as of this frame's input stage
    bool PrimaryDown() const { return primaryDown_; }
    bool PrimaryUp() const { return primaryUp_; }
    bool PrimaryHeld() const { return primary_ != kNone; }

    // Presses the button on the entity with that scene-unique name in this
    // frame's button stage. Returns "" or why it cannot: no such entity, no
    // button on it, the button is hidden, or it has no operation bound.
    std::string Tap(std::string_view entityName);

    // --- a pause asked for by the scene (PauseRequest): the frontend takes
    // it after the frame and opens its pause panel
    void RequestPause() { pauseRequested_ = true; }
    bool TakePauseRequest() {
        const bool asked = pauseRequested_;
        pauseRequested_ = false;
        return asked;
    }

    // One listener (not owned; null for none) told after each input stage.
    void SetInputListener(UiInputListener* listener) { listener_ = listener; }

    // --- widgets
    void QueuePress(Button& button);
    void Join(Button& b);
    void Leave(Button& b);
    void Join(Joystick& j);
    void Leave(Joystick& j);
    // A widget was shown or hidden (every widget component calls this).
    void WidgetsChanged();
    const std::vector<Button*>& VisibleButtons() const { return buttons_; }
    const std::vector<Joystick*>& VisibleJoysticks() const { return joysticks_; }
    // Every widget active in the hierarchy, with its rectangle, in scene order.
    void CollectWidgets(std::vector<UiWidget>& out) const;
    // The pictures (paths under assets/textures/) the components of the
    // scene built last name, shown or not; and how many scenes have been
    // built, so a renderer sees when the list changed.
    const std::vector<std::string>& ScenePictures() const { return scenePictures_; }
    uint64_t ScenesBuilt() const { return scenesBuilt_; }

    // --- EngineSystem
    void Input() override;
    void Buttons() override;
    void SceneClearing() override;
    void SceneBuilt(const Scene& scene) override;

private:
    static constexpr int32_t kNone = INT32_MIN;
    struct Capture {
        int32_t pointer;
        ComponentRef<Button> button;
    };
    void OnPointer(const PointerEvent& ev);
    // RectOf, with the scale inside the entity's rectangle in `scale`.
    ScreenRect Place(const Entity& entity, float& scale) const;
    // The topmost visible button or joystick under `p` (at most one is set).
    void HitTest(glm::vec2 p, Button*& button, Joystick*& joystick);

    Runtime& runtime_;
    std::vector<std::string> scenePictures_;
    uint64_t scenesBuilt_ = 0;
    InputState& input_;
    ScreenRect screen_{{0.0f, 0.0f}, {kReferenceWidth, kReferenceHeight}};
    std::vector<Button*> buttons_;
    std::vector<Joystick*> joysticks_;
    // Visible widget entities in scene order, for drawing and hit tests;
    // rebuilt after a widget was shown or hidden.
    struct Entry {
        Entity* entity = nullptr;
        Label* label = nullptr;
        Image* image = nullptr;
        Bar* bar = nullptr;
        Button* button = nullptr;
        Joystick* joystick = nullptr;
    };
    const std::vector<Entry>& Widgets() const;
    mutable std::vector<Entry> widgets_;
    mutable bool widgetsDirty_ = true;
    std::vector<ComponentRef<Button>> pending_, running_;
    std::vector<Capture> captures_;
    std::vector<int32_t> held_;
    std::vector<PointerEvent> events_;
    std::vector<std::string> actions_;
    int32_t primary_ = kNone;
    bool primaryDown_ = false;
    bool primaryUp_ = false;
    bool pauseRequested_ = false;
    UiInputListener* listener_ = nullptr;
};

}  // namespace engine
