/*
 * Turns route text into steps and plays them by writing the scripted input. ParseRoute yields a
 * Route of good steps plus errors. Input then works through the steps from next_: it keeps the
 * touch and the death state up to date, then runs steps until one needs more time, sets the stick
 * for that one and returns. StickToward, SteerToward, OrbitHeading and TurnStick are pure helpers
 * that convert a wanted world direction or heading into stick axes. Once the steps run out or the
 * hero is removed, Finish fixes the end time.
 */
#include "game/level/autopilot.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/input/input_state.h"
#include "engine/platform/bounded_input.h"
#include "engine/platform/clock.h"
#include "engine/platform/game_math.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"
#include "game/core/tags.h"
#include "game/level/turn_camera_script.h"

namespace game {

namespace {

// The whole word must be a finite number: "1.5x", "nan" and "1e99" (which overflows to infinity)
// all fail. out may be overwritten even on failure, so callers must drop the step then.
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

}  // namespace

// A faulty line adds one error and is left out, and parsing goes on, so a single pass reports
// every faulty line. steps can therefore hold entries while errors is not empty; callers have to
// look at errors themselves.
Route ParseRoute(std::string_view text) {
    Route r;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (raw.size() > engine::kMaxLineBytes) {
            r.errors.push_back({lineNo, "the line is longer than " + std::to_string(engine::kMaxLineBytes) + " bytes"});
            continue;
        }
        // Cutting at the first # allows a remark after a step. A line that holds nothing else ends
        // up without words and is skipped, but it still counts in lineNo.
        if (size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        RouteStep step;
        step.line = lineNo;
        auto fail = [&](std::string why) { r.errors.push_back({lineNo, std::move(why)}); };
        if (w[0] == "go" || w[0] == "steer") {
            step.kind = w[0] == "go" ? RouteStep::Kind::Go : RouteStep::Kind::Steer;
            if (w.size() != 3 && w.size() != 4) {
                fail("expected \"" + w[0] + " X Z\" or \"" + w[0] + " X Z DEFLECTION\"");
                continue;
            }
            if (!ParseFloat(w[1], step.target.x) || !ParseFloat(w[2], step.target.y)) {
                fail("the waypoint X Z must be numbers");
                continue;
            }
            // Without a fourth word step.value keeps its default of 1, the full stick.
            if (w.size() == 4 && (!ParseFloat(w[3], step.value) || step.value <= 0.0f || step.value > 1.0f)) {
                fail("the stick deflection must be a number above 0 and at most 1");
                continue;
            }
        } else if (w[0] == "jump") {
            step.kind = RouteStep::Kind::Jump;
            if (w.size() != 1) {
                fail("\"jump\" takes nothing");
                continue;
            }
        } else if (w[0] == "wait") {
            step.kind = RouteStep::Kind::Wait;
            if (w.size() != 2 || !ParseFloat(w[1], step.value) || step.value < 0.0f) {
                fail("expected \"wait SECONDS\" with seconds of 0 or more");
                continue;
            }
        } else if (w[0] == "waitfor") {
            // waitfor PERIOD FROM TO: the level's clock modulo PERIOD in
            // [FROM, TO).
            step.kind = RouteStep::Kind::WaitFor;
            // FROM may exceed TO: "waitfor 4 3.5 0.5" is valid and wraps round the period's end.
            // Equal bounds are refused because Input would take them as a wrapped window covering
            // the whole period and never wait.
            if (w.size() != 4 || !ParseFloat(w[1], step.value) || !ParseFloat(w[2], step.target.x) ||
                !ParseFloat(w[3], step.target.y) || step.value <= 0.0f || step.target.x < 0.0f ||
                step.target.x >= step.value || step.target.y <= 0.0f || step.target.y > step.value ||
                step.target.x == step.target.y) {
                fail("expected \"" + w[0] + " PERIOD FROM TO\" with 0 <= FROM < PERIOD, 0 < TO <= PERIOD and FROM != TO");
                continue;
            }
        } else if (w[0] == "turn") {
            step.kind = RouteStep::Kind::Turn;
            if (w.size() != 2 || !ParseFloat(w[1], step.value) || step.value < -360.0f || step.value > 360.0f) {
                fail("expected \"turn HEADING\" with a heading in degrees from -360 to 360");
                continue;
            }
        } else {
            fail("unknown step \"" + engine::Excerpt(w[0]) + "\" (known: go, steer, jump, wait, waitfor, turn)");
            continue;
        }
        r.steps.push_back(step);
    }
    return r;
}

// The runtime is held by reference and must outlive the autopilot.
Autopilot::Autopilot(engine::Runtime& runtime, Route route) : runtime_(runtime), route_(std::move(route)) {}

// With the camera turned 90 degrees, r is (0, 0, -1), f is (1, 0, 0) and det is 1, so the world
// direction +z gives the stick (-1, 0): a push to the left.
glm::vec2 Autopilot::StickToward(const glm::vec3& worldDir, const glm::quat& camera, float deflection) {
    // The hero moves along flatten(camera * (x, 0, y)) = x * right + y * forward
    // with both flattened; solve that 2x2 system for (x, y).
    const glm::vec3 r = camera * glm::vec3(1, 0, 0);
    const glm::vec3 f = camera * glm::vec3(0, 0, 1);
    const float det = r.x * f.z - r.z * f.x;
    // A camera looking straight up or down has no horizontal forward part, which makes det 0; the
    // stick rests instead of dividing by it.
    if (std::fabs(det) < 1e-4f) return glm::vec2(0.0f);
    glm::vec2 s((worldDir.x * f.z - worldDir.z * f.x) / det, (r.x * worldDir.z - r.z * worldDir.x) / det);
    const float m = std::max(std::fabs(s.x), std::fabs(s.y));
    if (m < 1e-6f) return glm::vec2(0.0f);
    // Scaled by the larger axis, not the length: a solution of (3, 4) at full deflection becomes
    // (0.75, 1).
    return s * (deflection / m);
}

// worldDir.y holds world z. A target 30 degrees to the right asks for tan(30) = 0.577, which a
// deflection of 0.5 cuts to 0.5.
float Autopilot::SteerToward(const glm::vec2& worldDir, float cameraYaw, float deflection) {
    if (glm::length(worldDir) < 1e-6f) return 0.0f;
    // The course is the heading plus atan(x): the stick that gives an offset
    // of a degrees is tan(a), and 45 degrees or more is the whole stick.
    const float bearing = std::atan2(worldDir.x, worldDir.y) * 57.29578f;
    const float off = engine::DeltaAngle(cameraYaw, bearing);
    // Handled before the tangent, which changes sign past 90 degrees and would steer away from a
    // target behind the boat.
    if (std::fabs(off) >= 45.0f) return off > 0.0f ? deflection : -deflection;
    return std::clamp(std::tan(off / 57.29578f), -deflection, deflection);
}

// An offset of (0, h, -5) gives 0 and (-5, h, 0) gives 90.
float Autopilot::OrbitHeading(const glm::vec3& cameraOffset) {
    // The camera looks from its offset back at the hero.
    return std::atan2(-cameraOffset.x, -cameraOffset.z) * engine::kRad2Deg;
}

// The difference is folded to the shorter way round: from 350 to 10 it is -340, then +20. At 4
// degrees a frame that gives full stick, and with 2 degrees left it gives 0.5, which lands on the
// target. Input reads a result of 0 as "turn done", so a camera with no speed ends the step
// instead of stalling the route.
float Autopilot::TurnStick(float heading, float target, float degreesPerFrame) {
    float diff = std::fmod(target - heading, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    if (std::fabs(diff) < kTurnTolerance || degreesPerFrame <= 0.0f) return 0.0f;
    return std::clamp(diff / degreesPerFrame, -1.0f, 1.0f);
}

// Input calls this again in every frame after the hero is removed; the guard keeps the first
// finishing time.
void Autopilot::Finish() {
    if (finished_) return;
    finished_ = true;
    finishedAt_ = runtime_.Clock().Time();
}

void Autopilot::Input() {
    auto* input = runtime_.Find<engine::InputState>();
    if (input == nullptr) return;
    engine::Scene& scene = runtime_.GetScene();
    engine::Entity* hero = scene.FindByUniqueName("Player");
    // Tells a hero removed at the finish from one that has not appeared yet.
    if (hero != nullptr) heroSeen_ = true;
    if (!touched_ && hero != nullptr) {
        // The player's thumb is on the screen from the level's first frame to
        // its end; a level entered from the menu gets its own first touch (the
        // one that sets a boat off), not the one that was down in the menu.
        input->ScriptPointerDown();
        touched_ = true;
    }
    // Released every frame, so a turn's push lasts only as long as the Turn step below renews it.
    input->SetStick(engine::StickControl::Second, glm::vec2(0.0f));
    // Must stand before the block that sets touchAgain_; after it, the thumb would lift and land
    // within one frame.
    if (touchAgain_) {
        input->ScriptPointerDown();
        touchAgain_ = false;
    }
    if (hero != nullptr && !hero->ActiveInHierarchy()) {
        heroWasDead_ = true;
    } else if (hero != nullptr && heroWasDead_) {
        // Back at a checkpoint: the tap that sets a waiting boat off again.
        heroWasDead_ = false;
        input->ScriptPointerUp();
        touchAgain_ = true;
    }
    if (finished_ || hero == nullptr || !hero->ActiveInHierarchy()) {
        // While the hero is dead the current step keeps its index, start point and deadline, and
        // resumes after the revive.
        input->SetStick(engine::StickControl::Steer, glm::vec2(0.0f));
        // Removed at the finish: the run is over. Only deactivated: dead, wait.
        if (heroSeen_ && hero == nullptr) Finish();
        return;
    }
    const glm::vec2 here(hero->Position().x, hero->Position().z);
    const double now = runtime_.Clock().Time();
    // Steps that finish at once let the next one run in the same frame, so a jump and the go after
    // it act together.
    while (next_ < route_.steps.size()) {
        const RouteStep& step = route_.steps[next_];
        // Start point and deadline are taken once per step, when it first runs.
        if (!stepStarted_) {
            stepStarted_ = true;
            stepStart_ = here;
            waitUntil_ = now + step.value;
        }
        bool done = false;
        switch (step.kind) {
            case RouteStep::Kind::Jump:
                input->PressAction("Jump");
                done = true;
                break;
            case RouteStep::Kind::Wait:
                // The small slack keeps rounding in the summed clock from costing the wait an
                // extra frame.
                done = now + 1e-6 >= waitUntil_;
                if (!done) {
                    input->SetStick(engine::StickControl::Steer, glm::vec2(0.0f));
                    return;
                }
                break;
            case RouteStep::Kind::WaitFor: {
                const double phase = std::fmod(runtime_.Clock().SceneTime(), static_cast<double>(step.value));
                // With FROM 3.5 and TO 0.5 of a 4 s period, scene times 11.7 (phase 3.7) and 12.3
                // (phase 0.3) are inside, 13 (phase 1) is not.
                const double from = step.target.x, to = step.target.y;
                // A window may wrap past the period's end (FROM > TO).
                done = from < to ? (phase >= from && phase < to) : (phase >= from || phase < to);
                if (!done) {
                    input->SetStick(engine::StickControl::Steer, glm::vec2(0.0f));
                    return;
                }
                break;
            }
            case RouteStep::Kind::Turn: {
                engine::Entity* cam = scene.FindByUniqueName(tags::kMainCamera);
                auto* orbit = cam ? cam->Get<TurnCameraScript>() : nullptr;
                const float x = orbit ? TurnStick(OrbitHeading(orbit->cameraOffset), step.value, orbit->rotateSpeed)
                                      : 0.0f;
                done = x == 0.0f;
                if (!done) {
                    input->SetStick(engine::StickControl::Steer, glm::vec2(0.0f));
                    input->SetStick(engine::StickControl::Second, glm::vec2(x, 0.0f));
                    return;
                }
                break;
            }
            case RouteStep::Kind::Go:
            case RouteStep::Kind::Steer: {
                const glm::vec2 toTarget = step.target - here;
                const glm::vec2 way = step.target - stepStart_;
                // Catches an overshoot outside the reach distance: from (0, 0) to (0, 12), a hero
                // at (0.5, 12.4) is 0.64 away, but the dot product is -4.8, so it goes on rather
                // than turning back.
                const bool passed = glm::dot(way, toTarget) < 0.0f;
                done = glm::length(toTarget) < kReachDistance || passed;
                if (!done) {
                    engine::Entity* cam = scene.FindByUniqueName(tags::kMainCamera);
                    // Without a camera the identity rotation maps the stick's axes straight to
                    // world x and z.
                    const glm::quat camRot = cam ? cam->Rotation() : glm::quat(1, 0, 0, 0);
                    const glm::vec2 stick =
                        step.kind == RouteStep::Kind::Go
                            ? StickToward(glm::vec3(toTarget.x, 0.0f, toTarget.y), camRot, step.value)
                            : glm::vec2(SteerToward(toTarget, engine::QuatToEuler(camRot).y, step.value), 0.0f);
                    input->SetStick(engine::StickControl::Steer, stick);
                    return;
                }
                break;
            }
        }
        if (done) {
            ++next_;
            stepStarted_ = false;
        }
    }
    // Out of steps; an empty route gets here in the first frame with a living hero.
    input->SetStick(engine::StickControl::Steer, glm::vec2(0.0f));
    Finish();
}

}  // namespace game
