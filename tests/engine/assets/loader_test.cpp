/*
 * Loads small scene files through the fixture's runtime and scene source, then compares the
 * resulting entities and component fields with the values those files are expected to produce.
 * Most tests go through LoadScene and look entities up by name; one drives the build steps by hand
 * to show when creation happens. Reference fields are checked by address, so a reference must
 * resolve to the very entity or component in the loaded scene, not to an equal copy.
 */
#include <cstdio>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "test_components.h"

using namespace assets_test;
using engine::Entity;

namespace {

class LoaderTest : public SceneFileTest {};

// Compares per component with a tolerance of 1e-5, since transforms may pick up rounding. A
// failure is reported at these lines, not at the caller's, and does not stop the test.
void ExpectVec(const glm::vec3& got, const glm::vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST_F(LoaderTest, ReferencesMayPointForwardAndAreSetBeforeCreation) {
    runtime.LoadScene("Forward");
    EXPECT_EQ(runtime.GetScene().Name(), "Forward");
    Entity& hero = Named("Hero");
    Entity& arena = Named("Arena");
    Entity& goal = Named("Goal");
    Entity& boss = Named("Boss");

    auto* link = hero.Get<Link>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->other.Get(), &goal);
    EXPECT_EQ(link->health.Get(), boss.Get<Health>());
    EXPECT_EQ(boss.Get<Health>()->hp, 9);
    // "Door" alone names two entities; the path picks the one in the arena.
    ASSERT_EQ(arena.Children().size(), 1u);
    EXPECT_EQ(goal.Get<Link>()->other.Get(), arena.Children()[0]);
    EXPECT_NE(goal.Get<Link>()->other.Get(), &Named("Door#2"));

    EXPECT_EQ(hero.Tag(), "Player");
    EXPECT_EQ(goal.Tag(), "Untagged");
    EXPECT_FALSE(arena.Children()[0]->ActiveSelf());
    EXPECT_TRUE(Named("Door#2").ActiveSelf());
    ExpectVec(goal.Position(), {0, 0, 10});

    // Creation ran once, after the loader had set every field.
    auto* probe = hero.Get<Probe>();
    EXPECT_EQ(probe->created, 1);
    EXPECT_TRUE(probe->linkSetAtCreate);
}

TEST_F(LoaderTest, BuildLeavesCreationToWhoeverBuilds) {
    engine::Scene& scene = runtime.GetScene();
    // The order matters: Build fills the scene between BeginBuild and FinishBuild, and the probe's
    // count goes from 0 to 1 only in FinishBuild.
    scene.BeginBuild("Forward");
    source.Build(scene, "Forward");
    Probe* probe = Named("Hero").Get<Probe>();
    EXPECT_EQ(probe->created, 0);
    scene.FinishBuild();
    EXPECT_EQ(probe->created, 1);
}

TEST_F(LoaderTest, AuthoredActiveFlagsAreNotTracedAsChanges) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // Attached before the load, so that anything the load traces about the arena's door would land
    // in the file.
    runtime.GetTrace().Attach(f);
    runtime.LoadScene("Forward");
    Named("Door#2").SetActive(false);
    // Buffered records must reach the file before it is rewound and read.
    runtime.GetTrace().Flush();
    std::rewind(f);
    std::string text;
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) text += buf;
    // Detach before fclose, or the trace would keep a pointer to a closed file.
    runtime.GetTrace().Attach(nullptr);
    std::fclose(f);
    // The door in the arena starts inactive: that is no change. The later
    // SetActive is one.
    EXPECT_EQ(text.find("\"entity\":\"Door\""), std::string::npos) << text;
    // The closing quote in the search for "Door" keeps it from matching "Door#2", so this record
    // cannot make the check above fail.
    EXPECT_NE(text.find("\"entity\":\"Door#2\""), std::string::npos) << text;
}

TEST_F(LoaderTest, PlainFieldKindsAndShortForms) {
    runtime.LoadScene("Kinds");
    Entity& walker = Named("Walker");
    auto* m = walker.Get<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->laps, -3);
    EXPECT_TRUE(m->loop);
    EXPECT_EQ(m->label, "walker");
    ExpectVec(m->offset, {1, 2, 3});
    EXPECT_EQ(m->drift, glm::vec2(4, -5));
    EXPECT_EQ(m->gait, Gait::Crawl);
    EXPECT_FLOAT_EQ(m->tint.x, 1.0f);
    // 128 / 255 is about 0.50196, so a channel of exactly 0.5 would fail here.
    EXPECT_FLOAT_EQ(m->tint.y, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(m->tint.z, 0.0f);
    EXPECT_FLOAT_EQ(m->tint.w, 128.0f / 255.0f);
    EXPECT_EQ(m->target.Get(), &walker);
    EXPECT_EQ(m->clip.path, "ui/click.wav");
    ExpectVec(walker.LocalScale(), {2, 2, 2});

    // "Mover" alone is a Mover with its defaults; two on one entity are two.
    Entity& plain = Named("Plain");
    // Guards the two indexes below. The static_casts are unchecked and rely on both components
    // being Movers.
    ASSERT_EQ(plain.Components().size(), 2u);
    auto* first = static_cast<Mover*>(plain.Components()[0].get());
    auto* second = static_cast<Mover*>(plain.Components()[1].get());
    EXPECT_FLOAT_EQ(first->speed, 1.0f);
    EXPECT_EQ(first->label, "none");
    EXPECT_EQ(first->gait, Gait::Walk);
    EXPECT_EQ(first->tint, glm::vec4(1.0f));
    EXPECT_EQ(second->tint, glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_FALSE(second->target);
    EXPECT_TRUE(second->clip.empty());
}

TEST_F(LoaderTest, ListsOfEveryKind) {
    runtime.LoadScene("Lists");
    auto* bag = Named("Holder").Get<Bag>();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->ints, (std::vector<int32_t>{1, -2, 3}));
    EXPECT_EQ(bag->floats, (std::vector<float>{0.5f, 2.0f}));
    EXPECT_EQ(bag->words, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(bag->points.size(), 2u);
    ExpectVec(bag->points[1], {4, 5, 6});
    ASSERT_EQ(bag->colours.size(), 3u);
    EXPECT_EQ(bag->colours[0], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(bag->colours[1], glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(bag->colours[2], glm::vec4(0, 0, 1, 0.5f));

    Entity& a = Named("A");
    Entity& c = Named("C");
    ASSERT_EQ(bag->entities.size(), 3u);
    EXPECT_EQ(bag->entities[0].Get(), &a);
    EXPECT_EQ(bag->entities[1].Get(), &c);
    // An empty reference keeps its slot: the list still has three entries.
    EXPECT_FALSE(bag->entities[2]);
    ASSERT_EQ(bag->healths.size(), 2u);
    EXPECT_EQ(bag->healths[0]->hp, 2);
    EXPECT_EQ(bag->healths[1].Get(), a.Get<Health>());

    ASSERT_EQ(bag->prefabs.size(), 2u);
    ASSERT_TRUE(bag->prefabs[0] && bag->prefabs[1]);
    EXPECT_EQ(bag->prefabs[0].Get()->Name(), "Turret");
    EXPECT_EQ(bag->prefabs[1].Get()->Name(), "Minion");
    ASSERT_EQ(bag->clips.size(), 2u);
    EXPECT_EQ(bag->clips[1].path, "ui/click.wav");
}

TEST_F(LoaderTest, UnknownSceneIsAnErrorAndLeavesNoEntities) {
    runtime.LoadScene("Forward");
    // Only the first pass starts with a populated scene, so it is the one that shows a failed load
    // drops the old entities.
    for (const char* name : {"Nope", "../scenes/Forward", "/etc/passwd", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(source.Exists(name));
        try {
            runtime.LoadScene(name);
            ADD_FAILURE() << "no error";
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("no scene named \"" + std::string(name) + "\""), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(runtime.GetScene().EntityCount(), 0u);
    }
    EXPECT_TRUE(source.Exists("Forward"));
    runtime.LoadScene("Forward");
    // Six counts children and inactive entities too: Hero, Arena, Goal, Boss and the two doors.
    EXPECT_EQ(runtime.GetScene().EntityCount(), 6u);
}

}  // namespace
