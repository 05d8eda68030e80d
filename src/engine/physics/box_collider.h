// BoxCollider: a box of `size` (full edge lengths) around `centre`.
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    glm::vec3 size{1.0f};

    static constexpr std::string_view kTypeName = "BoxCollider";
    static void Describe(Schema<BoxCollider>& s);
};

}  // namespace engine
