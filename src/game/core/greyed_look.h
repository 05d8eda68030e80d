// The look of a button that cannot be pressed now, shared by every screen:
// its face is a flat picture with neither drop shadow nor top light (the grey
// plate, the locked level tile), and its words and small pictures fade to the
// tints below. A label's dark outline takes the label's alpha, so faded words
// lose their hard rim too and read low in contrast on the grey.
//
// GreyedLook puts one button into that look and back: bound to the button's
// entity, it keeps the authored face picture and the colours of the Labels
// and Images below it, and Set(true) swaps the face for the grey plate and
// fades the rest; Set(false) puts back what was authored.
#pragma once
#include <vector>

#include <glm/vec4.hpp>

#include "engine/scene/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace engine {
class Entity;
}

namespace game {

namespace greyed {
inline constexpr glm::vec4 kText{0.88f, 0.89f, 0.94f, 0.6f};
inline constexpr glm::vec4 kPicture{1.0f, 1.0f, 1.0f, 0.7f};
inline constexpr const char* kFace = "button_grey.png";
}  // namespace greyed

class GreyedLook {
public:
    // Keeps the button's authored look; binding again forgets the last one.
    void Bind(engine::Entity& button);
    // Greys the button or gives it its authored look back; unbound, nothing.
    void Set(bool greyed);
    bool Greyed() const { return greyed_; }

private:
    engine::ComponentRef<engine::Image> face_;
    engine::Picture authoredFace_;
    struct Faded {
        engine::ComponentRef<engine::Image> image;
        engine::ComponentRef<engine::Label> label;
        glm::vec4 color;
    };
    std::vector<Faded> faded_;
    bool greyed_ = false;
};

}  // namespace game
