// SlinkingObstacle: a platform that shrinks away when the hero touches it,
// stays gone for 2 s and grows back to its size. Each touch plays the sound
// and starts another shrink-and-regrow cycle, also while one runs; running
// cycles step the same scale side by side, so two touches shrink it twice as
// fast.
//
// Shrinking takes 0.005 off every axis of the scale each sixtieth of a second
// of game time (no axis below 0) until the X axis is gone; growing adds 0.01
// to every axis each thirtieth of a second, an axis stopping at its own
// starting scale, until the X axis is back. So an uneven platform (2, 0.5, 2)
// loses its thin axis first and regrows to exactly (2, 0.5, 2). The steps
// follow the game clock (StepPace), not the frame count: 30, 60 and 120 fps
// take the same seconds, those a frame-per-step cycle took at 60 fps.
#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class SlinkingObstacle : public engine::Component {
public:
    static constexpr float kShrinkStep = 0.005f;
    static constexpr double kShrinkPace = 1.0 / 60.0;
    static constexpr float kGoneFor = 2.0f;
    static constexpr float kGrowStep = 0.01f;
    static constexpr double kGrowPace = 1.0 / 30.0;
    // A hero jittering on the edge can begin a contact every physics step;
    // beyond this many cycles at once a touch only plays the sound, so the
    // cycles (and the overshoot past the start size) stay bounded.
    static constexpr int32_t kMaxCycles = 4;

    // The X component of the own scale at creation: the size it grows back to.
    float startSize = 0.0f;
    // The whole own scale at creation: what every axis grows back to.
    glm::vec3 startScale{1.0f};
    engine::ComponentRef<engine::AudioSource> shrinkAudio;

    static constexpr std::string_view kTypeName = "SlinkingObstacle";
    static void Describe(engine::Schema<SlinkingObstacle>& s);

    void OnCreate() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Entity& other) override;

    engine::Routine ShrinkAnimation();
    int32_t RunningCycles() const { return cycles_; }

private:
    int32_t cycles_ = 0;
};

}  // namespace game
