/*
 * Checks a scale tween that swings around its start scale and dies away instead of stopping at its
 * target. It is sampled directly, run by frames through Begin, and built from a template. The gap
 * between `to` and `from` sets how far an axis swings, so an axis without a gap stands still.
 */
#include "core/components/TweenPunchScale.h"

#include "engine/Transform.h"
#include "tests/core/components/ComponentFixture.h"

namespace {

class TweenPunchScaleTest : public ComponentTest {};

TEST_F(TweenPunchScaleTest, SampledScalesMoveOnlyTheAxesWithAGap) {
    auto* t = engine::GameObject::Create("Button")->AddComponent<TweenPunchScale>();
    t->from = {1, 1, 1};
    t->to = {1.2f, 1.2f, 1};
    struct Case {
        float factor, xy;
    };
    // The values fit 1 + 0.2 * 2^(-10f) * sin(2 * pi * f / 0.3): f = 0.05 gives 0.7071 * 0.8660 =
    // 0.6124, so 1.1225, and f = 0.25 dips below 1. At f = 1 the formula would leave about
    // 1.00017, outside the tolerance, so the end has to land on the start scale itself.
    const Case cases[] = {{0.0f, 1.0f}, {0.05f, 1.1224745f}, {0.1f, 1.0866025f}, {0.25f, 0.9693814f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        t->Sample(c.factor, false);
        engine::Vector3 s = t->transform()->localScale();
        EXPECT_NEAR(s.x, c.xy, 1e-5f) << c.factor;
        EXPECT_NEAR(s.y, c.xy, 1e-5f) << c.factor;
        // z has a target (1) but no gap, so it is updated and stays 1.
        EXPECT_EQ(s.z, 1.0f) << c.factor;
    }
    EXPECT_NEAR(t->vecGap.x, 0.2f, 1e-6f);
    EXPECT_EQ(t->vecGap.z, 0.0f);
}

TEST_F(TweenPunchScaleTest, BeginPunchesFromTheCurrentScaleAndComesBack) {
    engine::GameObject* go = engine::GameObject::Create("Go");
    go->transform()->SetLocalScale({2, 2, 1});
    TweenPunchScale* t = TweenPunchScale::Begin(go, 0.4f, {2.5f, 2.5f, 1});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->from.x, 2.0f);
    EXPECT_NEAR(t->vecGap.x, 0.5f, 1e-6f);
    Frames(2);  // factor 0.1
    EXPECT_NEAR(go->transform()->localScale().x, 2.0f + 0.5f * 0.4330127f, 1e-4f);
    // Twenty frames of 0.02 s fill the 0.4 s. The comparison is exact because a finished tween
    // must leave no remainder.
    Frames(18);
    EXPECT_EQ(go->transform()->localScale().x, 2.0f);
    EXPECT_FALSE(t->enabled());
}

TEST_F(TweenPunchScaleTest, BeginWithNoDurationLeavesTheStart) {
    engine::GameObject* go = engine::GameObject::Create("Go");
    // A negative duration still returns a tween, but one that is switched off and has not moved
    // the scale.
    TweenPunchScale* t = TweenPunchScale::Begin(go, -1.0f, {1.5f, 1.5f, 1.5f});
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->enabled());
    EXPECT_EQ(go->transform()->localScale().x, 1.0f);
}

TEST_F(TweenPunchScaleTest, MadeFromATemplateWithItsDefaults) {
    engine::GameObject* go = Build(R"({"name": "Icon", "components": [{"type": "TweenPunchScale"}]})");
    ASSERT_NE(go, nullptr);
    auto* t = go->GetComponent<TweenPunchScale>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->from.x, 1.0f);
    EXPECT_EQ(t->to.y, 1.0f);
    EXPECT_EQ(t->m_fPeriod, 0.3f);
    EXPECT_EQ(t->duration, 1.0f);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
