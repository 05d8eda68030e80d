// DirectionalLight: the sun of the scene. Light travels along its entity's
// forward (+z) direction; `ambient` is the share of sky light that reaches
// surfaces facing away from it, so shadowed sides stay soft, never black.
#pragma once
#include <glm/vec4.hpp>

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace engine {

class DirectionalLight : public Component {
public:
    glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    float ambient = 0.45f;

    static constexpr std::string_view kTypeName = "DirectionalLight";
    static void Describe(Schema<DirectionalLight>& s);
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
