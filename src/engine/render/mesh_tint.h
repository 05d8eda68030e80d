// MeshTint: one colour for a model made of many meshes. When its entity is
// created it paints every MeshRenderer on the entity and below it with `tint`,
// so a prefab of several balls or parts takes one colour from its instance
// ("components": [{"type": "MeshTint", "tint": "#9fe08a"}]). Renderers added
// to the tree afterwards keep their own colour.
#pragma once
#include <glm/vec4.hpp>

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace engine {

class MeshTint : public Component {
public:
    glm::vec4 tint{1.0f, 1.0f, 1.0f, 1.0f};

    static constexpr std::string_view kTypeName = "MeshTint";
    static void Describe(Schema<MeshTint>& s) { s.Field("tint", &MeshTint::tint); }
    void OnCreate() override;
};

}  // namespace engine
