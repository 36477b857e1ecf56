/*
 * Pins the easing functions and the keyframe curve to known numbers. A parameterized table feeds
 * one curve, input and expected output at a time to EaseValue; plain tests then add the fixed
 * ends, clamping, names and the overshoot parameter. The last test covers AnimationCurve, whose
 * segments are Hermite pieces between sorted keys. The tests share no state, so their order does
 * not matter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Ease.h"

using engine::Ease;
using engine::EaseValue;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
    // Rows that leave this out use the engine's default; two of the elastic rows pass 1 instead.
    float overshoot = engine::kDefaultOvershoot;
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, GivesTheCurveValue) {
    const EaseCase& c = GetParam();
    // The tolerance leaves room for expected values rounded to five decimals, such as 0.70711 for
    // OutSine at 0.5.
    EXPECT_NEAR(EaseValue(c.ease, c.t, c.overshoot), c.expected, 1e-4f)
        << engine::EaseName(c.ease) << " at " << c.t;
}

// The values can be worked out by hand: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and
// InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, mirrored to 0.9375 at 0.75.
INSTANTIATE_TEST_SUITE_P(
    Values, EaseTable,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.5f, 0.5f}, EaseCase{Ease::Linear, 0.25f, 0.25f},
        EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
        EaseCase{Ease::OutQuad, 0.25f, 0.4375f}, EaseCase{Ease::InOutQuad, 0.5f, 0.5f},
        EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
        EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
        EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InOutCubic, 0.75f, 0.9375f},
        EaseCase{Ease::InQuart, 0.5f, 0.0625f}, EaseCase{Ease::OutQuart, 0.5f, 0.9375f},
        EaseCase{Ease::InOutQuart, 0.5f, 0.5f}, EaseCase{Ease::InQuint, 0.5f, 0.03125f},
        EaseCase{Ease::OutQuint, 0.5f, 0.96875f}, EaseCase{Ease::InOutQuint, 0.25f, 0.015625f},
        EaseCase{Ease::InSine, 0.5f, 0.29289f}, EaseCase{Ease::OutSine, 0.5f, 0.70711f},
        EaseCase{Ease::InOutSine, 0.5f, 0.5f}, EaseCase{Ease::InExpo, 0.5f, 0.03125f},
        EaseCase{Ease::OutExpo, 0.5f, 0.96875f}, EaseCase{Ease::InOutExpo, 0.5f, 0.5f},
        EaseCase{Ease::InCirc, 0.5f, 0.13397f}, EaseCase{Ease::OutCirc, 0.5f, 0.86603f},
        EaseCase{Ease::InOutCirc, 0.5f, 0.5f}, EaseCase{Ease::InBack, 0.5f, -0.0876975f},
        EaseCase{Ease::OutBack, 0.5f, 1.0876975f}, EaseCase{Ease::InOutBack, 0.5f, 0.5f},
        EaseCase{Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{Ease::OutBounce, 0.25f, 0.47265625f},
        EaseCase{Ease::InBounce, 0.5f, 0.234375f}, EaseCase{Ease::InOutBounce, 0.5f, 0.5f},
        // Elastic curves read the overshoot as their amplitude; 1 is the plain wave.
        EaseCase{Ease::OutElastic, 0.5f, 1.015625f, 1.0f},
        EaseCase{Ease::InElastic, 0.5f, -0.015625f, 1.0f},
        EaseCase{Ease::OutElastic, 0.5f, 0.978366f}, EaseCase{Ease::InOutElastic, 0.5f, 0.5f}));

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so a curve added between Linear and Curve is covered without a
    // change here, while one placed after Curve is not.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::Curve); ++e) {
        Ease ease = static_cast<Ease>(e);
        EXPECT_FLOAT_EQ(EaseValue(ease, 0.0f), 0.0f) << engine::EaseName(ease);
        EXPECT_FLOAT_EQ(EaseValue(ease, 1.0f), 1.0f) << engine::EaseName(ease);
        // Out of range input is clamped rather than extrapolated.
        EXPECT_FLOAT_EQ(EaseValue(ease, -0.5f), 0.0f) << engine::EaseName(ease);
        EXPECT_FLOAT_EQ(EaseValue(ease, 1.5f), 1.0f) << engine::EaseName(ease);
    }
}

TEST(EaseTest, NamesRoundTrip) {
    EXPECT_EQ(engine::EaseFromName("OutBack"), Ease::OutBack);
    EXPECT_EQ(engine::EaseName(Ease::InOutCubic), "InOutCubic");
    EXPECT_EQ(engine::EaseFromName("NoSuchEase"), Ease::Unset);
}

TEST(EaseTest, BackOvershootParameterChangesTheDip) {
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);  // no overshoot = cubic
    // With an overshoot of 3 the value is 0.5^2 * (4 * 0.5 - 3) = -0.25, below the -0.0877 of the
    // default.
    EXPECT_LT(EaseValue(Ease::InBack, 0.5f, 3.0f), EaseValue(Ease::InBack, 0.5f));
}

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndHoldsEnds) {
    auto line = engine::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    EXPECT_NEAR(line.Evaluate(1.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(-1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(line.Evaluate(5.0f), 4.0f, 1e-6f);
    // The normalized input is a share of the key range: 0.25 of 0..2 is time 0.5, where the line
    // of slope 2 gives 1.
    EXPECT_NEAR(line.EvaluateNormalized(0.25f), 1.0f, 1e-5f);

    auto s = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(s.Evaluate(0.5f), 0.5f, 1e-6f);
    // With flat ends the segment is 3t^2 - 2t^3, so 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(s.Evaluate(0.25f), 0.15625f, 1e-6f);

    // Keys added out of order are kept sorted; a middle key is passed through exactly.
    engine::AnimationCurve c;
    c.AddKey({1.0f, 0.0f, 0.0f, 0.0f});
    c.AddKey({0.0f, 0.0f, 0.0f, 0.0f});
    c.AddKey({0.5f, 1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(c.Evaluate(0.5f), 1.0f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(0.75f), 0.5f, 1e-6f);
    EXPECT_TRUE(engine::AnimationCurve().empty());
}

}  // namespace
