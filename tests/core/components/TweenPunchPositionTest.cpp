/*
 * Checks a tween that kicks a position away from its start and lets it swing back in a decaying
 * wave. PunchCurve gives the offset for an amplitude and a factor, and the component adds it to
 * the start on each axis that has a target. The amplitude is the gap between start and target, but
 * the target's sign also has a say in the direction. Played to the end, the object is back at its
 * start and not at the target.
 */
#include "core/components/TweenPunchPosition.h"

#include <algorithm>
#include <vector>

#include "core/components/PunchCurve.h"
#include "engine/Transform.h"
#include "tests/core/components/ComponentFixture.h"

namespace {

class TweenPunchPositionTest : public ComponentTest {};

TEST(PunchCurveTest, SamplesOfTheDecayingSine) {
    struct Case {
        float amplitude, factor, expected;
    };
    // 2^(-10 f) * a * sin(f * 2 pi / 0.3)
    const Case cases[] = {
        {20, 0.0f, 0.0f},     {20, 0.05f, 12.247449f}, {20, 0.075f, 11.892071f}, {20, 0.1f, 8.660254f},
        {20, 0.2f, -4.330127f}, {20, 0.25f, -3.061862f}, {20, 0.5f, -0.541266f},  {20, 1.0f, 0.0f},
        {-10, 0.05f, -6.123724f}, {0.2f, 0.1f, 0.0866025f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PunchCurve(c.amplitude, c.factor, 0.3f, 0.0f), c.expected, 1e-4f) << c.amplitude << " at " << c.factor;
    // Just before the end it has decayed to about a thousandth of the gap.
    EXPECT_LT(std::abs(PunchCurve(20, 0.999f, 0.3f, 0.0f)), 0.02f);
}

TEST_F(TweenPunchPositionTest, SampledPositionsFollowTheSignOfTheTarget) {
    struct Case {
        engine::Vector3 from, to;
        float factor;
        engine::Vector3 expected;
    };
    const Case cases[] = {
        // Only y has a target; x and z stay.
        {{0, 0, 0}, {0, 20, 0}, 0.05f, {0, 12.247449f, 0}},
        {{0, 0, 0}, {0, 20, 0}, 0.2f, {0, -4.330127f, 0}},
        // A negative target punches toward negative x first.
        {{0, 0, 0}, {-10, 0, 0}, 0.05f, {-6.123724f, 0, 0}},
        // A positive target punches by the signed gap: from 30 toward 20 it swings down.
        {{0, 30, 0}, {0, 20, 0}, 0.05f, {0, 30 - 6.123724f, 0}},
        // A target of -20 from -30 has a gap of +10 but punches the negative way.
        {{0, -30, 0}, {0, -20, 0}, 0.05f, {0, -30 - 6.123724f, 0}},
        // Both ends sit exactly on the start.
        {{5, 6, 7}, {20, 20, 20}, 0.0f, {5, 6, 7}},
        {{5, 6, 7}, {20, 20, 20}, 1.0f, {5, 6, 7}},
    };
    for (const Case& c : cases) {
        // A new object for each case, so no position carries over; Sample moves it at once without
        // a frame.
        auto* t = engine::GameObject::Create("Punch")->AddComponent<TweenPunchPosition>();
        t->from = c.from;
        t->to = c.to;
        t->Sample(c.factor, false);
        engine::Vector3 p = t->transform()->localPosition();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.factor;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.factor;
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f) << c.factor;
    }
}

TEST_F(TweenPunchPositionTest, BeginOvershootsBothWaysAndEndsAtTheStart) {
    engine::GameObject* go = engine::GameObject::Create("Go");
    TweenPunchPosition* t = TweenPunchPosition::Begin(go, 1.0f, {0, 20, 0});
    ASSERT_NE(t, nullptr);
    // Begin takes the current position as the start and works out the gap from it, 20 - 0.
    EXPECT_EQ(t->from.y, 0.0f);
    EXPECT_EQ(t->vecGap.y, 20.0f);
    float lowest = 0, highest = 0;
    // 49 of the 50 frames in a second, which leaves the last one to be checked by itself.
    for (int i = 0; i < 49; ++i) {
        Frame();
        engine::Vector3 p = go->transform()->localPosition();
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.z, 0.0f);
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    // The third frame, factor 0.06, reaches about 12.5, and the tenth, factor 0.2, about -4.33;
    // the limits sit just inside those swings.
    EXPECT_GT(highest, 12.0f);
    EXPECT_LT(lowest, -4.0f);
    EXPECT_TRUE(t->enabled());
    Frame();
    EXPECT_EQ(go->transform()->localPosition().y, 0.0f);
    EXPECT_FALSE(t->enabled());
}

TEST_F(TweenPunchPositionTest, BeginWithNoDurationLeavesTheStartAndADisabledComponent) {
    engine::GameObject* go = engine::GameObject::Create("Go");
    go->transform()->SetLocalPosition({3, 4, 0});
    TweenPunchPosition* t = TweenPunchPosition::Begin(go, 0.0f, {0, 20, 0});
    ASSERT_NE(t, nullptr);
    // With no duration the tween ends inside Begin, before any frame. The start of (3, 4) differs
    // from the origin and the target, so a jump to either would be seen.
    EXPECT_FALSE(t->enabled());
    engine::Vector3 p = go->transform()->localPosition();
    EXPECT_EQ(p.x, 3.0f);
    EXPECT_EQ(p.y, 4.0f);
    Frames(3);
    EXPECT_EQ(go->transform()->localPosition().y, 4.0f);
}

TEST_F(TweenPunchPositionTest, WorldSpaceMovesTheWorldPosition) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    parent->transform()->SetLocalPosition({100, 0, 0});
    engine::GameObject* child = engine::GameObject::Create("Child", *parent);
    auto* t = child->AddComponent<TweenPunchPosition>();
    // Set before the start is read, so that the start is the world x of 100 and not the local 0.
    t->worldSpace = true;
    t->SetStartToCurrentValue();
    EXPECT_EQ(t->from.x, 100.0f);
    t->to = {0, 20, 0};
    t->Sample(0.05f, false);
    // The target's x is 0, which means no punch on that axis rather than a move to 0, so the child
    // keeps the parent's 100.
    EXPECT_NEAR(child->transform()->position().x, 100.0f, 1e-4f);
    EXPECT_NEAR(child->transform()->position().y, 12.247449f, 1e-4f);
    EXPECT_NEAR(child->transform()->localPosition().x, 0.0f, 1e-4f);
    // This puts y on the target of 20 itself, unlike playing to the end, which comes back to the
    // start.
    t->SetCurrentValueToEnd();
    EXPECT_NEAR(child->transform()->position().y, 20.0f, 1e-4f);
}

TEST_F(TweenPunchPositionTest, MadeFromATemplate) {
    engine::GameObject* go = Build(R"({"name": "Star", "components": [
        {"type": "TweenPunchPosition", "from": [0, 0, 0], "to": [0, 20, 0], "duration": 0.5,
         "delay": 0.1, "worldSpace": false}]})");
    ASSERT_NE(go, nullptr);
    auto* t = go->GetComponent<TweenPunchPosition>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->duration, 0.5f);
    EXPECT_EQ(t->delay, 0.1f);
    // Five frames of 0.02 s use up the 0.1 s delay; the sixth plays the first visible step.
    Frames(5);  // the delay
    EXPECT_NEAR(go->transform()->localPosition().y, 0.0f, 1e-4f);
    Frame();
    EXPECT_GT(go->transform()->localPosition().y, 0.0f);
    // The duration of 0.5 s is 25 frames and one has been played, so this runs one frame beyond
    // the end.
    Frames(25);
    EXPECT_EQ(go->transform()->localPosition().y, 0.0f);
    EXPECT_FALSE(t->enabled());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
