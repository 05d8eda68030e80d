// Particle bursts: where the pieces fly, when they are gone, and that an
// effect never touches the game's random numbers.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "engine/scene/runtime.h"

namespace {

// The fixture loads one entity with a burst of 20 pieces that lasts one second, and the tests ask
// the burst where each piece is at a given clock time instead of drawing anything. The render list
// is registered with the runtime before the scene loads, so the burst is already listed when a
// test begins. Tests change the burst's fields or its entity's active state and then query again.
class OneScene : public engine::SceneSource {
public:
    std::function<void(engine::Scene&)> build;
    void Build(engine::Scene& scene, const std::string&) override { build(scene); }
    bool Exists(const std::string&) const override { return true; }
};

class ParticleBurstTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.Provide(&list);
        runtime.AddSystem(&list);
        runtime.SetSceneSource(&source);
        source.build = [this](engine::Scene& s) {
            engine::Entity& e = s.CreateEntity("Puff");
            e.SetPosition({1, 2, 3});
            burst = &e.Add<engine::ParticleBurst>();
            burst->count = 20;
            burst->lifetime = 1.0f;
            // Without gravity a piece's distance from the start depends on its speed and age
            // alone, which gives the first test exact bounds.
            burst->gravity = 0.0f;
        };
        runtime.LoadScene("Test");
    }
    void TearDown() override { runtime.Shutdown(); }

    // The last test seeds its second runtime with the same 7; the two must match for their random
    // sequences to agree.
    engine::Runtime runtime{7};
    // Declared after runtime because its constructor takes a reference to it, and members are
    // built in order of declaration.
    engine::RenderList list{runtime};
    OneScene source;
    engine::ParticleBurst* burst = nullptr;
};

TEST_F(ParticleBurstTest, PiecesFlyOutAndUpShrinkAndAreGoneAfterTheLifetime) {
    ASSERT_EQ(list.Bursts().size(), 1u);
    double start = runtime.Clock().Time();
    glm::vec3 at;
    float spin, size;
    for (int i = 0; i < burst->PieceCount(); ++i) {
        // PieceAt takes a clock time, not an age, and fills the last three arguments; its result
        // tells whether the piece exists then.
        ASSERT_TRUE(burst->PieceAt(i, start, at, spin, size));
        EXPECT_NEAR(glm::distance(at, glm::vec3(1, 2, 3)), 0.0f, 1e-5f) << "all start at the entity";
        EXPECT_FLOAT_EQ(size, burst->size);
    }
    float lastSize = burst->size;
    for (double t : {0.25, 0.5, 0.9}) {
        for (int i = 0; i < burst->PieceCount(); ++i) {
            ASSERT_TRUE(burst->PieceAt(i, start + t, at, spin, size));
            float d = glm::distance(at, glm::vec3(1, 2, 3));
            // Each leaves at 0.7 to 1.3 times `speed`; without gravity it keeps going.
            EXPECT_GE(d, 0.7f * burst->speed * t - 1e-4f);
            // At t = 0.5 a piece must be between 0.35 and 0.65 times speed away.
            EXPECT_LE(d, 1.3f * burst->speed * t + 1e-4f);
            EXPECT_GT(at.y, 2.0f) << "thrown upwards";
            EXPECT_LT(size, lastSize + 1e-6f);
        }
        // Passes lastSize as the size output, so piece 0's size now becomes the upper limit for
        // all pieces at the next, later time.
        burst->PieceAt(0, start + t, at, spin, lastSize);
    }
    // The end is exclusive: at an age of exactly one lifetime the burst is already over.
    EXPECT_FALSE(burst->Alive(start + 1.0));
    EXPECT_FALSE(burst->PieceAt(0, start + 1.0, at, spin, size));
    EXPECT_FALSE(burst->PieceAt(-1, start + 0.5, at, spin, size));
    // With a count of 20 the valid indices are 0 to 19.
    EXPECT_FALSE(burst->PieceAt(20, start + 0.5, at, spin, size));
}

TEST_F(ParticleBurstTest, GravityPullsPiecesDownAndPlayRestartsFromTheNewPlace) {
    // Set after the burst has started and still expected to bend its path.
    burst->gravity = 20.0f;
    double start = runtime.Clock().Time();
    glm::vec3 at;
    float spin, size;
    ASSERT_TRUE(burst->PieceAt(3, start + 0.9, at, spin, size));
    EXPECT_LT(at.y, 2.0f) << "falls back below where it started";

    runtime.Frame(2.0f);
    EXPECT_FALSE(burst->Alive(runtime.Clock().Time()));
    burst->GetEntity().SetPosition({-5, 0, 0});
    // The entity moved while the burst was over; Play must take the new position as the origin,
    // and at age zero each piece is still there.
    burst->Play();
    ASSERT_TRUE(burst->PieceAt(3, runtime.Clock().Time(), at, spin, size));
    EXPECT_NEAR(at.x, -5.0f, 1e-5f);
}

TEST_F(ParticleBurstTest, CountIsKeptInRangeAndHiddenBurstsLeaveTheList) {
    burst->count = 100000;
    EXPECT_EQ(burst->PieceCount(), engine::ParticleBurst::kMaxCount);
    burst->count = -3;
    EXPECT_EQ(burst->PieceCount(), 0);
    burst->GetEntity().SetActive(false);
    EXPECT_TRUE(list.Bursts().empty());
    burst->GetEntity().SetActive(true);  // and plays again
    EXPECT_EQ(list.Bursts().size(), 1u);
    // The count is still -3 here, so Alive must go by time and not by the number of pieces.
    EXPECT_TRUE(burst->Alive(runtime.Clock().Time()));
}

TEST_F(ParticleBurstTest, ExpectedBurstsShowWithoutGrowingTheList) {
    // Three hidden effects, expected at the start two and one at a time.
    std::vector<engine::Entity*> effects;
    for (int i = 0; i < 3; ++i) {
        engine::Entity& e = runtime.GetScene().CreateEntity("Boom");
        // Hidden before the burst is added, so none of the three enters the list yet.
        e.SetActive(false);
        e.Add<engine::ParticleBurst>();
        effects.push_back(&e);
    }
    list.ExpectBursts(2);
    // The two calls must add up to room for three more, not leave only the larger or the later
    // number.
    list.ExpectBursts(1);
    // Taken after the announcements, because a vector that outgrows its capacity moves its
    // elements and changes this address.
    const engine::ParticleBurst* const* storage = list.Bursts().data();
    for (engine::Entity* e : effects) e->SetActive(true);
    // Puff's burst from the fixture plus the three just shown.
    EXPECT_EQ(list.Bursts().size(), 4u);
    EXPECT_EQ(list.Bursts().data(), storage) << "showing an expected burst grew the list";
}

TEST_F(ParticleBurstTest, AnEffectDrawsNoGameRandomNumbers) {
    engine::Runtime quiet{7};
    for (int k = 0; k < 5; ++k) burst->Play();
    // A single draw made by Play would shift this runtime's sequence against the quiet one, and
    // the wide range makes a chance match unlikely.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(runtime.Rng().Range(0, 1000000), quiet.Rng().Range(0, 1000000));
}

}  // namespace
