// DestroyTimer: removes its entity a set time after the entity is created
// (short-lived effects cloned into a level clean themselves up).
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace game {

class DestroyTimer : public engine::Component {
public:
    // Seconds from the entity's creation to its removal; 0 removes it at once.
    float timer = 0.0f;

    static constexpr std::string_view kTypeName = "DestroyTimer";
    static void Describe(engine::Schema<DestroyTimer>& s) { s.Field("timer", &DestroyTimer::timer); }

    void OnCreate() override;
};

}  // namespace game
