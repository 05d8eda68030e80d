// HowToPlayDestroy: a how-to-play hint that removes itself 15 seconds after it
// first shows.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace game {

class HowToPlayDestroy : public engine::Component {
public:
    static constexpr float kLifetime = 15.0f;

    static constexpr std::string_view kTypeName = "HowToPlayDestroy";
    static void Describe(engine::Schema<HowToPlayDestroy>&) {}
    void OnCreate() override;
};

}  // namespace game
