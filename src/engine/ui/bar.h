// Bar: a horizontal progress bar with a value in 0..1 (the level's star
// progress bar).
#pragma once
#include <glm/vec4.hpp>

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace engine {

class Bar : public Component {
public:
    glm::vec4 fillColor{1.0f, 0.85f, 0.2f, 1.0f};
    glm::vec4 backColor{0.1f, 0.1f, 0.2f, 0.6f};

    static constexpr std::string_view kTypeName = "Bar";
    static void Describe(Schema<Bar>& s);
    void OnEnable() override;
    void OnDisable() override;
    void OnCreate() override { SetValue(value_); }

    float Value() const { return value_; }
    // Kept in 0..1. NaN (a ratio 0/0) reads as 0, an empty bar.
    void SetValue(float value);

private:
    float value_ = 0.0f;
};

}  // namespace engine
