#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "engine/scene/object_pool.h"
#include "fixtures.h"

using namespace engine;

TEST(ObjectPool, SizesFallIntoClassesOfSixteenBytes) {
    struct Case {
        size_t size, align;
        int pooled;  // the class when pooling is on
    };
    const Case cases[] = {
        {1, 1, 0},       {16, 8, 0},  {17, 8, 1},     {24, 8, 1},      {1024, 16, 63},
        {1025, 8, -1},   {0, 1, -1},  {64, 32, -1},   {48, 16, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes aligned to " + std::to_string(c.align));
        const int want = ObjectPool::kPooled ? c.pooled : -1;
        EXPECT_EQ(ObjectPool::ClassOf(c.size, c.align), want);
        if (want >= 0) {
            EXPECT_GE(ObjectPool::SizeOf(want), c.size);
            EXPECT_LT(ObjectPool::SizeOf(want), c.size + ObjectPool::kStep);
        }
    }
}

TEST(ObjectPool, RoomIsDistinctAlignedReusedAndFreedInOneGo) {
    ObjectPool pool;
    constexpr int kClass = 2;  // 48 bytes
    std::set<uintptr_t> seen;
    std::vector<void*> taken;
    // More than one block's worth, so that a second block is used.
    for (int i = 0; i < 200; ++i) {
        void* p = pool.Take(kClass);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % ObjectPool::kStep, 0u);
        std::memset(p, 0xab, ObjectPool::SizeOf(kClass));  // the whole room is usable
        for (uintptr_t q : seen) {
            const uintptr_t a = reinterpret_cast<uintptr_t>(p);
            EXPECT_TRUE(a + ObjectPool::SizeOf(kClass) <= q || q + ObjectPool::SizeOf(kClass) <= a) << "overlap";
        }
        seen.insert(reinterpret_cast<uintptr_t>(p));
        taken.push_back(p);
    }
    EXPECT_EQ(pool.Live(), 200u);

    // Given-back room is what the next object of the size takes.
    pool.Give(kClass, taken[17]);
    EXPECT_EQ(pool.Take(kClass), taken[17]);
    // Another size never gets it.
    pool.Give(kClass, taken[18]);
    void* other = pool.Take(5);
    EXPECT_NE(other, taken[18]);
    pool.Give(5, other);
    const size_t held = pool.Reserved();

    // Reset waits until every object is gone, then starts over in the same blocks.
    pool.Reset();
    EXPECT_EQ(pool.Take(kClass), taken[18]);
    for (void* p : taken) pool.Give(kClass, p);
    EXPECT_EQ(pool.Live(), 0u);
    pool.Reset();
    for (int i = 0; i < 200; ++i) EXPECT_EQ(pool.Take(kClass), taken[i]) << i;
    EXPECT_EQ(pool.Reserved(), held);
    for (void* p : taken) pool.Give(kClass, p);
}

namespace {
// A component whose Component part is not at the start of the object.
class Listener {
public:
    virtual ~Listener() = default;
    virtual void Heard() {}
    int heard = 0;
};
class Both : public Listener, public Component {
public:
    std::string text;
};
}  // namespace

TEST(ObjectPool, ComponentsAndEntitiesOfAScene) {
    fixtures::CodeScenes scenes;
    scenes.scenes["Field"] = [](Scene& s) {
        for (int i = 0; i < 300; ++i) {
            Entity& e = s.CreateEntity("E", nullptr);
            e.Add<Both>().text = "component number " + std::to_string(i);
            e.Add<fixtures::Recorder>().label = "r" + std::to_string(i);
        }
    };
    scenes.scenes["Empty"] = [](Scene&) {};
    Runtime rt;
    rt.SetSceneSource(&scenes);
    rt.LoadScene("Field");
    Scene& s = rt.GetScene();

    // Removing one and adding another of the same kind reuses its room whole.
    Entity* first = s.FindByUniqueName("E");
    Entity* second = s.FindByUniqueName("E#2");
    ASSERT_TRUE(first && second);
    Both* gone = first->Get<Both>();
    s.Remove(*first);
    rt.Frame(0.02f);
    Entity& again = s.CreateEntity("Again");
    Both& fresh = again.Add<Both>();
    fresh.text = std::string(100, 'x');
    if (ObjectPool::kPooled) {
        EXPECT_EQ(static_cast<void*>(&fresh), static_cast<void*>(gone));
    }
    EXPECT_EQ(second->Get<Both>()->text, "component number 1");
    EXPECT_EQ(second->Get<fixtures::Recorder>()->label, "r1");

    // A scene load discards everything, and the next scene reuses the memory.
    EXPECT_EQ(s.EntityCount(), 300u);
    rt.LoadScene("Empty");
    EXPECT_EQ(s.EntityCount(), 0u);
    rt.LoadScene("Field");
    EXPECT_EQ(s.EntityCount(), 300u);
    EXPECT_EQ(s.FindByUniqueName("E#300")->Get<Both>()->text, "component number 299");
}
