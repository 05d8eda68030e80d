// Image: a picture on the screen (a file under assets/textures/) with a fill
// amount, for countdown rings, cooldowns and hit-point bars. Changing the
// picture writes a "picture" trace event.
#pragma once
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace engine {

struct TextureDir {
    static constexpr const char* kDir = "textures";
};
// A picture asset: a path relative to assets/textures/.
using Picture = Asset<TextureDir>;

class Image : public Component {
public:
    // Tint multiplied into the picture.
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    // How a fill below 1 is drawn: "Horizontal" (from the left), "Vertical"
    // (from the bottom) or "Radial" (clockwise from the top).
    std::string fillMethod = "Horizontal";
    // A pointer that lands on the image stops here: widgets behind it (drawn
    // earlier) are not pressed. Off for decorations over buttons.
    bool blocksPointer = true;

    static constexpr std::string_view kTypeName = "Image";
    static void Describe(Schema<Image>& s);
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    const Picture& GetPicture() const { return picture_; }
    // Writes a "picture" event when the path differs from the current one.
    void SetPicture(const Picture& picture);
    void SetPicture(std::string_view path);

    float FillAmount() const { return fillAmount_; }
    // Kept in 0..1; NaN reads as 0.
    void SetFillAmount(float fill);

private:
    Picture picture_;
    float fillAmount_ = 1.0f;
};

}  // namespace engine
