#include <gtest/gtest.h>

#include <utility>

#include "fixtures.h"

using namespace engine;
using fixtures::Events;
using fixtures::Recorder;

namespace {
Recorder& AddRecorder(Entity& e, Events& log, std::string label) {
    auto& r = e.Add<Recorder>();
    r.log = &log;
    r.label = std::move(label);
    return r;
}

// A template built in code: a root with one child.
class TwoPartTemplate : public Template {
public:
    explicit TwoPartTemplate(Events& log) : log_(log) {}
    const std::string& Name() const override { return name_; }
    glm::quat OwnRotation() const override { return glm::quat(1, 0, 0, 0); }
    Entity& Build(Scene& scene, const glm::vec3& pos, const glm::quat& rot) const override {
        Entity& root = scene.CreateEntity("Poof");
        root.SetPosition(pos);
        root.SetRotation(rot);
        AddRecorder(root, log_, "root");
        Entity& child = scene.CreateEntity("Spark", &root);
        AddRecorder(child, log_, "child");
        return root;
    }

private:
    Events& log_;
    std::string name_ = "Poof";
};
}  // namespace

TEST(Lifecycle, FrameRunsStagesInOrder) {
    Events log;
    fixtures::StageRecorder stages(log);
    Runtime rt;
    rt.AddSystem(&stages);
    Scene& s = rt.GetScene();
    s.BeginBuild("Test");
    auto& r = AddRecorder(s.CreateEntity("A"), log, "A");
    r.onCreate = [](Recorder& self) {
        self.StartRoutine([](Recorder& me) -> Routine {
            for (;;) {
                co_await Wait(0);
                me.Note("routine");
            }
        }(self));
    };
    s.FinishBuild();
    rt.Frame(0.02f);
    log.clear();
    rt.Frame(0.02f);
    const Events want = {"input", "A:fixed", "physics", "buttons", "A:update", "A:routine", "A:late", "end"};
    EXPECT_EQ(log, want);

    // A 0.05 s frame holds two fixed steps, each running the callbacks then the world.
    log.clear();
    rt.Frame(0.05f);
    const Events want2 = {"input",    "A:fixed",   "physics", "A:fixed", "physics", "buttons",
                       "A:update", "A:routine", "A:late",  "end"};
    EXPECT_EQ(log, want2);
}

TEST(Lifecycle, CreationWaitsForTheWholeSceneAndForActivation) {
    Events log;
    Runtime rt;
    Scene& s = rt.GetScene();
    s.BeginBuild("Test");
    Entity& a = s.CreateEntity("A");
    auto& ra = AddRecorder(a, log, "A");
    Entity& hidden = s.CreateEntity("Hidden");
    hidden.SetActive(false);
    AddRecorder(hidden, log, "Hidden");
    Entity& b = s.CreateEntity("B");
    AddRecorder(b, log, "B");
    // A's creation already sees B, which comes later in the file.
    bool sawB = false;
    ra.onCreate = [&](Recorder& self) { sawB = self.GetScene().FindByUniqueName("B") != nullptr; };
    EXPECT_TRUE(log.empty()) << "nothing is created while the scene is being built";
    s.FinishBuild();
    EXPECT_TRUE(sawB);
    EXPECT_EQ(log, (Events{"A:create", "A:enable", "B:create", "B:enable"}));

    log.clear();
    hidden.SetActive(true);
    EXPECT_EQ(log, (Events{"Hidden:create", "Hidden:enable"}));
    log.clear();
    hidden.SetActive(false);
    hidden.SetActive(true);
    EXPECT_EQ(log, (Events{"Hidden:disable", "Hidden:enable"})) << "creation runs only once";
}

TEST(Lifecycle, InactiveComponentsGetNoCallbacks) {
    Events log;
    Runtime rt;
    Scene& s = rt.GetScene();
    s.BeginBuild("Test");
    Entity& parent = s.CreateEntity("Parent");
    Entity& child = s.CreateEntity("Child", &parent);
    AddRecorder(child, log, "C");
    s.FinishBuild();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    log.clear();
    rt.Frame(0.02f);
    EXPECT_TRUE(log.empty());
    parent.SetActive(true);
    rt.Frame(0.02f);
    EXPECT_EQ(log, (Events{"C:enable", "C:fixed", "C:update", "C:late"}));
}

TEST(Lifecycle, FindByTagSeesOnlyEntitiesActiveInTheHierarchy) {
    Runtime rt;
    Scene& s = rt.GetScene();
    Entity& folder = s.CreateEntity("Folder");
    Entity& j1 = s.CreateEntity("Jewel", &folder);
    Entity& j2 = s.CreateEntity("Jewel");
    Entity& j3 = s.CreateEntity("Jewel");
    for (Entity* e : {&j1, &j2, &j3}) e->SetTag("Jewel");
    std::vector<Entity*> found;
    s.FindAllWithTag("Jewel", found);
    EXPECT_EQ(found.size(), 3u);
    EXPECT_EQ(s.FindWithTag("Jewel"), &j1) << "first in creation order";

    folder.SetActive(false);  // hides j1 through its parent
    j3.SetActive(false);
    s.FindAllWithTag("Jewel", found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &j2);
    EXPECT_EQ(s.FindWithTag("Jewel"), &j2);
    s.Remove(j2);
    EXPECT_EQ(s.FindWithTag("Jewel"), nullptr) << "a removed entity is not found, even before it is freed";
}

TEST(Lifecycle, HandlesReadEmptyOnceTheTargetIsRemoved) {
    fixtures::CodeScenes scenes;
    Runtime rt;
    scenes.scenes["One"] = [](Scene& s) { s.CreateEntity("Hero"); };
    rt.SetSceneSource(&scenes);
    rt.LoadScene("One");
    Scene& s = rt.GetScene();
    Entity* hero = s.FindByUniqueName("Hero");
    ASSERT_NE(hero, nullptr);
    Events log;
    auto& rec = AddRecorder(*hero, log, "H");
    EntityRef ref = hero->Ref();
    ComponentRef<Recorder> cref(&rec);
    EXPECT_EQ(ref.Get(), hero);
    EXPECT_EQ(cref.Get(), &rec);

    // Removal at once: empty immediately, even while the memory lives to the frame's end.
    s.Remove(*hero);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    rt.Frame(0.02f);
    // The slot is reused by a new entity; the old handle must not see it.
    Entity& other = s.CreateEntity("Other");
    EXPECT_EQ(other.Id().index, ref.Id().index);
    EXPECT_FALSE(ref);

    // Delayed removal: alive until the frame at or after the delay.
    EntityRef oref = other.Ref();
    s.Remove(other, 0.05f);
    rt.Frame(0.02f);
    rt.Frame(0.02f);
    EXPECT_TRUE(oref);
    rt.Frame(0.02f);
    EXPECT_FALSE(oref);

    // A scene load discards everything; old handles read empty.
    Entity& kept = s.CreateEntity("Kept");
    EntityRef kref = kept.Ref();
    rt.LoadScene("One");
    EXPECT_FALSE(kref);
    EXPECT_NE(s.FindByUniqueName("Hero"), nullptr);
}

TEST(Lifecycle, SceneLoadIsDeferredToTheEndOfTheFrame) {
    Events log;
    fixtures::CodeScenes scenes;
    Runtime rt;
    scenes.scenes["First"] = [&](Scene& s) {
        auto& r = AddRecorder(s.CreateEntity("Old"), log, "Old");
        r.onUpdate = [](Recorder& self) { self.GetScene().RequestLoad("Second"); };
    };
    scenes.scenes["Second"] = [&](Scene& s) { AddRecorder(s.CreateEntity("New"), log, "New"); };
    rt.SetSceneSource(&scenes);
    rt.LoadScene("First");
    log.clear();
    rt.Frame(0.01f);
    // The old scene finishes its frame (its late update still runs), then the new one is built.
    EXPECT_EQ(log, (Events{"Old:update", "Old:late", "Old:disable", "New:create", "New:enable"}));
    EXPECT_EQ(rt.GetScene().Name(), "Second");
    EXPECT_EQ(rt.GetScene().FindByUniqueName("Old"), nullptr);
}

// A load whose files are not in yet waits, the old scene playing on, and a
// later request replaces the waiting one. (Frames too short for a fixed step.)
TEST(Lifecycle, SceneLoadWaitsUntilItsSceneIsReady) {
    Events log;
    fixtures::CodeScenes scenes;
    Runtime rt;
    std::string wanted = "Second";
    scenes.scenes["First"] = [&](Scene& s) {
        auto& r = AddRecorder(s.CreateEntity("Old"), log, "Old");
        r.onUpdate = [&](Recorder& self) { self.GetScene().RequestLoad(wanted); };
    };
    scenes.scenes["Second"] = [&](Scene& s) { AddRecorder(s.CreateEntity("Two"), log, "Two"); };
    scenes.scenes["Third"] = [&](Scene& s) { AddRecorder(s.CreateEntity("Three"), log, "Three"); };
    rt.SetSceneSource(&scenes);
    rt.LoadScene("First");
    std::vector<std::string> asked;
    bool ready = false;
    rt.sceneReady = [&](const std::string& name) {
        asked.push_back(name);
        return ready;
    };
    log.clear();
    rt.Frame(0.005f);
    wanted = "Third";
    rt.Frame(0.005f);
    EXPECT_EQ(rt.GetScene().Name(), "First");
    ready = true;
    rt.Frame(0.005f);
    EXPECT_EQ(asked, (std::vector<std::string>{"Second", "Third", "Third"}));
    EXPECT_EQ(log, (Events{"Old:update", "Old:late", "Old:update", "Old:late", "Old:update", "Old:late",
                           "Old:disable", "Three:create", "Three:enable"}));
    EXPECT_EQ(rt.GetScene().Name(), "Third");
}

TEST(Lifecycle, ClonesAreCreatedAtOnceWithUniqueNames) {
    Events log;
    Runtime rt;
    TwoPartTemplate poof(log);
    Scene& s = rt.GetScene();
    Entity& a = s.Clone(poof, {1, 2, 3});
    EXPECT_EQ(log, (Events{"root:create", "root:enable", "child:create", "child:enable"}));
    Entity& b = s.Clone(poof, {0, 0, 0});
    EXPECT_EQ(a.UniqueName(), "Poof");
    EXPECT_EQ(b.UniqueName(), "Poof#2");
    EXPECT_EQ(b.Children()[0]->UniqueName(), "Spark#2");
    EXPECT_EQ(a.Children()[0]->Position(), glm::vec3(1, 2, 3));
    // Removing the root removes the child with it.
    EntityRef child = a.Children()[0]->Ref();
    s.Remove(a);
    EXPECT_FALSE(child);
}

// An entity an author already named "Crystal#2" keeps that name; the
// numbering of later crystals steps over it. A new scene numbers afresh.
TEST(Lifecycle, NumberedNamesStepOverAuthoredOnes) {
    Runtime rt;
    Scene& s = rt.GetScene();
    struct Case {
        const char* name;
        const char* unique;
    } cases[] = {
        {"Crystal#2", "Crystal#2"}, {"Crystal", "Crystal"},     {"Crystal", "Crystal#3"},
        {"Crystal", "Crystal#4"},   {"Crystal#2", "Crystal#2#2"}, {"Gem", "Gem"},
    };
    std::vector<Entity*> made;
    for (const Case& c : cases) made.push_back(&s.CreateEntity(c.name));
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(cases[i].unique);
        EXPECT_EQ(made[i]->UniqueName(), cases[i].unique);
        EXPECT_EQ(s.FindByUniqueName(cases[i].unique), made[i]);
    }
    fixtures::CodeScenes scenes;
    scenes.scenes["Next"] = [](Scene& next) {
        next.CreateEntity("Crystal");
        next.CreateEntity("Crystal");
    };
    rt.SetSceneSource(&scenes);
    rt.LoadScene("Next");
    EXPECT_NE(s.FindByUniqueName("Crystal#2"), nullptr);
    EXPECT_EQ(s.FindByUniqueName("Crystal#3"), nullptr);
}

// Lookups of names no live entity has: near misses of numbered names, and
// the name of an entity removed (its number is not given out again).
TEST(Lifecycle, NamesNoLiveEntityHasAreNotFound) {
    Runtime rt;
    Scene& s = rt.GetScene();
    s.CreateEntity("Crystal");
    Entity& second = s.CreateEntity("Crystal");
    s.CreateEntity("Crystal");
    s.CreateEntity("Gate#");
    for (const char* name : {"Crystal#02", "Crystal#", "Crystal#0", "Crystal#4", "Crystal#x", "Crystal#99999999999999999999",
                             "#2", "Crystal#2#2", "Gate", "Gate#1", "crystal"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(s.FindByUniqueName(name), nullptr);
    }
    EXPECT_NE(s.FindByUniqueName("Gate#"), nullptr);
    s.Remove(second);
    s.FinishFrame();
    EXPECT_EQ(s.FindByUniqueName("Crystal#2"), nullptr);
    EXPECT_EQ(s.CreateEntity("Crystal").UniqueName(), "Crystal#4");
    EXPECT_EQ(s.FindByUniqueName("Crystal#4")->UniqueName(), "Crystal#4");
    EXPECT_NE(s.FindByUniqueName("Crystal#3"), nullptr);
}

// Removal callbacks that remove other entities, during a removal and while
// a whole scene is discarded: everything goes, and what is gone is not found
// by name from inside the callbacks.
class RemovesOnDisable : public Component {
public:
    EntityRef other;
    std::string lookFor;
    std::vector<bool>* found = nullptr;  // outlives the component
    void OnDisable() override {
        if (found) found->push_back(GetScene().FindByUniqueName(lookFor) != nullptr);
        if (Entity* e = other.Get()) GetScene().Remove(*e);
    }
};

TEST(Lifecycle, RemovalsInsideRemovalsAllComplete) {
    Runtime rt;
    Scene& s = rt.GetScene();
    Entity& a = s.CreateEntity("A");
    Entity& b = s.CreateEntity("B");
    s.CreateEntity("BChild", &b);
    Entity& c = s.CreateEntity("C");
    std::vector<bool> foundByA, foundByC;
    auto& ra = a.Add<RemovesOnDisable>();
    ra.other = b.Ref();
    ra.lookFor = "C";
    ra.found = &foundByA;
    s.Remove(a);
    EXPECT_EQ(foundByA, (std::vector<bool>{true}));
    EXPECT_EQ(s.FindByUniqueName("A"), nullptr);
    EXPECT_EQ(s.FindByUniqueName("B"), nullptr);
    EXPECT_EQ(s.FindByUniqueName("BChild"), nullptr);
    EXPECT_EQ(s.EntityCount(), 1u);
    // Discarding the scene: C looks for itself, D removes E (made after it).
    auto& rc = c.Add<RemovesOnDisable>();
    rc.lookFor = "C";
    rc.found = &foundByC;
    Entity& d = s.CreateEntity("D");
    Entity& e = s.CreateEntity("E");
    s.CreateEntity("EChild", &e);
    d.Add<RemovesOnDisable>().other = e.Ref();
    EntityRef eChild = e.Children()[0]->Ref();
    s.Clear();
    EXPECT_EQ(foundByC, (std::vector<bool>{false}));
    EXPECT_FALSE(eChild);
    EXPECT_EQ(s.EntityCount(), 0u);
    for (const char* name : {"C", "D", "E", "EChild"}) EXPECT_EQ(s.FindByUniqueName(name), nullptr) << name;
}

// Notes its removal and how many entities a walk over the scene still meets;
// the first one also makes an entity and sets another root's child loose
// while the scene is being discarded.
struct NotesRemoval : Component {
    Events* log = nullptr;
    EntityRef loosen;
    bool makeOne = false;
    void OnDisable() override {
        int left = 0;
        GetScene().ForEachEntity([&left](Entity&) { ++left; });
        log->push_back(GetEntity().Name() + " " + std::to_string(left));
        if (Entity* e = loosen.Get()) e->SetParent(nullptr);
        if (std::exchange(makeOne, false)) {
            auto& late = GetScene().CreateEntity("Late").Add<NotesRemoval>();
            late.log = log;
        }
    }
};

TEST(Lifecycle, DiscardingASceneRemovesWhatItsCallbacksMakeOrSetLoose) {
    Runtime rt;
    Scene& s = rt.GetScene();
    Events log;
    auto notes = [&](Entity& e) -> NotesRemoval& {
        auto& n = e.Add<NotesRemoval>();
        n.log = &log;
        return n;
    };
    Entity& a = s.CreateEntity("A");
    notes(s.CreateEntity("B"));
    Entity& c = s.CreateEntity("C");
    Entity& cChild = s.CreateEntity("CChild", &c);
    notes(c);
    notes(cChild);
    auto& first = notes(a);
    first.makeOne = true;
    first.loosen = cChild.Ref();
    EntityRef loose = cChild.Ref();
    s.Clear();
    // Roots in creation order, then what became a root or was made meanwhile;
    // the walks meet only what is still to go.
    EXPECT_EQ(log, (Events{"A 3", "B 3", "C 2", "CChild 1", "Late 0"}));
    EXPECT_EQ(s.EntityCount(), 0u);
    EXPECT_FALSE(loose);
    EXPECT_EQ(s.FindByUniqueName("Late"), nullptr);
}

TEST(Lifecycle, ASystemDestroyedBeforeItsRuntimeLeavesTheFrame) {
    Events log;
    Runtime rt;
    {
        fixtures::StageRecorder gone(log);
        rt.AddSystem(&gone);
        rt.Frame(0.02f);
    }
    fixtures::StageRecorder kept(log);
    rt.AddSystem(&kept);
    rt.AddSystem(&kept);  // adding twice runs it once
    log.clear();
    rt.Frame(0.02f);
    EXPECT_EQ(log, (Events{"input", "physics", "buttons", "end"}));
    rt.Shutdown();  // must not touch the system that is gone
}
