// What a schema declares of its fields (required, least values, allowed
// texts) and the one check that reads it on every component of a scene.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/scene/schema.h"

namespace {

// A folder tag: Asset<ClipDir> fields belong to the folder named by kDir, and the asset test below
// gets them back by asking for "sounds".
struct ClipDir {
    static constexpr const char* kDir = "sounds";
};

// Carries one field for each kind of rule the check knows, plus one with none. The defaults of
// align, hp and speed already satisfy their rules, while door, creak and bolts start empty and
// must be filled before a Gate passes.
struct Gate : engine::Component {
    engine::EntityRef door;
    engine::Asset<ClipDir> creak;
    std::string align = "Left";
    int32_t hp = 1;
    float speed = 1.0f;
    std::vector<engine::EntityRef> bolts;
    engine::EntityRef optional;  // declared with nothing asked of it

    static constexpr std::string_view kTypeName = "Gate";
    static void Describe(engine::Schema<Gate>& s) {
        // The order of these calls is the order in which problems are reported. The text given to
        // Required or AtLeast comes back in parentheses at the end of the message.
        s.Field("door", &Gate::door).Required("the door it opens");
        s.Field("creak", &Gate::creak).Required();
        s.Field("align", &Gate::align).OneOf({"Left", "Right"});
        s.Field("hp", &Gate::hp).AtLeast(1, "a gate with no health falls at once");
        // Both 0.5 and the failing 0.25 are exact in binary, so the float field meets the bound
        // without rounding and the boundary case passes.
        s.Field("speed", &Gate::speed).AtLeast(0.5);
        s.Field("bolts", &Gate::bolts).Required("what holds it shut");
        s.Field("optional", &Gate::optional);
    }
};

// Asks for something only a reference, asset or text can give.
struct Misdeclared : engine::Component {
    float speed = 0.0f;
    static constexpr std::string_view kTypeName = "Misdeclared";
    static void Describe(engine::Schema<Misdeclared>& s) { s.Field("speed", &Misdeclared::speed).Required(); }
};

// Each case starts from a valid gate, applies one edit and compares the full list of messages, so
// an extra, missing or reordered line fails too.
TEST(SchemaCheck, ReportsWhatEachFieldDeclares) {
    struct Case {
        const char* name;
        // The scene is passed as well because one case removes the Door entity and leaves the
        // gate's own field untouched.
        std::function<void(Gate&, engine::Scene&)> breakIt;
        std::vector<std::string> lines;
    } cases[] = {
        {"all given", [](Gate&, engine::Scene&) {}, {}},
        {"a reference unset", [](Gate& g, engine::Scene&) { g.door = {}; },
         {"\"Gate\": Gate.door is not set (the door it opens)"}},
        {"an asset unset, no reason given", [](Gate& g, engine::Scene&) { g.creak.path.clear(); },
         {"\"Gate\": Gate.creak is not set"}},
        {"a text outside its names", [](Gate& g, engine::Scene&) { g.align = "Middle"; },
         {"\"Gate\": Gate.align is \"Middle\"; it must be one of Left, Right"}},
        {"an integer below its least", [](Gate& g, engine::Scene&) { g.hp = 0; },
         {"\"Gate\": Gate.hp is 0; it must be at least 1 (a gate with no health falls at once)"}},
        {"a number below its least", [](Gate& g, engine::Scene&) { g.speed = 0.25f; },
         {"\"Gate\": Gate.speed is 0.25; it must be at least 0.5"}},
        {"the least itself is fine", [](Gate& g, engine::Scene&) { g.speed = 0.5f; }, {}},
        {"an empty list", [](Gate& g, engine::Scene&) { g.bolts.clear(); },
         {"\"Gate\": Gate.bolts lists nothing (what holds it shut)"}},
        {"one entry of a list unset", [](Gate& g, engine::Scene&) { g.bolts.push_back({}); },
         {"\"Gate\": Gate.bolts[1] is not set (what holds it shut)"}},
        {"a removed entity reads as unset",
         [](Gate&, engine::Scene& s) { s.Remove(*s.FindByUniqueName("Door")); },
         {"\"Gate\": Gate.door is not set (the door it opens)"}},
        {"several at once, in declaration order",
         [](Gate& g, engine::Scene&) {
             // Broken in the order bolts, hp, door, but expected as door, hp, bolts: the report
             // follows Describe, not the order of the edits.
             g.bolts.clear();
             g.hp = -2;
             g.door = {};
         },
         {"\"Gate\": Gate.door is not set (the door it opens)",
          "\"Gate\": Gate.hp is -2; it must be at least 1 (a gate with no health falls at once)",
          "\"Gate\": Gate.bolts lists nothing (what holds it shut)"}},
    };
    for (const auto& c : cases) {
        engine::Runtime rt;
        rt.Registry().Register<Gate>();
        engine::Scene& s = rt.GetScene();
        s.BeginBuild("Yard");
        engine::Entity& door = s.CreateEntity("Door");
        Gate& g = s.CreateEntity("Gate").Add<Gate>();
        // Fill what has no valid default, so that any reported line comes from the case's edit.
        g.door = &door;
        g.creak.path = "creak.wav";
        // One bolt is present from the start, so the unset entry a case appends is reported as
        // bolts[1].
        g.bolts = {&s.CreateEntity("Bolt")};
        c.breakIt(g, s);
        std::vector<std::string> problems;
        engine::CheckSchemaFields(s, problems);
        EXPECT_EQ(problems, c.lines) << c.name;
        s.AbortBuild();
        rt.Shutdown();
    }
}

TEST(SchemaCheck, AskingTheImpossibleOrOneNameTwiceFailsAtRegistration) {
    engine::ComponentRegistry registry;
    // No entity or component exists here: registering the type is enough to bring the bad
    // declaration out.
    EXPECT_THROW(registry.Register<Misdeclared>(), std::logic_error);
    // A scene file names a type; two under one name could not be told apart.
    registry.Register<Gate>();
    EXPECT_THROW(registry.Register<Gate>(), std::logic_error);
    // Neither failed call left an entry behind; only the first Gate counts.
    EXPECT_EQ(registry.Types().size(), 1u);
}

}  // namespace

namespace {

struct PictureDir {
    static constexpr const char* kDir = "textures";
};

// A sign with a face and the frames it can turn to.
struct Sign : engine::Component {
    engine::Asset<PictureDir> face;
    std::vector<engine::Asset<PictureDir>> frames;
    engine::Asset<ClipDir> ring;
    static constexpr std::string_view kTypeName = "Sign";
    static void Describe(engine::Schema<Sign>& s) {
        s.Field("face", &Sign::face);
        s.Field("frames", &Sign::frames);
        s.Field("ring", &Sign::ring);
    }
};

TEST(SchemaAssets, EachFileOfAFolderOnceInSceneOrderHiddenOnesToo) {
    engine::Runtime rt;
    rt.Registry().Register<Gate>();
    rt.Registry().Register<Sign>();
    engine::Scene& s = rt.GetScene();
    s.BeginBuild("Street");
    Sign& first = s.CreateEntity("First").Add<Sign>();
    first.face.path = "a.png";
    // Three entries with only [0] and [2] named; the empty [1] must add no blank name to the list.
    first.frames.resize(3);
    first.frames[0].path = "b.png";
    first.frames[2].path = "a.png";  // named twice, listed once; [1] unset
    first.ring.path = "bell.wav";
    engine::Entity& hidden = s.CreateEntity("Hidden");
    hidden.Add<Sign>().face.path = "c.png";
    hidden.SetActive(false);
    engine::Entity& gone = s.CreateEntity("Gone");
    gone.Add<Sign>().face.path = "d.png";
    // No frame runs after this, yet d.png must already be missing from the list below.
    s.Remove(gone);
    // A second component type naming a file in the same folder as Sign's ring: the list spans
    // types, in entity order.
    s.CreateEntity("Gate").Add<Gate>().creak.path = "creak.wav";

    // The face gives a.png, the frames add b.png and repeat a.png, and the inactive entity adds
    // c.png.
    EXPECT_EQ(engine::AssetsNamed(s, "textures"), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
    EXPECT_EQ(engine::AssetsNamed(s, "sounds"), (std::vector<std::string>{"bell.wav", "creak.wav"}));
    // A folder that no field uses gives an empty list, not an error.
    EXPECT_TRUE(engine::AssetsNamed(s, "music").empty());
    s.AbortBuild();
    rt.Shutdown();
}

}  // namespace
