// Small component types the scene-file tests load, one for each field kind.
#pragma once
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/scene/runtime.h"

namespace assets_test {

// Carries no data of its own and only serves as the type argument of the Asset fields in Mover and
// Bag.
struct SoundClip {
    static constexpr const char* kDir = "sounds";
};

// Also the component type that Link::health and the Bag::healths list refer to.
struct Health : engine::Component {
    int32_t hp = 3;
    static constexpr std::string_view kTypeName = "Health";
    static void Describe(engine::Schema<Health>& s) { s.Field("hp", &Health::hp); }
};

enum class Gait : int32_t { Walk, Run, Crawl };
// Handed to the schema with Mover::gait. Keep the size in step with Gait: one initializer too many
// fails to compile, but one too few still compiles and leaves a default entry at the end.
inline constexpr std::array<engine::EnumName<Gait>, 3> kGaitNames{{
    {"Walk", Gait::Walk}, {"Run", Gait::Run}, {"Crawl", Gait::Crawl}}};

// Several defaults are not zero (speed 1, tint all ones, label "none"), so a field left alone can
// be told from one that was set to zero.
struct Mover : engine::Component {
    float speed = 1.0f;
    int32_t laps = 0;
    bool loop = false;
    std::string label = "none";
    glm::vec3 offset{0.0f};
    glm::vec2 drift{0.0f};
    Gait gait = Gait::Walk;
    glm::vec4 tint{1.0f};
    engine::EntityRef target;
    engine::Asset<SoundClip> clip;
    static constexpr std::string_view kTypeName = "Mover";
    static void Describe(engine::Schema<Mover>& s) {
        // The quoted names are separate from the C++ identifiers, so renaming a member does not
        // rename its field. The enum field passes its name table as a third argument.
        s.Field("speed", &Mover::speed)
            .Field("laps", &Mover::laps)
            .Field("loop", &Mover::loop)
            .Field("label", &Mover::label)
            .Field("offset", &Mover::offset)
            .Field("drift", &Mover::drift)
            .Field("gait", &Mover::gait, kGaitNames)
            .Field("tint", &Mover::tint)
            .Field("target", &Mover::target)
            .Field("clip", &Mover::clip);
    }
};

// References of every kind.
struct Link : engine::Component {
    engine::EntityRef other;
    engine::ComponentRef<Health> health;
    engine::TemplateRef spawn;
    static constexpr std::string_view kTypeName = "Link";
    static void Describe(engine::Schema<Link>& s) {
        s.Field("other", &Link::other).Field("health", &Link::health).Field("spawn", &Link::spawn);
    }
};

// Lists of every kind (the reflection has no lists of bool: vector<bool>
// has no element addresses).
struct Bag : engine::Component {
    std::vector<int32_t> ints;
    std::vector<float> floats;
    std::vector<std::string> words;
    std::vector<glm::vec3> points;
    std::vector<glm::vec4> colours;
    std::vector<engine::EntityRef> entities;
    std::vector<engine::ComponentRef<Health>> healths;
    std::vector<engine::TemplateRef> prefabs;
    std::vector<engine::Asset<SoundClip>> clips;
    static constexpr std::string_view kTypeName = "Bag";
    static void Describe(engine::Schema<Bag>& s) {
        s.Field("ints", &Bag::ints)
            .Field("floats", &Bag::floats)
            .Field("words", &Bag::words)
            .Field("points", &Bag::points)
            .Field("colours", &Bag::colours)
            .Field("entities", &Bag::entities)
            .Field("healths", &Bag::healths)
            .Field("prefabs", &Bag::prefabs)
            .Field("clips", &Bag::clips);
    }
};

// Notes its creation, and what its entity's Link held at that moment.
struct Probe : engine::Component {
    // A count rather than a flag, so a second OnCreate call would show as 2.
    int created = 0;
    bool linkSetAtCreate = false;
    void OnCreate() override {
        ++created;
        // Stays false both when the entity has no Link and when the Link's other is unset, so a
        // test needs a Link present to read anything into it.
        if (auto* l = GetEntity().Get<Link>()) linkSetAtCreate = static_cast<bool>(l->other);
    }
    static constexpr std::string_view kTypeName = "Probe";
    // Deliberately describes no fields: the two members are results written by OnCreate, not scene
    // data.
    static void Describe(engine::Schema<Probe>&) {}
};

// A component type added to this header must be added here too, since the fixture registers its
// types through this one call.
inline void RegisterTestComponents(engine::ComponentRegistry& r) {
    r.Register<Health>();
    r.Register<Mover>();
    r.Register<Link>();
    r.Register<Bag>();
    r.Register<Probe>();
}

// A runtime that loads the test scenes and prefabs of tests/engine/assets/data.
class SceneFileTest : public ::testing::Test {
protected:
    SceneFileTest() : source(SHARDHOP_TEST_DATA, runtime.Registry()) {
        RegisterTestComponents(runtime.Registry());
        runtime.SetSceneSource(&source);
    }
    // Throws instead of returning null, so tests can use the reference directly; the message
    // carries the name that was not found.
    engine::Entity& Named(const std::string& uniqueName) {
        engine::Entity* e = runtime.GetScene().FindByUniqueName(uniqueName);
        if (!e) throw std::runtime_error("no entity " + uniqueName);
        return *e;
    }

    // Must stay declared before source: members are built in declaration order, and source's
    // constructor takes this runtime's registry.
    engine::Runtime runtime;
    engine::JsonSceneSource source;
};

}  // namespace assets_test
