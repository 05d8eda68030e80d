// ArrowFinishDirection: the finish pointer, an arrow that keeps its heading on
// the finish (tag "Finish") while lying tilted 90 degrees about its own
// horizontal axis.
#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class ArrowFinishDirection : public engine::Component {
public:
    engine::EntityRef finishTransform;
    glm::vec3 targetPos{0.0f};

    static constexpr std::string_view kTypeName = "ArrowFinishDirection";
    static void Describe(engine::Schema<ArrowFinishDirection>& s);

    void OnCreate() override;
    void Update() override;
};

}  // namespace game
