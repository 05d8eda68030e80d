// The one pool rule every battle pool follows: take the entry at the index,
// move on by one, back to 0 after the last; an empty pool gives nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/core/effect_pool.h"

namespace {

TEST(EffectPool, UsesWrapToTheFirstEntry) {
    struct Case {
        size_t length;
        int32_t start;
        std::vector<int32_t> taken;  // entries of successive uses
    };
    const Case cases[] = {
        {3, 0, {0, 1, 2, 0, 1}},
        {1, 0, {0, 0, 0}},
        {2, 1, {1, 0, 1}},
        // An index left beyond a list the author shortened starts again at 0.
        {2, 5, {0, 1, 0}},
        {3, -4, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length) + ", index " + std::to_string(c.start));
        std::vector<int> pool(c.length);
        for (size_t i = 0; i < c.length; ++i) pool[i] = int(i);
        int32_t index = c.start;
        for (int32_t expected : c.taken) {
            const int* entry = game::TakeNext(pool, index);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(*entry, expected);
        }
    }
}

TEST(EffectPool, EmptyPoolGivesNothingAndKeepsItsIndex) {
    std::vector<engine::EntityRef> pool;
    int32_t index = 0;
    EXPECT_EQ(game::TakeNext(pool, index), nullptr);
    EXPECT_EQ(game::UseEffect(pool, index), nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(game::NextPoolIndex(4, 0), 0);
}

TEST(EffectPool, UseShowsTheEntryFromTheStartOfItsEffect) {
    engine::Runtime runtime;
    runtime.GetScene().BeginBuild("Pool");
    engine::Scene& s = runtime.GetScene();
    std::vector<engine::EntityRef> pool;
    for (int i = 0; i < 2; ++i) {
        engine::Entity& e = s.CreateEntity("Fx");
        e.SetActive(false);
        pool.push_back(&e);
    }
    s.FinishBuild();
    int32_t index = 0;
    engine::Entity* first = game::UseEffectAt(pool, index, glm::vec3(1, 4, 2));
    ASSERT_EQ(first, pool[0].Get());
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->Position(), glm::vec3(1, 4, 2));
    EXPECT_FALSE(pool[1]->ActiveSelf());
    // A pool entry is unset in the scene: the use moves on without it.
    pool[1] = engine::EntityRef();
    EXPECT_EQ(game::UseEffect(pool, index), nullptr);
    EXPECT_EQ(index, 0);
}

}  // namespace
