#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/platform/game_math.h"
#include "temp_assets.h"
#include "test_components.h"

using namespace assets_test;
using engine::Entity;

namespace {

class PrefabTest : public SceneFileTest {};

Entity* Child(Entity& e, const std::string& name) { return e.FindChild(name); }

TEST_F(PrefabTest, InstanceOverridesRootAndNamedDescendants) {
    runtime.LoadScene("Instances");
    Entity& target = Named("Target");
    Entity& left = Named("LeftTurret");

    // The instance's own name, tag and transform replace the prefab root's.
    EXPECT_EQ(left.Tag(), "Boss");
    EXPECT_NEAR(left.Position().x, -3.0f, 1e-5f);
    const glm::vec3 fwd = left.Forward();
    EXPECT_NEAR(fwd.x, 1.0f, 1e-5f);
    EXPECT_NEAR(fwd.z, 0.0f, 1e-5f);

    // Root component: overridden fields change, the others keep the prefab's values.
    auto* mover = left.Get<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->speed, 7.0f);
    EXPECT_EQ(mover->label, "turret");
    EXPECT_EQ(mover->target.Get(), &target);
    EXPECT_EQ(left.Get<Health>()->hp, 5);
    // A component the prefab lacks is added; an instance may add children.
    EXPECT_NE(left.Get<Probe>(), nullptr);
    EXPECT_NE(Child(left, "Flag"), nullptr);

    Entity* barrel = Child(left, "Barrel");
    Entity* muzzle = Child(left, "Muzzle");
    ASSERT_TRUE(barrel && muzzle);
    EXPECT_EQ(muzzle->Parent(), barrel);
    EXPECT_FLOAT_EQ(barrel->LocalPosition().y, 2.0f);
    EXPECT_FALSE(muzzle->ActiveSelf());
    auto* link = muzzle->Get<Link>();
    EXPECT_EQ(link->other.Get(), &target);
    // Untouched reference inside the prefab: to this instance's own root.
    EXPECT_EQ(link->health.Get(), left.Get<Health>());

    // The second instance is the prefab as authored: the overrides did not
    // leak into the cached prefab.
    Entity& plain = Named("Turret");
    EXPECT_EQ(plain.Tag(), "Enemy");
    EXPECT_FLOAT_EQ(plain.Get<Mover>()->speed, 2.0f);
    EXPECT_EQ(plain.Get<Probe>(), nullptr);
    Entity* plainMuzzle = Child(plain, "Muzzle");
    ASSERT_NE(plainMuzzle, nullptr);
    EXPECT_EQ(plain.Get<Mover>()->target.Get(), plainMuzzle);
    EXPECT_TRUE(plainMuzzle->ActiveSelf());
    EXPECT_FALSE(plainMuzzle->Get<Link>()->other);
    EXPECT_EQ(plainMuzzle->Get<Link>()->health.Get(), plain.Get<Health>());
    EXPECT_FLOAT_EQ(Child(plain, "Barrel")->LocalPosition().y, 1.0f);
}

TEST_F(PrefabTest, TemplateClonedTwiceKeepsReferencesInsideEachClone) {
    runtime.LoadScene("Lists");
    auto* link = Named("Spawner").Get<Link>();
    ASSERT_TRUE(link->spawn);
    const engine::Template& turret = *link->spawn.Get();

    engine::Scene& scene = runtime.GetScene();
    Entity& a = scene.Clone(turret, {1, 0, 0});
    Entity& b = scene.Clone(turret, {5, 0, 0}, engine::EulerToQuat({0, 180, 0}));
    ASSERT_NE(&a, &b);
    EXPECT_EQ(a.UniqueName(), "Turret");
    EXPECT_EQ(b.UniqueName(), "Turret#2");
    EXPECT_NEAR(b.Position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(b.Forward().z, -1.0f, 1e-5f);

    for (Entity* clone : {&a, &b}) {
        Entity* muzzle = clone->FindChild("Muzzle");
        ASSERT_NE(muzzle, nullptr);
        EXPECT_EQ(clone->Get<Mover>()->target.Get(), muzzle);
        EXPECT_EQ(muzzle->Get<Link>()->health.Get(), clone->Get<Health>());
    }
    // Removing one clone empties only its own references.
    Entity* bMuzzle = b.FindChild("Muzzle");
    scene.Remove(a);
    EXPECT_EQ(b.Get<Mover>()->target.Get(), bMuzzle);
}

TEST_F(PrefabTest, ClonesAreCreatedAtOnceWithTheirOwnRotation) {
    std::shared_ptr<const engine::Template> minion = source.Prefab("Minion");
    runtime.LoadScene("Forward");
    Entity& m = runtime.GetScene().Clone(*minion, {0, 0, 0});
    EXPECT_EQ(m.Get<Probe>()->created, 1);
    EXPECT_TRUE(m.Get<Probe>()->linkSetAtCreate);
    EXPECT_NEAR(m.Forward().x, 1.0f, 1e-5f);  // authored rotation [0, 90, 0]
    // A prefab may name itself: each clone spawns the same template.
    EXPECT_EQ(m.Get<Link>()->spawn.Get(), minion.get());
    EXPECT_EQ(m.Get<Link>()->other.Get(), m.FindChild("Eye"));
    Entity& grandchild = runtime.GetScene().Clone(*m.Get<Link>()->spawn.Get(), {2, 0, 0});
    EXPECT_EQ(grandchild.Get<Link>()->other.Get(), grandchild.FindChild("Eye"));
}

TEST_F(PrefabTest, PrefabsAreReadOnceAndSurviveSceneLoads) {
    runtime.LoadScene("Lists");
    const engine::Template* first = Named("Spawner").Get<Link>()->spawn.Get();
    runtime.LoadScene("Instances");
    runtime.LoadScene("Lists");
    EXPECT_EQ(Named("Spawner").Get<Link>()->spawn.Get(), first);
    EXPECT_EQ(source.Prefab("Turret").get(), first);
}

TEST_F(PrefabTest, NestedPrefabClonedTwiceKeepsEveryReferenceInItsClone) {
    auto tower = source.Prefab("Tower");
    runtime.LoadScene("Forward");
    engine::Scene& scene = runtime.GetScene();
    Entity& a = scene.Clone(*tower, {0, 0, 0});
    Entity& b = scene.Clone(*tower, {10, 0, 0});
    for (Entity* t : {&a, &b}) {
        Entity* top = t->FindChild("Top");
        Entity* base = t->FindChild("Base");
        Entity* muzzle = t->FindChild("Muzzle");
        ASSERT_TRUE(top && base && muzzle);
        EXPECT_EQ(muzzle->Parent()->Parent(), top);
        EXPECT_EQ(t->Get<Link>()->other.Get(), muzzle);
        // The instance's override inside the tower names the tower's base...
        EXPECT_EQ(top->Get<Mover>()->target.Get(), base);
        // ...while the turret's own reference stays inside the turret.
        EXPECT_EQ(muzzle->Get<Link>()->health.Get(), top->Get<Health>());
        EXPECT_NEAR(top->Position().y, 3.0f, 1e-5f);
    }
    EXPECT_NEAR(b.FindChild("Top")->Position().x, 10.0f, 1e-5f);

    // A prefab in a subfolder is named by its path; its root by the last part.
    const engine::Template* spark = a.Get<Link>()->spawn.Get();
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->Name(), "effects/Spark");
    Entity& s = scene.Clone(*spark, {0, 0, 0});
    EXPECT_EQ(s.Name(), "Spark");
    EXPECT_FLOAT_EQ(s.LocalScale().x, 0.25f);
    EXPECT_EQ(s.Get<Mover>()->clip.path, "beep.wav");
}

TEST_F(PrefabTest, SceneOverridesReachIntoANestedPrefabAndKeepWhatThePrefabsSet) {
    runtime.LoadScene("NestedOverrides");
    Entity& keep = Named("Keep");
    Entity& flagpole = Named("Flagpole");
    Entity* top = keep.FindChild("Top");
    Entity* base = keep.FindChild("Base");
    Entity* muzzle = keep.FindChild("Muzzle");
    ASSERT_TRUE(top && base && muzzle);
    auto* mover = top->Get<Mover>();
    EXPECT_FLOAT_EQ(mover->speed, 9.0f);        // the scene's
    EXPECT_EQ(mover->target.Get(), base);       // the tower's
    EXPECT_EQ(mover->label, "turret");          // the turret's
    // A component the nested entity lacks is added, its list naming the scene's entities.
    auto* bag = top->Get<Bag>();
    ASSERT_NE(bag, nullptr);
    ASSERT_EQ(bag->entities.size(), 2u);
    EXPECT_EQ(bag->entities[0].Get(), &flagpole);
    EXPECT_EQ(bag->entities[1].Get(), base);
    auto* link = muzzle->Get<Link>();
    EXPECT_EQ(link->other.Get(), &flagpole);
    EXPECT_EQ(link->health.Get(), top->Get<Health>());  // still the turret's own
    EXPECT_EQ(keep.Get<Link>()->other.Get(), muzzle);
}

TEST_F(PrefabTest, VariantIsAnInstanceOfAnotherPrefab) {
    auto big = source.Prefab("BigTurret");
    runtime.LoadScene("Forward");
    Entity& e = runtime.GetScene().Clone(*big, {0, 0, 0});
    EXPECT_EQ(e.Name(), "BigTurret");
    EXPECT_FLOAT_EQ(e.LocalScale().y, 2.0f);
    EXPECT_EQ(e.Get<Health>()->hp, 50);
    EXPECT_FLOAT_EQ(e.Get<Mover>()->speed, 2.0f);
    EXPECT_EQ(e.Get<Mover>()->target.Get(), e.FindChild("Muzzle"));
    EXPECT_EQ(e.FindChild("Muzzle")->Get<Link>()->health.Get(), e.Get<Health>());
}

TEST(PrefabLifetime, TemplateOutlivesTheSourceThatReadIt) {
    engine::Runtime runtime;
    RegisterTestComponents(runtime.Registry());
    std::shared_ptr<const engine::Template> turret;
    {
        engine::JsonSceneSource source(SHARDHOP_TEST_DATA, runtime.Registry());
        turret = source.Prefab("Turret");
    }
    Entity& e = runtime.GetScene().Clone(*turret, {0, 0, 0});
    EXPECT_EQ(e.Get<Mover>()->target.Get(), e.FindChild("Muzzle"));
}

TEST(PrefabRename, AnOverrideRenamesEntitiesOfOneInstance) {
    TempAssets assets;
    // A row of two slots; the second points at the first.
    assets.Write("prefabs/Row.json", R"({"children": [
        {"name": "Slot-1"},
        {"name": "Slot-2", "components": [{"type": "Link", "other": "Slot-1"}]}
    ]})");
    // Targets are found by the prefab's names: "Slot-2" still names the
    // second slot although the first is renamed to it.
    assets.Write("scenes/Rows.json", R"({"entities": [
        {"prefab": "Row", "name": "First"},
        {"prefab": "Row", "name": "Second", "overrides": {
            "Slot-1": {"name": "Slot-2"},
            "Slot-2": {"name": "Slot-4", "position": [4, 0, 0]}
        }},
        {"name": "Pointer", "components": [{"type": "Link", "other": "Slot-4"}]}
    ]})");
    engine::Runtime runtime;
    RegisterTestComponents(runtime.Registry());
    engine::JsonSceneSource source(assets.Root(), runtime.Registry());
    runtime.SetSceneSource(&source);
    runtime.LoadScene("Rows");
    engine::Scene& scene = runtime.GetScene();
    Entity* second = scene.FindByUniqueName("Second");
    ASSERT_NE(second, nullptr);
    Entity* renamedFirst = second->FindChild("Slot-2");
    Entity* renamedSecond = second->FindChild("Slot-4");
    ASSERT_TRUE(renamedFirst && renamedSecond);
    EXPECT_FLOAT_EQ(renamedSecond->LocalPosition().x, 4.0f);
    // References inside the prefab follow the entity, not its name.
    EXPECT_EQ(renamedSecond->Get<Link>()->other.Get(), renamedFirst);
    EXPECT_EQ(scene.FindByUniqueName("Pointer")->Get<Link>()->other.Get(), renamedSecond);
    // The other instance keeps the prefab's names.
    Entity* first = scene.FindByUniqueName("First");
    ASSERT_NE(first->FindChild("Slot-1"), nullptr);
    EXPECT_EQ(first->FindChild("Slot-2")->Get<Link>()->other.Get(), first->FindChild("Slot-1"));
}

TEST(PrefabSwap, AnOverrideSwapsANestedPrefabAndTheEntityKeepsItsPlace) {
    TempAssets assets;
    // A hazard whose look is one child, a prefab of its own; the root points at it.
    assets.Write("prefabs/Wood.json", R"({"components": [{"type": "Health", "hp": 1}],
        "children": [{"name": "Plank"}, {"name": "Nail", "children": [{"name": "Head"}]}]})");
    assets.Write("prefabs/Ice.json", R"({"tag": "Cold", "position": [9, 9, 9],
        "components": [{"type": "Mover", "speed": 4}],
        "children": [{"name": "Shard", "components": [{"type": "Link", "other": "Ice"}]}]})");
    assets.Write("prefabs/Trap.json", R"({"components": [{"type": "Link", "other": "Look"}], "children": [
        {"prefab": "Wood", "name": "Look", "tag": "Spikes", "position": [0, 2, 0]},
        {"name": "After", "components": [{"type": "Link", "other": "Before"}]},
        {"name": "Before"}
    ]})");
    // A world's variant swaps the look; a scene places the variant and moves the look.
    assets.Write("prefabs/IceTrap.json", R"({"prefab": "Trap", "overrides": {"Look": {"prefab": "Ice"}}})");
    assets.Write("scenes/Swaps.json", R"({"entities": [
        {"prefab": "IceTrap", "overrides": {"Look": {"scale": 2}, "Shard": {"active": false}}},
        {"prefab": "Trap"},
        {"name": "Pointer", "components": [{"type": "Link", "other": "IceTrap/Look/Shard"}]}
    ]})");
    engine::Runtime runtime;
    RegisterTestComponents(runtime.Registry());
    engine::JsonSceneSource source(assets.Root(), runtime.Registry());
    runtime.SetSceneSource(&source);
    runtime.LoadScene("Swaps");
    engine::Scene& scene = runtime.GetScene();

    Entity& icy = *scene.FindByUniqueName("IceTrap");
    Entity* look = icy.FindChild("Look");
    ASSERT_NE(look, nullptr);
    // The slot stays: name, tag, transform and the reference to it.
    EXPECT_EQ(look->Parent(), &icy);
    EXPECT_EQ(look->Tag(), "Spikes");
    EXPECT_FLOAT_EQ(look->LocalPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(look->LocalScale().x, 2.0f);
    EXPECT_EQ(icy.Get<Link>()->other.Get(), look);
    // What it is made of is the other prefab's: its components and children,
    // the references inside it pointing at this copy.
    EXPECT_EQ(look->Get<Health>(), nullptr);
    ASSERT_NE(look->Get<Mover>(), nullptr);
    EXPECT_FLOAT_EQ(look->Get<Mover>()->speed, 4.0f);
    EXPECT_EQ(icy.FindChild("Plank"), nullptr);
    EXPECT_EQ(icy.FindChild("Head"), nullptr);
    Entity* shard = icy.FindChild("Shard");
    ASSERT_NE(shard, nullptr);
    EXPECT_EQ(shard->Parent(), look);
    EXPECT_FALSE(shard->ActiveSelf());
    EXPECT_EQ(shard->Get<Link>()->other.Get(), look);
    EXPECT_EQ(scene.FindByUniqueName("Pointer")->Get<Link>()->other.Get(), shard);
    // The entities after the swapped one keep their references.
    EXPECT_EQ(icy.FindChild("After")->Get<Link>()->other.Get(), icy.FindChild("Before"));

    // The plain prefab keeps its own look.
    Entity& plain = *scene.FindByUniqueName("Trap");
    EXPECT_NE(plain.FindChild("Look")->Get<Health>(), nullptr);
    EXPECT_NE(plain.FindChild("Head"), nullptr);
    EXPECT_EQ(plain.FindChild("Shard"), nullptr);
    EXPECT_EQ(plain.FindChild("After")->Get<Link>()->other.Get(), plain.FindChild("Before"));
}

}  // namespace
