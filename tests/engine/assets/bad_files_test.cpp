// Broken scene and prefab files: each gives an AssetError naming the file, the
// JSON path and what was expected, and leaves no entity behind.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "engine/assets/assets.h"
#include "engine/ui/ui.h"
#include "temp_assets.h"
#include "test_components.h"

using namespace assets_test;

namespace {

// Rows of this table are written out as a scene file plus helper files, loaded through a
// JsonSceneSource, and the first reported problem is matched against the expected fragments. The
// tests after the table look at the same loader from other sides: systematically damaged copies of
// a good scene, a scene with several faults at once, and prefabs requested straight from the
// source. They share no state except the constant texts and the table, since each test builds its
// own assets, runtime and source. The order is the same throughout: write files, register
// component types, create the source, then load.
struct BadCase {
    const char* title;
    // The pointer does not own its text. Most rows use a string literal, but some point into
    // kDeep, kDeepArrays or kLongBadLine, so those strings must stay unchanged for as long as the
    // table is in use.
    const char* scene;                         // scenes/Bad.json
    std::map<std::string, std::string> files;  // more files, relative to the asset root
    // Plain substrings, searched for independently, so neither their order nor their place in the
    // message is checked. A row can therefore leave out a part of the message that it does not
    // want to pin down.
    std::vector<std::string> fragments;        // every one must be in the first problem
};

// Builds well-formed JSON with depth + 1 entities inside one another. DeepScene(0) gives
// {"entities": [{}]}, and DeepScene(2) gives {"entities": [{"children": [{"children": [{}]}]}]}.
// Each opening piece gets its closing piece, so a refusal can only come from the nesting and not
// from the syntax.
std::string DeepScene(int depth) {
    std::string s = "{\"entities\": [";
    for (int i = 0; i < depth; ++i) s += "{\"children\": [";
    s += "{}";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

// Must be defined above kBadCases, which takes its c_str(): objects at namespace scope in one
// source file are initialised from top to bottom. The 80 wrappers go past the 64 levels named in
// the expected message.
const std::string kDeep = DeepScene(80);
// The brackets balance, so this is valid JSON. The first one opens the entities list and the
// second is entity 0, hence the expected complaint about /entities/0. To reach that message the
// reader has to get through 100000 levels without running out of stack.
const std::string kDeepArrays = "{\"entities\": " + std::string(100000, '[') + std::string(100000, ']') + "}";

const std::string kLongBadLine = "{\"entities\": [\"" + std::string(5000, 'x') + "\n]}";

const BadCase kBadCases[] = {
    {"malformed JSON names line and column",
     "{\"entities\": [\n  {\"name\": \"A\",, }\n]}",
     {},
     {"scenes/Bad.json: malformed JSON at line 2, column 16"}},
    {"unterminated file", "{\"entities\": [", {}, {"scenes/Bad.json: malformed JSON at line 1"}},
    {"a scene is an object", "[1, 2]", {}, {"scenes/Bad.json: expected a scene"}},
    {"unknown top-level key", "{\"entites\": []}", {}, {"scenes/Bad.json: /entites: unknown key \"entites\""}},
    {"entity is not an object", "{\"entities\": [3]}", {}, {"/entities/0: expected an entity", "found 3"}},
    {"unknown entity key", "{\"entities\": [{\"nmae\": \"A\"}]}", {},
     {"/entities/0/nmae: unknown key \"nmae\" of an entity (known: name, tag"}},
    {"overrides need a prefab", "{\"entities\": [{\"overrides\": {}}]}", {},
     {"/entities/0/overrides: unknown key", "belongs to a prefab instance"}},
    {"bad position", "{\"entities\": [{\"position\": \"up\"}]}", {},
     {"/entities/0/position: expected a position [x, y, z], found the text \"up\""}},
    {"bad scale", "{\"entities\": [{\"scale\": [1, 2]}]}", {}, {"/entities/0/scale: expected a scale"}},
    {"bad active flag", "{\"entities\": [{\"active\": 1}]}", {}, {"/entities/0/active: expected true or false"}},
    {"child is not an entity", "{\"entities\": [{\"children\": [{}, \"B\"]}]}", {},
     {"/entities/0/children/1: expected an entity"}},
    {"unknown component type", "{\"entities\": [{}, {\"components\": [{\"type\": \"Moover\"}]}]}", {},
     {"scenes/Bad.json: /entities/1/components/0/type: unknown component type \"Moover\""}},
    {"unknown component type, short form", "{\"entities\": [{\"components\": [\"Health\", \"Helth\"]}]}", {},
     {"/entities/0/components/1: unknown component type \"Helth\""}},
    {"component without type", "{\"entities\": [{\"components\": [{\"hp\": 3}]}]}", {},
     {"/entities/0/components/0: expected a component with a \"type\""}},
    {"unknown field lists the fields", "{\"entities\": [{\"components\": [{\"type\": \"Mover\", \"sped\": 3}]}]}", {},
     {"/entities/0/components/0/sped: unknown field \"sped\" of Mover (its fields: speed, laps, loop"}},
    {"text for a number",
     "{\"entities\": [{}, {}, {}, {\"components\": [{\"type\": \"Mover\", \"speed\": \"fast\"}]}]}", {},
     {"scenes/Bad.json: /entities/3/components/0/speed: expected a number, found the text \"fast\""}},
    {"fraction for an integer", "{\"entities\": [{\"components\": [{\"type\": \"Health\", \"hp\": 2.5}]}]}", {},
     {"/entities/0/components/0/hp: expected an integer from -2147483648 to 2147483647, found 2.5"}},
    {"integer out of range", "{\"entities\": [{\"components\": [{\"type\": \"Health\", \"hp\": 3000000000}]}]}", {},
     {"/components/0/hp: expected an integer from", "found 3000000000"}},
    {"number too big for a float", "{\"entities\": [{\"components\": [{\"type\": \"Mover\", \"speed\": 1e300}]}]}",
     {}, {"/components/0/speed: expected a number"}},
    {"number for a bool", "{\"entities\": [{\"components\": [{\"type\": \"Mover\", \"loop\": 1}]}]}", {},
     {"/components/0/loop: expected true or false, found 1"}},
    {"number for a text", "{\"entities\": [{\"components\": [{\"type\": \"Mover\", \"label\": 5}]}]}", {},
     {"/components/0/label: expected a text, found 5"}},
    {"two numbers for a vector", "{\"entities\": [{\"components\": [{\"type\": \"Mover\", \"offset\": [1, 2]}]}]}",
     {}, {"/components/0/offset: expected three numbers [x, y, z], found a list of 2"}},
    {"one number for a 2-vector", "{\"entities\": [{\"components\": [{\"type\": \"Mover\", \"drift\": 1}]}]}",
     {}, {"/components/0/drift: expected two numbers [x, y], found 1"}},
    {"three numbers for a 2-vector",
     "{\"entities\": [{\"components\": [{\"type\": \"Mover\", \"drift\": [1, 2, 0]}]}]}", {},
     {"/components/0/drift: expected two numbers [x, y], found a list of 3"}},
    {"unknown enum name lists the names",
     "{\"entities\": [{\"components\": [{\"type\": \"Mover\", \"gait\": \"Sprint\"}]}]}", {},
     {"/entities/0/components/0/gait: expected one of Walk, Run, Crawl, found the text \"Sprint\""}},
    {"enum names are exact", "{\"entities\": [{\"components\": [{\"type\": \"Mover\", \"gait\": \"run\"}]}]}",
     {}, {"/components/0/gait: expected one of Walk, Run, Crawl, found the text \"run\""}},
    {"number for an enum", "{\"entities\": [{\"components\": [{\"type\": \"Mover\", \"gait\": 1}]}]}", {},
     {"/components/0/gait: expected one of Walk, Run, Crawl, found 1"}},
    {"misspelt anchor",
     "{\"entities\": [{}, {\"name\": \"Jump\", \"components\": [{\"type\": \"RectTransform\", \"anchor\": \"Centre\"}]}]}",
     {}, {"scenes/Bad.json: /entities/1/components/0/anchor: expected one of TopLeft, Top, TopRight, Left, Center,",
          "Stretch, found the text \"Centre\""}},
    {"misspelt joystick kind",
     "{\"entities\": [{\"components\": [{\"type\": \"Joystick\", \"kind\": \"Floatin\"}]}]}", {},
     {"/entities/0/components/0/kind: expected one of Floating, Fixed, found the text \"Floatin\""}},
    {"unknown joystick control",
     "{\"entities\": [{\"components\": [{\"type\": \"Joystick\", \"control\": \"Left\"}]}]}", {},
     {"/entities/0/components/0/control: expected one of Steer, Second, found the text \"Left\""}},
    {"widget offset with a third number",
     "{\"entities\": [{\"components\": [{\"type\": \"RectTransform\", \"offset\": [0, 20, 0]}]}]}", {},
     {"/entities/0/components/0/offset: expected two numbers [x, y], found a list of 3"}},
    {"bad colour", "{\"entities\": [{\"components\": [{\"type\": \"Mover\", \"tint\": \"#12345\"}]}]}", {},
     {"/components/0/tint: expected a colour"}},
    {"missing entity", "{\"entities\": [{\"components\": [{\"type\": \"Link\", \"other\": \"Ghost\"}]}]}", {},
     {"/entities/0/components/0/other: no entity named \"Ghost\" in this scene"}},
    {"ambiguous entity",
     "{\"entities\": [{\"name\": \"Crate\"}, {\"name\": \"Crate\"},"
     " {\"components\": [{\"type\": \"Link\", \"other\": \"Crate\"}]}]}",
     {}, {"/entities/2/components/0/other: \"Crate\" is ambiguous: 2 entities in this scene match it"}},
    {"path that does not exist",
     "{\"entities\": [{\"name\": \"A\", \"children\": [{\"name\": \"B\"}]},"
     " {\"components\": [{\"type\": \"Link\", \"other\": \"B/A\"}]}]}",
     {}, {"/entities/1/components/0/other: no entity named \"B/A\""}},
    {"broken path", "{\"entities\": [{\"components\": [{\"type\": \"Link\", \"other\": \"A//B\"}]}]}", {},
     {"/components/0/other: \"A//B\" is not an entity name or a path"}},
    {"referenced entity lacks the component",
     "{\"entities\": [{\"name\": \"A\", \"components\": [{\"type\": \"Link\", \"health\": \"B\"}]}, {\"name\": \"B\"}]}",
     {}, {"scenes/Bad.json: /entities/0/components/0/health: entity \"B\" has no Health component"}},
    {"missing prefab instance", "{\"entities\": [{\"prefab\": \"Nope\"}]}", {},
     {"/entities/0/prefab: no prefab named \"Nope\"", "prefabs/Nope.json not found"}},
    {"prefab name leaving the folder", "{\"entities\": [{\"prefab\": \"../scenes/Bad\"}]}", {},
     {"/entities/0/prefab: expected a prefab name"}},
    {"missing prefab in a template field",
     "{\"entities\": [{\"components\": [{\"type\": \"Link\", \"spawn\": \"Nope\"}]}]}", {},
     {"/entities/0/components/0/spawn: no prefab named \"Nope\""}},
    {"missing asset file", "{\"entities\": [{\"components\": [{\"type\": \"Mover\", \"clip\": \"jump.wav\"}]}]}",
     {}, {"/entities/0/components/0/clip: no asset file", "sounds/jump.wav"}},
    {"asset path leaving its folder",
     "{\"entities\": [{\"components\": [{\"type\": \"Mover\", \"clip\": \"../scenes/Bad.json\"}]}]}", {},
     {"/components/0/clip: expected a file path inside", "sounds/"}},
    {"list expected", "{\"entities\": [{\"components\": [{\"type\": \"Bag\", \"ints\": 3}]}]}", {},
     {"/components/0/ints: expected a list [...], each an integer, found 3"}},
    {"bad list element", "{\"entities\": [{\"components\": [{\"type\": \"Bag\", \"words\": [\"a\", 2]}]}]}", {},
     {"/components/0/words/1: expected a text, found 2"}},
    {"missing entity in a list",
     "{\"entities\": [{\"name\": \"A\", \"components\": [{\"type\": \"Bag\", \"entities\": [\"A\", \"Z\"]}]}]}", {},
     {"/components/0/entities/1: no entity named \"Z\""}},
    {"list element lacks the component",
     "{\"entities\": [{\"name\": \"A\", \"components\": [\"Health\", {\"type\": \"Bag\", \"healths\": [\"A\", \"B\"]}]},"
     " {\"name\": \"B\"}]}",
     {}, {"/entities/0/components/1/healths/1: entity \"B\" has no Health component"}},
    {"override of a missing descendant",
     "{\"entities\": [{\"prefab\": \"Box\", \"overrides\": {\"Nope\": {\"active\": false}}}]}",
     {{"prefabs/Box.json", "{\"children\": [{\"name\": \"Lid\"}]}"}},
     {"/entities/0/overrides/Nope: no entity named \"Nope\" inside this instance of \"Box\""}},
    {"override renames only to a plain name",
     "{\"entities\": [{\"prefab\": \"Box\", \"overrides\": {\"Lid\": {\"name\": \"Top/Lid\"}}}]}",
     {{"prefabs/Box.json", "{\"children\": [{\"name\": \"Lid\"}]}"}},
     {"/entities/0/overrides/Lid/name: expected a name such as \"Crate\" (without \"/\"), found the text \"Top/Lid\""}},
    {"swap for a missing prefab",
     "{\"entities\": [{\"prefab\": \"Box\", \"overrides\": {\"Lid\": {\"prefab\": \"Nope\"}}}]}",
     {{"prefabs/Box.json", "{\"children\": [{\"name\": \"Lid\"}]}"}},
     {"/entities/0/overrides/Lid/prefab: no prefab named \"Nope\""}},
    {"override inside a swapped entity",
     "{\"entities\": [{\"prefab\": \"Box\", \"overrides\": {\"Knob\": {\"active\": false},"
     " \"Lid\": {\"prefab\": \"Plain\"}}}]}",
     {{"prefabs/Box.json", "{\"children\": [{\"name\": \"Lid\", \"children\": [{\"name\": \"Knob\"}]}]}"},
      {"prefabs/Plain.json", "{}"}},
     {"/entities/0/overrides/Knob: \"Knob\" lies inside \"Lid\", which this instance swaps for another prefab"}},
    {"swap removing an entity a reference names",
     "{\"entities\": [{\"prefab\": \"Box\", \"overrides\": {\"Lid\": {\"prefab\": \"Plain\"}}}]}",
     {{"prefabs/Box.json", "{\"components\": [{\"type\": \"Link\", \"other\": \"Knob\"}],"
                           " \"children\": [{\"name\": \"Lid\", \"children\": [{\"name\": \"Knob\"}]}]}"},
      {"prefabs/Plain.json", "{}"}},
     {"/entities/0/overrides/Lid/prefab: swapping \"Lid\" would remove \"Knob\", which \"Box\"'s Link.other refers to"}},
    {"swap that would contain itself",
     "{\"entities\": [{\"prefab\": \"IceBox\"}]}",
     {{"prefabs/Box.json", "{\"children\": [{\"name\": \"Lid\"}]}"},
      {"prefabs/IceBox.json", "{\"prefab\": \"Box\", \"overrides\": {\"Lid\": {\"prefab\": \"IceBox\"}}}"}},
     {"prefabs/IceBox.json: /overrides/Lid/prefab: prefab \"IceBox\" would contain itself"}},
    {"unknown field in an override",
     "{\"entities\": [{\"prefab\": \"Box\", \"components\": [{\"type\": \"Health\", \"hpp\": 1}]}]}",
     {{"prefabs/Box.json", "{\"components\": [\"Health\"]}"}}, {"/entities/0/components/0/hpp: unknown field"}},
    {"problem inside a prefab names the prefab file", "{\"entities\": [{\"prefab\": \"Broken\"}]}",
     {{"prefabs/Broken.json", "{\"children\": [{\"components\": [{\"type\": \"Mover\", \"speed\": true}]}]}"}},
     {"prefabs/Broken.json: /children/0/components/0/speed: expected a number, found true"}},
    {"malformed prefab used by a template field",
     "{\"entities\": [{\"components\": [{\"type\": \"Link\", \"spawn\": \"Broken\"}]}]}",
     {{"prefabs/Broken.json", "{\"name\": }"}}, {"prefabs/Broken.json: malformed JSON at line 1, column 10"}},
    {"prefab references stay inside the prefab", "{\"entities\": [{\"name\": \"Player\"}, {\"prefab\": \"Lonely\"}]}",
     {{"prefabs/Lonely.json", "{\"components\": [{\"type\": \"Link\", \"other\": \"Player\"}]}"}},
     {"prefabs/Lonely.json: /components/0/other: no entity named \"Player\" in this prefab"}},
    {"component reference inside a prefab is checked when it is read",
     "{\"entities\": [{\"components\": [{\"type\": \"Link\", \"spawn\": \"Hollow\"}]}]}",
     {{"prefabs/Hollow.json", "{\"components\": [{\"type\": \"Link\", \"health\": \"Core\"}], \"children\": [{\"name\": \"Core\"}]}"}},
     {"prefabs/Hollow.json: /components/0/health: entity \"Core\" has no Health component"}},
    {"a prefab containing itself",
     "{\"entities\": [{\"prefab\": \"A\"}]}",
     {{"prefabs/A.json", "{\"children\": [{\"prefab\": \"B\"}]}"}, {"prefabs/B.json", "{\"children\": [{\"prefab\": \"A\"}]}"}},
     {"prefabs/B.json: /children/0/prefab: prefab \"A\" would contain itself: A -> B -> A"}},
    {"name holding a slash", "{\"entities\": [{\"name\": \"A/B\"}]}", {},
     {"/entities/0/name: expected a name such as \"Crate\" (without \"/\")"}},
    {"nesting too deep", kDeep.c_str(), {}, {"scenes/Bad.json: /entities/0", "nested deeper than 64 levels"}},
    {"deeply nested lists", kDeepArrays.c_str(), {}, {"scenes/Bad.json: /entities/0: expected an entity"}},
    {"a number beyond a double", "{\"entities\": [{\"name\": \"A\"}, {\"position\": [0, 1e400, 0]}]}", {},
     {"scenes/Bad.json: /entities/1/position/1: a number too large"}},
    {"a number beyond a float", "{\"entities\": [{\"position\": [0, 1e39, 0]}]}", {},
     {"scenes/Bad.json: /entities/0/position: expected a position"}},
    {"a number beyond a double in a prefab", "{\"entities\": [{\"prefab\": \"Big\"}]}",
     {{"prefabs/Big.json", "{\"scale\": [1, 1, -1e999]}"}},
     {"prefabs/Big.json: /scale/2: a number too large"}},
    {"a long malformed line is quoted short", kLongBadLine.c_str(), {},
     {"scenes/Bad.json: malformed JSON at line 1"}},
};

// Refuses each row twice, first through Runtime::LoadScene and then by calling the source's Build
// directly, and expects an empty scene both times.
TEST(BadFiles, EachNamesFilePathAndExpectation) {
    for (const BadCase& c : kBadCases) {
        // All rows run in one test body, so the title is what tells which row a failed check
        // belongs to. The trace ends with the iteration.
        SCOPED_TRACE(c.title);
        TempAssets assets;
        assets.Write("scenes/Bad.json", c.scene);
        // Helper files have to be on disk before the load, because a scene that names a prefab
        // makes the source read it then.
        for (const auto& [path, text] : c.files) assets.Write(path, text);

        engine::Runtime runtime;
        // Types must be registered before the load. Otherwise Mover, Health, Link and Bag would
        // themselves be reported as unknown component types, hiding the problem the row is about.
        RegisterTestComponents(runtime.Registry());
        // Needed for the RectTransform and Joystick rows, whose types are not among the test
        // components.
        engine::RegisterUiComponents(runtime.Registry());
        // Made anew for each row because a source keeps the prefabs it has read. Several rows
        // write a different prefabs/Box.json, and a shared source could answer with the one from
        // an earlier row. It works with the runtime's registry, so the runtime is declared first
        // and is destroyed last.
        engine::JsonSceneSource source(assets.Root(), runtime.Registry());
        // Passed as a pointer to a local object, so the source has to live through every load made
        // by this runtime.
        runtime.SetSceneSource(&source);
        try {
            runtime.LoadScene("Bad");
            // Records the failure without leaving the test, so the entity counts below and the
            // remaining rows are still checked. Only AssetError is caught here; an exception of
            // another type ends the whole test as a failure.
            ADD_FAILURE() << "loaded without an error";
        } catch (const engine::AssetError& e) {
            // Calling front() on an empty vector is undefined behaviour, so this check has to be
            // fatal. It leaves the test function, which means that later rows do not run.
            ASSERT_FALSE(e.Problems().empty());
            const std::string& first = e.Problems().front();
            // With start position 0, rfind can match only at index 0, so this is a "starts with"
            // test. It holds the message to the full path below the asset root, while the
            // fragments give only the part relative to it.
            EXPECT_EQ(first.rfind(assets.Root() + "/", 0), 0u) << first;
            for (const auto& f : c.fragments) EXPECT_NE(first.find(f), std::string::npos) << first << "\nwants: " << f;
            // A message quotes a short excerpt of the file, never a whole line.
            EXPECT_EQ(first.find(std::string(100, 'x')), std::string::npos) << first.substr(0, 600);
        }
        EXPECT_EQ(runtime.GetScene().EntityCount(), 0u);

        // Every problem is found before the first entity is made, so a
        // half-built scene never reaches its creation callbacks.
        engine::Scene& scene = runtime.GetScene();
        // LoadScene is bypassed here, so the test opens and closes the build itself around the
        // direct call.
        scene.BeginBuild("Bad");
        // The macro swallows the exception, so control goes on to the count and to FinishBuild. It
        // also shows that the same source refuses the scene a second time after the failed load
        // above.
        EXPECT_THROW(source.Build(scene, "Bad"), engine::AssetError);
        // Counted while the build is still open, so nothing done by FinishBuild can affect the
        // result.
        EXPECT_EQ(scene.EntityCount(), 0u);
        scene.FinishBuild();
    }
}

// Every cut of a good file, and every single byte replaced by a quote or a
// brace, either loads or gives an AssetError: nothing else escapes.
TEST(BadFiles, DamagedFilesNeverEscapeAsAnythingElse) {
    std::ifstream in(std::string(SHARDHOP_TEST_DATA) + "/scenes/Instances.json");
    // The extra parentheses around the first argument matter: without them the line would declare
    // a function instead of a string. The default-constructed iterator marks the end of the
    // stream, so the whole file is read.
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty text and would yield no variants at all, so the
    // test stops here instead.
    ASSERT_GT(good.size(), 100u);
    std::ifstream pin(std::string(SHARDHOP_TEST_DATA) + "/prefabs/Turret.json");
    // Kept intact, because only the scene is to be damaged. Without this prefab on disk, a variant
    // could be refused for the missing file and not for its damage.
    const std::string turret((std::istreambuf_iterator<char>(pin)), std::istreambuf_iterator<char>());

    std::vector<std::string> variants;
    // Takes prefixes of 0, 7, 14 and so on bytes. The empty file is included and the complete one
    // is not, since cut stays below the size.
    for (size_t cut = 0; cut < good.size(); cut += 7) variants.push_back(good.substr(0, cut));
    // Samples every fifth byte with three replacements each. For a file of 105 bytes that makes 21
    // positions and 63 variants, on top of 15 cuts, 78 in all.
    for (size_t i = 0; i < good.size(); i += 5)
        for (char c : {'"', '}', '1'}) {
            // Starts from the good text each time, so a variant has at most one changed byte.
            // Where the byte already equals the replacement, or a digit lands inside a name, the
            // file can still be valid, which is why some variants are allowed to load.
            std::string v = good;
            v[i] = c;
            variants.push_back(v);
        }
    TempAssets assets;
    assets.Write("prefabs/Turret.json", turret);
    size_t loaded = 0, refused = 0;
    for (const auto& text : variants) {
        // The same file name is rewritten for each variant, while the turret prefab written before
        // the loop stays in place.
        assets.Write("scenes/Damaged.json", text);
        engine::Runtime runtime;
        RegisterTestComponents(runtime.Registry());
        engine::JsonSceneSource source(assets.Root(), runtime.Registry());
        runtime.SetSceneSource(&source);
        try {
            runtime.LoadScene("Damaged");
            ++loaded;
        } catch (const engine::AssetError& e) {
            ++refused;
            // The message must name the damaged scene, so blaming only the intact prefab file
            // would fail here.
            EXPECT_NE(std::string(e.what()).find("Damaged.json"), std::string::npos) << e.what();
        }
    }
    // Another type of exception would have left the test before this line, so reaching it with a
    // matching sum means that each variant either loaded or was refused with an AssetError.
    EXPECT_EQ(loaded + refused, variants.size());
    // Guards against a loader that quietly accepts damage, which the sum alone would not notice.
    // With 78 variants, at least 40 must be refused.
    EXPECT_GT(refused, variants.size() / 2);
}

// Three entities hold four faults of different kinds: two bad field values in one component, an
// unknown type and an unresolved reference. Finding one must not stop the search for the others.
TEST(BadFiles, EveryProblemIsReportedNotJustTheFirst) {
    TempAssets assets;
    assets.Write("scenes/Bad.json", R"({"entities": [
        {"components": [{"type": "Mover", "speed": "fast", "laps": "many"}]},
        {"components": ["Nope"]},
        {"components": [{"type": "Link", "other": "Ghost"}]}
    ]})");
    engine::Runtime runtime;
    RegisterTestComponents(runtime.Registry());
    engine::JsonSceneSource source(assets.Root(), runtime.Registry());
    runtime.SetSceneSource(&source);
    try {
        runtime.LoadScene("Bad");
        FAIL() << "loaded without an error";
    } catch (const engine::AssetError& e) {
        // Fatal, because the lines below index elements 0 to 3. An extra problem fails as well, so
        // one fault must not be reported twice.
        ASSERT_EQ(e.Problems().size(), 4u);
        // The four checks also fix the order: problems are listed in the order of their entities
        // in the file, and the reference fault comes last although it concerns a name and not a
        // value.
        EXPECT_NE(e.Problems()[0].find("/entities/0/components/0/speed"), std::string::npos);
        EXPECT_NE(e.Problems()[1].find("/entities/0/components/0/laps"), std::string::npos);
        EXPECT_NE(e.Problems()[2].find("/entities/1/components/0: unknown component type \"Nope\""), std::string::npos);
        EXPECT_NE(e.Problems()[3].find("/entities/2/components/0/other: no entity named \"Ghost\""), std::string::npos);
        // The summary text counts the problems beyond the first: 4 in the list gives 3 more.
        EXPECT_NE(std::string(e.what()).find("(and 3 more problems)"), std::string::npos) << e.what();
    }
}

// Asks the source for prefabs directly, so no scene is loaded and the runtime serves only for its
// registry.
TEST(BadFiles, BrokenPrefabIsRefusedByNameAndStaysRefused) {
    TempAssets assets;
    assets.Write("prefabs/Broken.json", R"({"components": [{"type": "Mover", "speed": "x"}]})");
    assets.Write("prefabs/Uses.json", R"({"components": [{"type": "Link", "spawn": "Broken"}]})");
    engine::Runtime runtime;
    RegisterTestComponents(runtime.Registry());
    engine::JsonSceneSource source(assets.Root(), runtime.Registry());
    // The second round checks that a failed read leaves nothing behind in the source that a later
    // request would be given as a finished prefab.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // A prefab that only names the broken one is refused too: a clone of
        // it could hand the broken one out.
        for (const char* name : {"Broken", "Uses"}) {
            try {
                source.Prefab(name);
                ADD_FAILURE() << name << " was handed out";
            } catch (const engine::AssetError& e) {
                // The expected location is the same for both names. Asking for "Uses" must report
                // the file that holds the bad value, not the file that refers to it.
                EXPECT_NE(std::string(e.what()).find("prefabs/Broken.json: /components/0/speed"), std::string::npos)
                    << e.what();
            }
        }
    }
    // A prefab without a file is also refused by an exception, so a caller does not get a null
    // pointer back.
    EXPECT_THROW(source.Prefab("Missing"), engine::AssetError);
}

}  // namespace
