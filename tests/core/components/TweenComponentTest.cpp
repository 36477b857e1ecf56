/*
 * Checks the timing base that tweens share, using a subclass that records each factor it is
 * handed. Frames advance the tween by 0.02 s each, first through the delay and then through the
 * duration, and the factor reaches the subclass through OnUpdate. Other tests call Sample directly
 * to look at the curve and clamping without time passing. A tween that finishes disables itself,
 * and playing it again needs a reset with enabling, a reverse play or Begin.
 */
#include "core/components/TweenComponent.h"

#include <vector>

#include "core/Utils.h"
#include "engine/Time.h"
#include "tests/core/components/ComponentFixture.h"

namespace {

// Records what the base hands to its subclass.
class RecordingTween : public TweenComponent {
public:
    std::vector<float> factors;
    int finishedCalls = 0;

protected:
    void OnUpdate(float factor, bool isFinished) override {
        factors.push_back(factor);
        if (isFinished) ++finishedCalls;
    }
};

class TweenComponentTest : public ComponentTest {
protected:
    // The times are set after the component is added but before any frame runs, so the first step
    // already uses them.
    RecordingTween* Make(float duration, float delay = 0.0f) {
        auto* t = engine::GameObject::Create("Tween")->AddComponent<RecordingTween>();
        t->duration = duration;
        t->delay = delay;
        return t;
    }
};

TEST_F(TweenComponentTest, OncePlaysOverItsDurationThenDisablesAndReportsOnce) {
    RecordingTween* t = Make(0.5f);
    int finished = 0;
    t->onFinished.AddListener([&] { ++finished; });
    Frames(24);
    ASSERT_EQ(t->factors.size(), 24u);
    // One step is 0.02 / 0.5 = 0.04, and it is already applied in the first frame; 24 steps give
    // 0.96, just short of the end.
    EXPECT_NEAR(t->factors.front(), 0.04f, 1e-5f);
    EXPECT_NEAR(t->factors.back(), 0.96f, 1e-4f);
    EXPECT_TRUE(t->enabled());
    EXPECT_EQ(finished, 0);

    Frame();  // 25 steps of 0.02 s make the half second
    EXPECT_EQ(t->factors.back(), 1.0f);
    EXPECT_EQ(t->finishedCalls, 1);
    EXPECT_FALSE(t->enabled());
    EXPECT_EQ(finished, 1);
    Frames(5);
    // The disabled tween gets no further updates, so both the factor list and the finish count
    // stand still.
    EXPECT_EQ(t->factors.size(), 25u);
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenComponentTest, DelayHoldsTheStartAndThenTheRestOfTheFramePlays) {
    RecordingTween* t = Make(1.0f, 0.05f);
    Frames(2);  // 0.04 s of the delay
    EXPECT_TRUE(t->factors.empty());
    Frame();  // the delay ends 0.01 s into this frame
    ASSERT_EQ(t->factors.size(), 1u);
    // Three frames are 0.06 s, 0.01 s more than the delay; that remainder is played and not lost,
    // giving 0.01 / 1 = 0.01.
    EXPECT_NEAR(t->factors[0], 0.01f, 1e-5f);
}

TEST_F(TweenComponentTest, ResetAndEnablePlaysAgainWithTheDelay) {
    RecordingTween* t = Make(0.1f, 0.04f);
    Frames(10);
    ASSERT_FALSE(t->enabled());
    t->factors.clear();

    // Resetting hands out factor 0 straight away but does not enable the tween; that is a separate
    // step.
    t->ResetToBeginning();
    ASSERT_EQ(t->factors.size(), 1u);  // the start is shown at once
    EXPECT_EQ(t->factors[0], 0.0f);
    t->SetEnabled(true);
    Frame();
    EXPECT_EQ(t->factors.size(), 1u);  // the delay runs again
    // Seven frames since enabling are 0.14 s, the 0.04 s delay plus the 0.1 s duration.
    Frames(6);
    EXPECT_EQ(t->factors.back(), 1.0f);
    EXPECT_FALSE(t->enabled());
}

// Utils.ResetTweener: every tween on the object itself plays again from its start; a tween
// on a child is left alone.
TEST_F(TweenComponentTest, ResetTweenerRewindsAndEnablesTheObjectsOwnTweens) {
    RecordingTween* a = Make(0.1f);
    auto* b = a->gameObject()->AddComponent<RecordingTween>();
    b->duration = 0.1f;
    auto* child = engine::GameObject::Create("Child")->AddComponent<RecordingTween>();
    child->duration = 0.1f;
    child->transform()->SetParent(a->transform());
    Frames(10);
    ASSERT_FALSE(a->enabled());
    ASSERT_FALSE(b->enabled());
    ASSERT_FALSE(child->enabled());
    Utils::ResetTweener(a->gameObject());
    // A null object is accepted and ignored.
    Utils::ResetTweener(nullptr);
    EXPECT_TRUE(a->enabled());
    EXPECT_TRUE(b->enabled());
    EXPECT_FALSE(child->enabled());
    EXPECT_EQ(a->factors.back(), 0.0f);
    Frames(5);
    EXPECT_EQ(a->factors.back(), 1.0f);
    // One finish from the first run and one from the replay; the child's tween keeps its single
    // finish.
    EXPECT_EQ(b->finishedCalls, 2);
    EXPECT_EQ(child->finishedCalls, 1);
}

TEST_F(TweenComponentTest, StylesAndDirections) {
    struct Case {
        TweenComponent::Style style;
        int frames;  // of 0.02 s on a 1 s tween
        float factor;
        int direction;
        bool enabled;
    };
    // 60 frames are 1.2 s. Once stops at 1, Loop wraps to 0.2, and PingPong has turned at 1 and
    // come back to 0.8. After 110 frames, 2.2 s, PingPong has turned at both ends and climbs again
    // at 0.2.
    const Case cases[] = {
        {TweenComponent::Style::Once, 60, 1.0f, 1, false},
        {TweenComponent::Style::Loop, 60, 0.2f, 1, true},
        {TweenComponent::Style::PingPong, 60, 0.8f, -1, true},
        {TweenComponent::Style::PingPong, 110, 0.2f, 1, true},
    };
    for (const Case& c : cases) {
        engine::Engine::Reset();
        RecordingTween* t = Make(1.0f);
        t->style = c.style;
        Frames(c.frames);
        EXPECT_NEAR(t->tweenFactor(), c.factor, 1e-3f) << static_cast<int>(c.style) << " " << c.frames;
        EXPECT_EQ(t->direction(), c.direction) << static_cast<int>(c.style) << " " << c.frames;
        EXPECT_EQ(t->enabled(), c.enabled) << static_cast<int>(c.style) << " " << c.frames;
    }
}

TEST_F(TweenComponentTest, ReversePlayRunsBackToTheStart) {
    RecordingTween* t = Make(0.2f);
    Frames(10);
    ASSERT_EQ(t->tweenFactor(), 1.0f);
    // The tween had finished and disabled itself; PlayReverse enables it again and runs from 1
    // downwards, so 0.1 s of 0.2 s leaves 0.5.
    t->PlayReverse();
    Frames(5);
    EXPECT_NEAR(t->factors.back(), 0.5f, 1e-4f);
    Frames(5);
    EXPECT_EQ(t->factors.back(), 0.0f);
    EXPECT_FALSE(t->enabled());
}

TEST_F(TweenComponentTest, UnscaledByDefaultSoItPlaysUnderAPausedGame) {
    // With a time scale of 0 scaled time stands still, so the tween that follows it never leaves 0
    // while the other completes.
    engine::Time::SetTimeScale(0.0f);
    RecordingTween* unscaled = Make(0.2f);
    RecordingTween* scaled = Make(0.2f);
    scaled->ignoreTimeScale = false;
    Frames(10);
    EXPECT_EQ(unscaled->tweenFactor(), 1.0f);
    EXPECT_EQ(scaled->tweenFactor(), 0.0f);
}

TEST_F(TweenComponentTest, CurveShapesTheFactor) {
    RecordingTween* t = Make(1.0f);
    // The keys run from (0, 0) to (1, 0.5) with slope 0.5 at both ends, a straight line, so a
    // factor of 0.5 comes out as 0.25.
    t->animationCurve = engine::AnimationCurve({{0, 0, 0.5f, 0.5f}, {1, 0.5f, 0.5f, 0.5f}});
    t->Sample(0.5f, false);
    t->animationCurve = engine::AnimationCurve();
    t->Sample(0.5f, false);
    t->Sample(1.7f, false);
    ASSERT_EQ(t->factors.size(), 3u);
    EXPECT_NEAR(t->factors[0], 0.25f, 1e-5f);
    EXPECT_EQ(t->factors[1], 0.5f);  // an empty curve leaves it linear
    EXPECT_EQ(t->factors[2], 1.0f);  // clamped
}

TEST_F(TweenComponentTest, ZeroDurationEndsOnTheFirstStep) {
    RecordingTween* t = Make(0.0f);
    // No time is divided by the zero duration into a partial step: the first frame gives 1 and
    // finishes.
    Frame();
    ASSERT_EQ(t->factors.size(), 1u);
    EXPECT_EQ(t->factors[0], 1.0f);
    EXPECT_EQ(t->finishedCalls, 1);
}

TEST_F(TweenComponentTest, BeginAddsOrReusesAndRestartsForward) {
    engine::GameObject* go = engine::GameObject::Create("Go");
    auto* first = TweenComponent::Begin<RecordingTween>(go, 0.3f);
    ASSERT_NE(first, nullptr);
    Frames(20);
    ASSERT_FALSE(first->enabled());
    // Leaves the component running backwards and disabled, so that the checks below show Begin
    // undoing both.
    first->PlayReverse();
    first->SetEnabled(false);

    auto* again = TweenComponent::Begin<RecordingTween>(go, 0.5f);
    EXPECT_EQ(again, first);
    // Begin reuses the component it finds, so repeated calls do not pile up tweens on one object.
    EXPECT_EQ(go->GetComponents<RecordingTween>().size(), 1u);
    EXPECT_TRUE(again->enabled());
    EXPECT_EQ(again->direction(), 1);
    EXPECT_EQ(again->tweenFactor(), 0.0f);
    EXPECT_EQ(again->duration, 0.5f);
    EXPECT_EQ(TweenComponent::Begin<RecordingTween>(nullptr, 1.0f), nullptr);
}

}  // namespace
