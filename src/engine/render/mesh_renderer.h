// MeshRenderer: draws a low-poly primitive ("box", "sphere", "capsule", ...,
// see primitive_mesh.h) at its entity's world transform in a soft colour.
// Characters, crystals and platforms are built from child entities that each
// carry one.
#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace engine {

class MeshRenderer : public Component {
public:
    // A primitive name from PrimitiveNames().
    std::string mesh = "box";
    // Linear RGBA; alpha below 1 draws the mesh see-through.
    glm::vec4 color{0.85f, 0.85f, 0.85f, 1.0f};
    // 0 is lit by the scene; 1 glows at full colour whatever the light.
    float emission = 0.0f;
    // A soft round shadow on the ground below the mesh (heroes, enemies,
    // pickups) when the picture has no shadow map; with one, every opaque
    // mesh throws its real shadow.
    bool shadow = false;
    // The mesh's top reaches out to the horizon (a sea): drawn as an endless
    // plane at the height of its top, so it never shows an edge.
    bool horizon = false;
    // Shaded as water (moving swells, the sun's glitter, the sky mirrored):
    // a canal or a pool. A `horizon` surface is always water. Water is drawn
    // after the opaque meshes and before the other see-through ones, which
    // float on it.
    bool water = false;
    // Drawn over the whole scene, after every other mesh, on a depth of its
    // own (it still hides its own far side): a marker that walls, enemies and
    // props must never hide, such as the arrow that points to the finish.
    bool overlay = false;

    static constexpr std::string_view kTypeName = "MeshRenderer";
    static void Describe(Schema<MeshRenderer>& s);
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRemove() override;

    // Set by the render list while the renderer is in it.
    int32_t listIndex = -1;
};

}  // namespace engine
