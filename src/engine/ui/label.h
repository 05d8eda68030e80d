// Label: a line of text on the screen. Changing its text writes a "text"
// trace event, so a headless run shows what the player would read.
#pragma once
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace engine {

class Label : public Component {
public:
    // Text height in reference pixels.
    float fontSize = 32.0f;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    // "Left", "Center" or "Right" within the rectangle.
    std::string alignment = "Center";

    static constexpr std::string_view kTypeName = "Label";
    static void Describe(Schema<Label>& s);
    void OnEnable() override;
    void OnDisable() override;

    const std::string& Text() const { return text_; }
    // Writes a "text" event when the text differs from the current one.
    void SetText(std::string_view text);

private:
    std::string text_;
};

}  // namespace engine
