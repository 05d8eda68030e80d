// The on-screen controls stay clear of the level's props. Each level's route
// is played headless; four times a second the real main camera's view is
// worked out as the window draws it, at a phone's shape (915x412) and at
// 16:9 (1280x720), and every prop (a piece that is only looks: palms, pines,
// columns, windmills) is projected onto the screen, mesh by mesh, through its
// own box. A prop mesh whose picture covers more than a sliver of the jump
// button or of the steering stick's resting base is reported with the level,
// the moment, the screen shape and the control. Ground, hazards, enemies and
// crystals are the route itself and are not props. Not counted: a mesh wholly
// behind the camera (not seen), a see-through one (a waterfall the boat
// rides down: the controls and what is behind stay seen), and one whose top is no higher than a hand
// above the hero's feet: a field below the dike, a mosaic on the path, the
// foot of a cliff are seen as the ground is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "app/app.h"
#include "app/runner.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/pose.h"
#include "engine/render/see_through.h"
#include "engine/render/view.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_service.h"
#include "game/hazards/wheel_controller.h"

namespace {

namespace fs = std::filesystem;

// Below this share of a control's rectangle an overlap is a box corner that
// grazes it (the boxes are bigger than the round meshes they hold).
constexpr float kSliver = 0.03f;
// A mesh whose top is at most this far above the hero's feet is ground.
constexpr float kFlat = 0.25f;

struct Shape {
    const char* name;
    glm::vec2 pixels;
};
constexpr Shape kShapes[] = {{"915x412", {915.0f, 412.0f}}, {"1280x720", {1280.0f, 720.0f}}};

// A prop: a top-level piece whose meshes are all it has (a turning wheel
// aside, the windmill's sails): nothing in it collides, scores or plays.
bool IsProp(const engine::Entity& e, bool& hasMesh) {
    for (const auto& c : e.Components()) {
        if (dynamic_cast<const engine::MeshRenderer*>(c.get())) {
            hasMesh = true;
            continue;
        }
        if (!dynamic_cast<const game::WheelController*>(c.get())) return false;
    }
    for (const engine::Entity* child : e.Children())
        if (!IsProp(*child, hasMesh)) return false;
    return true;
}

void Meshes(engine::Entity& e, std::vector<engine::MeshRenderer*>& out) {
    if (!e.ActiveInHierarchy()) return;
    if (auto* r = e.Get<engine::MeshRenderer>(); r && r->color.w >= 0.999f) out.push_back(r);
    for (engine::Entity* child : e.Children()) Meshes(*child, out);
}

// The screen rectangle (top-left origin) that a mesh's box covers, clipped
// at the near plane; false when none of it is in front of the camera.
bool ScreenBox(const glm::mat4& viewProj, float nearClip, const engine::MeshRenderer& r, glm::vec2 screen,
               engine::ScreenRect& out) {
    glm::vec3 lo, hi;
    engine::PrimitiveBounds(r.mesh, lo, hi);
    const glm::mat4 model = engine::Pose::Of(r.GetEntity()).Matrix();
    glm::vec4 clip[8];
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        clip[i] = viewProj * model * glm::vec4(corner, 1.0f);
    }
    std::vector<glm::vec4> front;
    for (int i = 0; i < 8; ++i) {
        if (clip[i].w > nearClip) front.push_back(clip[i]);
        for (int bit : {1, 2, 4}) {
            const int j = i | bit;
            if (j == i || (clip[i].w > nearClip) == (clip[j].w > nearClip)) continue;
            const float t = (nearClip - clip[i].w) / (clip[j].w - clip[i].w);
            front.push_back(clip[i] + t * (clip[j] - clip[i]));
        }
    }
    if (front.empty()) return false;
    glm::vec2 a(1e30f), b(-1e30f);
    for (const glm::vec4& c : front) {
        const glm::vec2 ndc = glm::vec2(c) / c.w;
        const glm::vec2 p((ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y);
        a = glm::min(a, p);
        b = glm::max(b, p);
    }
    out = {a, b - a};
    return true;
}

float Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.Max(), b.Max());
    return hi.x > lo.x && hi.y > lo.y ? (hi.x - lo.x) * (hi.y - lo.y) : 0.0f;
}

struct Finding {
    double first = 0.0;
    int samples = 0;
    float worst = 0.0f;  // the largest share of the control covered
};

// Watches the screen corners once the level is loaded, at the end of frames.
class HudWatch : public engine::EngineSystem {
public:
    HudWatch(engine::Runtime& runtime, std::string level) : runtime_(runtime), level_(std::move(level)) {}
    // "prop @ shape under control" -> what was seen.
    std::map<std::string, Finding> findings;
    int looks = 0;

    void EndOfFrame() override {
        engine::Scene& scene = runtime_.GetScene();
        engine::Ui* ui = runtime_.Find<engine::Ui>();
        if (!ui || scene.Name() != level_) return;
        const double now = runtime_.Clock().Time();
        if (now < next_) return;
        next_ = now + 0.25;
        ++looks;
        engine::Entity* cameraEntity = scene.FindByUniqueName(engine::Camera::kMainCameraName);
        ASSERT_NE(cameraEntity, nullptr);
        const auto* camera = cameraEntity->Get<engine::Camera>();
        ASSERT_NE(camera, nullptr);
        engine::Entity* hero = scene.FindByUniqueName("Player");
        const float feet = hero ? hero->Position().y : 0.0f;
        std::vector<std::pair<std::string, engine::MeshRenderer*>> props;
        scene.ForEachEntity([&](engine::Entity& e) {
            bool hasMesh = false;
            if (e.Parent() || !IsProp(e, hasMesh) || !hasMesh) return;
            std::vector<engine::MeshRenderer*> meshes;
            Meshes(e, meshes);
            for (auto* m : meshes) {
                glm::vec3 lo, hi;
                engine::MeshWorldBox(*m, engine::Pose::Of(m->GetEntity()), lo, hi);
                if (hi.y <= feet + kFlat) continue;
                props.emplace_back(e.UniqueName(), m);
            }
        });
        const engine::ScreenRect screenWas = ui->Screen();
        for (const Shape& shape : kShapes) {
            ui->SetScreenSize(shape.pixels);
            const engine::ViewSetup view =
                engine::ViewSetup::From(engine::Pose::Of(*cameraEntity), camera->fieldOfView, camera->nearClip,
                                        camera->farClip, shape.pixels.x / shape.pixels.y);
            const glm::mat4 viewProj = view.ViewProjection();
            // The controls on screen now: the jump button (the boat's start
            // button) and every stick, drawn at rest at its rectangle's centre
            // (the UI pass).
            std::vector<std::pair<std::string, engine::ScreenRect>> controls;
            for (const engine::Button* b : ui->VisibleButtons()) {
                const std::string& name = b->GetEntity().UniqueName();
                if (name == "JumpButton" || name == "StartButton") controls.emplace_back(name, ui->RectOf(b->GetEntity()));
            }
            for (const engine::Joystick* j : ui->VisibleJoysticks()) {
                const float base = j->handleRange * ui->Scale() * 2.4f;
                controls.emplace_back(j->GetEntity().UniqueName(),
                                      engine::ScreenRect{ui->RectOf(j->GetEntity()).Center() - glm::vec2(base * 0.5f),
                                                         glm::vec2(base)});
            }
            ASSERT_FALSE(controls.empty()) << "no control on screen";
            for (const auto& [name, mesh] : props) {
                engine::ScreenRect box;
                if (!ScreenBox(viewProj, view.nearClip, *mesh, shape.pixels, box)) continue;
                for (const auto& [control, rect] : controls) {
                    const float share = Overlap(box, rect) / (rect.size.x * rect.size.y);
                    if (share <= kSliver) continue;
                    Finding& f = findings[name + " @ " + shape.name + " under " + control];
                    if (f.samples++ == 0) f.first = now;
                    f.worst = std::max(f.worst, share);
                }
            }
        }
        ui->SetScreenRect(screenWas);
    }

private:
    engine::Runtime& runtime_;
    std::string level_;
    double next_ = 0.0;
};

std::vector<std::string> Levels() {
    std::vector<std::pair<int, std::string>> levels;
    for (const auto& e : fs::directory_iterator(fs::path(SHARDHOP_ASSET_DIR) / "scenes")) {
        const std::string name = e.path().stem().string();
        if (e.path().extension() != ".json" || name.rfind("Level-", 0) != 0) continue;
        levels.emplace_back(std::stoi(name.substr(6)), name);
    }
    std::sort(levels.begin(), levels.end());
    std::vector<std::string> names;
    for (auto& [n, name] : levels) names.push_back(name);
    return names;
}

struct Watched {
    std::map<std::string, Finding> findings;
    int looks = 0;
    std::string report;
};

// Plays `level` along its route at 30 fps (with `script`'s lines, if any)
// and watches the controls.
Watched PlayAndWatch(const std::string& level, const std::string& script = "") {
    std::vector<std::string> args = {"--headless", "--scene", level, "--autopilot", "--fps", "30"};
    const std::string scriptPath = ::testing::TempDir() + "hud_clear_" + level + ".script";
    if (!script.empty()) {
        std::FILE* f = std::fopen(scriptPath.c_str(), "w");
        std::fputs(script.c_str(), f);
        std::fclose(f);
        args.insert(args.end(), {"--script", scriptPath});
    }
    Watched w;
    app::ParsedOptions parsed = app::ParseOptions(args, SHARDHOP_ASSET_DIR);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    std::unique_ptr<HudWatch> watch;
    app::HeadlessHooks hooks;
    hooks.prepare = [&](engine::Runtime& rt) {
        watch = std::make_unique<HudWatch>(rt, level);
        rt.AddSystem(watch.get());
    };
    char* errText = nullptr;
    size_t errSize = 0;
    std::FILE* err = open_memstream(&errText, &errSize);
    std::FILE* out = std::fopen("/dev/null", "w");
    const int code = app::RunHeadless(parsed.options, out, err, hooks);
    std::fclose(out);
    std::fclose(err);
    const std::string errors(errText, errSize);
    std::free(errText);
    if (!script.empty()) fs::remove(scriptPath);
    EXPECT_EQ(code, 0) << errors;
    if (!watch) return w;
    w.findings = watch->findings;
    w.looks = watch->looks;
    for (const auto& [what, f] : w.findings) {
        char line[256];
        std::snprintf(line, sizeof line, "  %s: from %.2f s, %d looks, up to %.0f%% of it covered\n", what.c_str(),
                      f.first, f.samples, 100.0f * f.worst);
        w.report += line;
    }
    return w;
}

class HudClearTest : public ::testing::TestWithParam<std::string> {};

TEST_P(HudClearTest, NoPropStandsUnderTheControls) {
    const std::string level = GetParam();
    const Watched w = PlayAndWatch(level);
    EXPECT_GT(w.looks, 8) << "the level was watched for too short a time";
    EXPECT_TRUE(w.findings.empty()) << level << ": props under the on-screen controls:\n" << w.report;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, HudClearTest, ::testing::ValuesIn(Levels()),
                         [](const auto& info) { return info.param.substr(0, 5) + info.param.substr(6); });

// The watch sees what a player would: Level-1's first palm put back where it
// once stood, beside the start on the left, lies under the stick from the
// first look at both shapes; moved in front of the hero's path at the right,
// under the jump button.
TEST(HudClear, ReportsAPropPutUnderAControl) {
    Watched left = PlayAndWatch("Level-1", "0 warp Palm -2.6 0 0\n");
    EXPECT_TRUE(left.findings.count("Palm @ 1280x720 under SteeringJoystick")) << left.report;
    EXPECT_TRUE(left.findings.count("Palm @ 915x412 under SteeringJoystick")) << left.report;
    EXPECT_LT(left.findings["Palm @ 1280x720 under SteeringJoystick"].first, 0.5) << left.report;
    const Watched right = PlayAndWatch("Level-1", "0 warp Palm 2.6 0 9\n");
    EXPECT_TRUE(right.findings.count("Palm @ 1280x720 under JumpButton")) << right.report;
    // Sunk below the hero's feet, the same palm is ground and is not reported.
    const Watched sunk = PlayAndWatch("Level-1", "0 warp Palm -2.6 -4.5 0\n");
    EXPECT_FALSE(sunk.findings.count("Palm @ 1280x720 under SteeringJoystick")) << sunk.report;
}

}  // namespace
