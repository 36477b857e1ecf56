/*
 * Checks the tween system on its own, with plain variables as targets and time fed in by hand.
 * Linear builds a tween with a getter and setter on a local variable, Step advances the shared
 * tween list by exact amounts, and the expected values follow from simple proportions. The tests
 * go from single tweens, with their delays, loops and callbacks, to sequences, which place tweens
 * and callbacks on a common timeline. Because that list is shared, the fixture empties it before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Tween.h"

using engine::Color;
using engine::Ease;
using engine::LoopType;
using engine::RotateMode;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Flush(); }
    void TearDown() override { Flush(); }
    // The tweens live in static state, so one left over would be stepped by the next test and
    // write through references to locals that no longer exist.
    static void Flush() {
        Tweens::KillAll();
        Tweens::Update(0.0f, 0.0f);
    }
    // Feeds the same step as scaled and unscaled time, so the two clocks differ only in the test
    // that calls Update itself. Several frames are separate updates, not one long one.
    static void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) Tweens::Update(dt, dt);
    }
    // The tween holds v by reference, so v must stay in scope while the tween is stepped. Linear
    // easing makes expected values plain fractions of the way from start to end.
    Tween Linear(float& v, float end, float duration) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration)
            .SetEase(Ease::Linear);
    }
};

TEST_F(TweenTest, PlaysFromTheCurrentValueAndCompletesOnTime) {
    float v = 2.0f;
    int completes = 0, kills = 0, updates = 0;
    // The start value 2 comes from the getter, so the range is 4 and each quarter second adds 1: 3
    // after one step, 5 after three.
    Tween t = Linear(v, 6.0f, 1.0f)
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completes; })
                  .OnKill([&] { ++kills; });
    EXPECT_TRUE(t.IsPlaying());
    Step(0.25f);
    EXPECT_FLOAT_EQ(v, 3.0f);
    Step(0.25f, 2);
    EXPECT_FLOAT_EQ(v, 5.0f);
    EXPECT_EQ(completes, 0);
    Step(0.25f);
    EXPECT_FLOAT_EQ(v, 6.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    // The step that completes the tween counts as an update too, so four steps give four.
    EXPECT_EQ(updates, 4);
    EXPECT_FALSE(t.IsActive());
    Step(0.25f);
    EXPECT_EQ(completes, 1);
    // Calls on a handle of a killed tween are harmless.
    t.Restart();
    t.Kill(true);
    t.SetLoops(3).SetDelay(1.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DefaultEaseAppliesWhenNoneIsSet) {
    float v = 0.0f;
    Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f);
    Step(0.5f);
    // Compared with the default ease itself rather than a fixed number, so the test holds
    // whichever ease is the default. From 0 to 1 the value equals the eased fraction.
    EXPECT_FLOAT_EQ(v, engine::EaseValue(Tweens::defaultEase, 0.5f));
}

TEST_F(TweenTest, DelayRunsFirstAndTheStartValueIsReadAfterIt) {
    float v = 0.0f;
    bool started = false;
    Linear(v, 10.0f, 1.0f).SetDelay(0.5f).OnStart([&] { started = true; });
    Step(0.25f);
    EXPECT_FALSE(started);
    v = 5.0f;  // changed during the delay: the tween starts from here
    // Time beyond the delay is not lost but goes into play: a quarter of the way from 5 to 10 is
    // 6.25.
    Step(0.5f);  // 0.25 s of delay left, 0.25 s of play
    EXPECT_TRUE(started);
    EXPECT_FLOAT_EQ(v, 6.25f);
}

TEST_F(TweenTest, YoyoLoopsPlayBackwardsEverySecondLoop) {
    float v = 0.0f;
    int steps = 0, completes = 0;
    Linear(v, 1.0f, 1.0f)
        .SetLoops(3, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        Step(0.5f);
        seen.push_back(v);
    }
    // Samples at each half second: up, down, up. An odd number of yoyo loops ends at the far
    // value, and the last loop also counts as a step completion.
    std::vector<float> expected{0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f) << i;
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, IncrementalAndEndlessLoops) {
    float a = 0.0f, b = 0.0f;
    Linear(a, 1.0f, 1.0f).SetLoops(3, LoopType::Incremental);
    Tween endless = Linear(b, 1.0f, 1.0f).SetLoops(-1);
    Step(0.5f, 5);
    // After 2.5 s the incremental tween has two finished loops of +1 plus half of the third, so
    // 2.5. The endless one restarts from 0 each time and shows 0.5.
    EXPECT_NEAR(a, 2.5f, 1e-5f);
    EXPECT_NEAR(b, 0.5f, 1e-5f);
    Step(0.5f, 2);
    EXPECT_NEAR(a, 3.0f, 1e-5f);
    EXPECT_TRUE(endless.IsPlaying());
    // At 3.5 s three whole loops are behind it. An endless tween reports a negative duration, so
    // callers must not treat Duration as a length without checking.
    EXPECT_EQ(endless.CompletedLoops(), 3);
    EXPECT_LT(endless.Duration(), 0.0f);
    // Completing an endless tween ends its current loop.
    Step(0.25f);
    int completes = 0;
    endless.OnComplete([&] { ++completes; });
    endless.Complete();
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, UnscaledTweensPlayUnderTimeScaleZero) {
    float scaled = 0.0f, unscaled = 0.0f;
    Linear(scaled, 1.0f, 1.0f);
    Linear(unscaled, 1.0f, 1.0f).SetUpdate(true);
    // Five updates of 0.1 s on the unscaled clock alone give 0.5 to the tween with SetUpdate(true)
    // and nothing to the other.
    for (int i = 0; i < 5; ++i) Tweens::Update(0.0f, 0.1f);  // timeScale 0
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
}

TEST_F(TweenTest, KillWithCompleteRunsOnCompleteAndKillWithoutStops) {
    float a = 0.0f, b = 0.0f;
    int aComplete = 0, aKill = 0, bComplete = 0, bKill = 0;
    Tween ta = Linear(a, 1.0f, 1.0f).OnComplete([&] { ++aComplete; }).OnKill([&] { ++aKill; });
    Tween tb = Linear(b, 1.0f, 1.0f).OnComplete([&] { ++bComplete; }).OnKill([&] { ++bKill; });
    Step(0.25f);
    // Kill(true) writes the end value and runs OnComplete as well as OnKill; Kill(false) leaves
    // the value at 0.25 and runs OnKill alone. The later step shows that a killed tween writes no
    // more.
    ta.Kill(true);
    tb.Kill(false);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_EQ(aComplete, 1);
    EXPECT_EQ(aKill, 1);
    EXPECT_EQ(bComplete, 0);
    EXPECT_EQ(bKill, 1);
    Step(0.25f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    // A tween killed before it ever played still reaches its end with Kill(true).
    float c = 3.0f;
    Linear(c, 9.0f, 1.0f).SetDelay(2.0f).Kill(true);
    EXPECT_FLOAT_EQ(c, 9.0f);
}

TEST_F(TweenTest, SequenceTimingWithJoinInsertIntervalAndCallback) {
    float a = 0, b = 0, c = 0, d = 0;
    std::vector<std::string> events;
    // On the timeline a takes 0 to 1, b starts with it and ends at 0.5, c takes 1 to 2, and d
    // takes 0.25 to 0.75. The interval runs to 2.5, where the appended callback sits. Insert
    // places things at a fixed time without moving the append point, since d ends before it.
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 1.0f, 1.0f))
        .Join(Linear(b, 1.0f, 0.5f))
        .Append(Linear(c, 1.0f, 1.0f))
        .Insert(0.25f, Linear(d, 1.0f, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([&] { events.push_back("end-callback"); })
        .InsertCallback(1.0f, [&] { events.push_back("at-1"); });
    s.OnComplete([&] { events.push_back("complete"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(d, 0.5f);
    EXPECT_FLOAT_EQ(c, 0.0f);
    Step(0.5f);
    EXPECT_EQ(events, std::vector<std::string>{"at-1"});
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_EQ(events.size(), 1u);
    Step(0.5f);
    // The callback at the very end still runs, and it comes before the sequence's own OnComplete.
    EXPECT_EQ(events, (std::vector<std::string>{"at-1", "end-callback", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, PrependNestingAndDelaysInsideASequence) {
    float a = 0, b = 0, c = 0;
    std::vector<std::string> events;
    Sequence inner = Tweens::NewSequence();
    inner.Append(Linear(c, 1.0f, 0.5f)).AppendCallback([&] { events.push_back("inner-end"); });
    Sequence s = Tweens::NewSequence();
    // Built up step by step: a takes 0 to 1, prepending b with its span of 1 pushes a to 1 to 2,
    // and the interval pushes both on by 0.5. The inner sequence goes last, from 2.5 to 3.
    s.InsertCallback(0.0f, [&] { events.push_back("start"); })
        .Append(Linear(a, 1.0f, 1.0f))
        .Prepend(Linear(b, 1.0f, 0.5f).SetDelay(0.5f))  // delay counts in its span: 0 to 1
        .PrependInterval(0.5f)
        .Append(inner);
    // Prepending shifts what is there, the callback too: b 0.5-1.5 (delay first), then the
    // callback and a at 1.5, the inner sequence at 2.5.
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
    // At 1.0 the delay of b is just over, so it has not moved yet; at 1.25 it is halfway through
    // its 0.5 s of play.
    Step(1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_TRUE(events.empty());
    Step(0.25f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_FLOAT_EQ(a, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    // The clock is at 2.75, so this one step finishes a at 2.5 and carries c halfway through the
    // inner sequence.
    Step(0.75f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "inner-end"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceReadsEachStartValueWhenItsTweenIsReached) {
    // A wobble: to -10, then swings between it and +10, then back to 0.
    float angle = 0.0f;
    // The length is 0.05 + 7 * 0.06 + 0.05 = 0.52. The swing must read its start when it is
    // reached: read while the sequence is built, it would be 0 and not -10.
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(angle, -10.0f, 0.05f))
        .Append(Linear(angle, 10.0f, 0.06f).SetLoops(7, LoopType::Yoyo))
        .Append(Linear(angle, 0.0f, 0.05f));
    EXPECT_NEAR(s.Duration(), 0.52f, 1e-5f);
    Step(0.05f);
    EXPECT_NEAR(angle, -10.0f, 1e-4f);
    Step(0.03f);
    EXPECT_NEAR(angle, 0.0f, 1e-3f);  // halfway from -10 to +10
    Step(0.03f);
    EXPECT_NEAR(angle, 10.0f, 1e-3f);
    Step(0.06f);
    EXPECT_NEAR(angle, -10.0f, 1e-3f);
    // Seven swings end at 0.05 + 0.42 = 0.47 s. Being odd in number, they finish at +10, from
    // where the last tween goes back to 0.
    Step(0.30f);  // to the end of the seventh swing, at +10
    EXPECT_NEAR(angle, 10.0f, 1e-3f);
    Step(0.05f);
    EXPECT_NEAR(angle, 0.0f, 1e-3f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceLoopsRestartOrYoyoTheirItems) {
    float v = 0.0f;
    int hits = 0;
    Sequence restart = Tweens::NewSequence();
    restart.Append(Linear(v, 1.0f, 1.0f)).AppendCallback([&] { ++hits; }).SetLoops(2);
    Step(0.75f);
    EXPECT_FLOAT_EQ(v, 0.75f);
    // At 1.25 s the sequence has passed its end once, which runs the callback, and is 0.25 into
    // the second loop with v started over.
    Step(0.5f);  // into the second loop: back from the start
    EXPECT_NEAR(v, 0.25f, 1e-5f);
    EXPECT_EQ(hits, 1);
    Step(1.0f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_EQ(hits, 2);

    float w = 0.0f;
    std::vector<float> atCallback;
    Sequence yoyo = Tweens::NewSequence();
    yoyo.Append(Linear(w, 1.0f, 1.0f))
        .InsertCallback(0.5f, [&] { atCallback.push_back(w); })
        .SetLoops(2, LoopType::Yoyo);
    Step(0.6f);
    Step(0.6f);
    // At 1.2 s the second loop is running backwards, 0.2 from the top. At 1.8 s w is down to 0.2,
    // having crossed the callback at 0.5 again.
    EXPECT_NEAR(w, 0.8f, 1e-5f);
    Step(0.6f);
    EXPECT_NEAR(w, 0.2f, 1e-5f);
    ASSERT_EQ(atCallback.size(), 2u);  // passed forwards and backwards
    Step(0.6f);
    EXPECT_FLOAT_EQ(w, 0.0f);
    EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(TweenTest, FromAppliesAtOnceAndRelativeAddsToTheStart) {
    float v = 1.0f;
    // From() without a value swaps the roles: 5 becomes the start and the current 1 the end, so
    // halfway is 3.
    Linear(v, 5.0f, 1.0f).From();
    EXPECT_FLOAT_EQ(v, 5.0f);  // before any frame
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 3.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 1.0f);

    Vector3 s(1, 1, 1);
    Tweens::To([&] { return s; }, [&](Vector3 x) { s = x; }, Vector3(1, 1, 1), 0.8f)
        .SetEase(Ease::Linear)
        .From(Vector3(0.7f, 0.7f, 1.0f))
        .SetDelay(0.1f);
    EXPECT_NEAR(s.x, 0.7f, 1e-6f);  // shown at the start value during the delay
    // The delay uses 0.1 of this step and leaves 0.4 of the 0.8 s, halfway from 0.7 to 1.
    Step(0.5f);
    EXPECT_NEAR(s.x, 0.85f, 1e-5f);

    float r = 10.0f;
    Linear(r, 5.0f, 1.0f).SetRelative();
    Step(1.0f);
    EXPECT_FLOAT_EQ(r, 15.0f);
}

TEST_F(TweenTest, RotationsTakeTheShortWayUnlessAskedOtherwise) {
    Vector3 a(0, 0, 350), b(0, 0, 0), c(0, 0, 30);
    // These make accessors bound to the vector passed in, so a, b and c must outlive the tweens.
    auto get = [](Vector3& v) { return [&v] { return v; }; };
    auto set = [](Vector3& v) { return [&v](Vector3 x) { v = x; }; };
    Tweens::ToAngles(get(a), set(a), Vector3(0, 0, 10), 1.0f).SetEase(Ease::Linear);
    Tweens::ToAngles(get(b), set(b), Vector3(0, 0, 720), 1.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    Tweens::ToAngles(get(c), set(c), Vector3(0, 0, 360), 3.0f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear);
    // From 350 to 10 the short way is +20, so a passes 360 and ends at 370; the setter gets angles
    // that are not wrapped. FastBeyond360 keeps the two full turns of b instead of reducing them
    // to none.
    Step(0.5f);
    EXPECT_NEAR(a.z, 360.0f, 1e-4f);
    EXPECT_NEAR(b.z, 360.0f, 1e-4f);
    Step(0.5f);
    EXPECT_NEAR(a.z, 370.0f, 1e-4f);
    EXPECT_NEAR(b.z, 720.0f, 1e-4f);
    Step(2.0f);
    EXPECT_NEAR(c.z, 390.0f, 1e-4f);
}

TEST_F(TweenTest, TweensCreatedDuringTheTweenStepStartNextFrame) {
    float a = 0.0f, b = 0.0f;
    // b is created while the tweens are being stepped, so it gets nothing of that step and stays 0
    // until the next one.
    Linear(a, 1.0f, 0.5f).OnComplete([&] { Linear(b, 1.0f, 1.0f); });
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(TweenTest, KillByKeyIdAndAll) {
    float a = 0, b = 0, c = 0;
    // Only the address serves as the key: a target can be any object, not just an engine one.
    int key = 0;
    Linear(a, 1.0f, 1.0f).SetTarget(&key);
    Linear(b, 1.0f, 1.0f).SetId("wheel");
    Linear(c, 1.0f, 1.0f).SetId(int64_t{7});
    EXPECT_TRUE(Tweens::IsTweening(&key));
    EXPECT_EQ(Tweens::ActiveCount(), 3);
    EXPECT_EQ(Tweens::Kill(&key, true), 1);
    EXPECT_FLOAT_EQ(a, 1.0f);
    // Killing by id does not complete the tween, so b stays at 0, while a was sent to its end
    // above. An id that matches nothing returns 0.
    EXPECT_EQ(Tweens::KillById("wheel"), 1);
    EXPECT_EQ(Tweens::KillById(int64_t{8}), 0);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, PauseRestartAndRewind) {
    float v = 0.0f;
    Tween t = Linear(v, 1.0f, 1.0f).SetAutoKill(false);
    Step(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    t.Play();
    // Overshoots on purpose: 0.25 + 1.0 s is past the end, and the value stops at 1.
    Step(1.0f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // auto-kill off
    t.Restart();
    EXPECT_FLOAT_EQ(v, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    // Restart and Rewind both put the start value back at once, but Restart plays on while Rewind
    // stays paused.
    t.Rewind();
    EXPECT_FLOAT_EQ(v, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 0.0f);
}

TEST_F(TweenTest, SnappingRoundsToWholeUnits) {
    float v = 0.0f;
    Linear(v, 10.0f, 1.0f).SetSnapping();
    // The exact value would be 3.3, which is written as 3.
    Step(0.33f);
    EXPECT_FLOAT_EQ(v, 3.0f);
}

TEST_F(TweenTest, ShakeAndPunchEndWhereTheyStarted) {
    // A fixed seed makes the shake the same on every run, so the bounds below do not fail by
    // chance.
    engine::Random::InitState(7);
    Vector3 cam(0, 0, -10), scale(1, 1, 1);
    float maxShake = 0.0f, maxPunch = 0.0f;
    Tweens::Shake([&] { return cam; }, [&](Vector3 v) { cam = v; }, 0.3f, Vector3(3, 3, 0));
    Tweens::Punch([&] { return scale; }, [&](Vector3 v) { scale = v; }, Vector3(0.1f, 0.1f, 0.1f),
                  0.2f, 10, 1.0f);
    // Twenty steps of 0.02 s make 0.4 s, past the end of both the shake and the punch. z has no
    // shake strength and must hold at every step.
    for (int i = 0; i < 20; ++i) {
        Step(0.02f);
        maxShake = std::max(maxShake, std::abs(cam.x) + std::abs(cam.y));
        maxPunch = std::max(maxPunch, scale.x - 1.0f);
        EXPECT_FLOAT_EQ(cam.z, -10.0f);
    }
    EXPECT_GT(maxShake, 1.0f);
    // Two axes of strength 3 each can add up to 6 at most; the lower bound shows that the camera
    // really moved.
    EXPECT_LE(maxShake, 6.0f);
    EXPECT_NEAR(maxPunch, 0.1f, 0.02f);
    EXPECT_EQ(cam, Vector3(0, 0, -10));
    EXPECT_EQ(scale, Vector3(1, 1, 1));
}

TEST_F(TweenTest, CurveEaseFollowsTheKeys) {
    float v = 0.0f;
    // The curve rises to 1 in the middle and returns to 0, so the tween finishes at its start
    // value and not at 10.
    engine::AnimationCurve bump({{0.0f, 0.0f, 0, 0}, {0.5f, 1.0f, 0, 0}, {1.0f, 0.0f, 0, 0}});
    Linear(v, 10.0f, 1.0f).SetEase(bump);
    Step(0.5f);
    EXPECT_NEAR(v, 10.0f, 1e-4f);
    Step(0.5f);
    EXPECT_NEAR(v, 0.0f, 1e-4f);
}

TEST_F(TweenTest, CallbacksMayKillOrReplaceThemselves) {
    float v = 0.0f;
    int updates = 0;
    Tween t;
    // The first update counts 1 and swaps in a new callback while it is itself running. The second
    // adds 100 and kills the tween, giving 101, with v left at 0.5.
    t = Linear(v, 1.0f, 1.0f).OnUpdate([&] {
        ++updates;
        t.OnUpdate([&] {
            updates += 100;
            t.Kill();
        });
    });
    Step(0.25f);
    Step(0.25f);
    EXPECT_EQ(updates, 101);
    EXPECT_FALSE(t.IsActive());
    Step(0.25f);
    EXPECT_EQ(updates, 101);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(TweenTest, ThrowingCallbacksAndSettersAreContained) {
    engine::Log::SetConsole(false);
    float v = 0.0f;
    int completes = 0;
    Linear(v, 1.0f, 0.5f)
        .OnUpdate([] { throw std::runtime_error("update"); })
        .OnComplete([&] { ++completes; });
    // A throwing setter ends its tween, unlike a throwing OnUpdate, which leaves the other one to
    // finish and complete.
    Tween bad = Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("set"); },
                           1.0f, 1.0f);
    Step(0.25f);
    Step(0.25f);
    engine::Log::SetConsole(true);
    EXPECT_FLOAT_EQ(v, 1.0f);  // the throwing OnUpdate did not stop the tween
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(bad.IsActive());
}

TEST_F(TweenTest, ColourTweenAndCompletionOperation) {
    Color c(1, 1, 1, 0);
    Tween t = Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color(0, 0, 0, 1), 1.0f)
                  .SetEase(Ease::Linear);
    auto op = t.WaitForCompletion();
    Step(0.5f);
    EXPECT_EQ(c, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(op->isDone());
    Step(0.5f);
    EXPECT_TRUE(op->isDone());
    // Asking a finished tween for its completion gives an operation that is already done, so a
    // late waiter does not hang.
    EXPECT_TRUE(t.WaitForCompletion()->isDone());
}

TEST_F(TweenTest, BadSequenceUseIsRefusedAndLeavesTheTweenAlone) {
    float v = 0.0f;
    Tween playing = Linear(v, 1.0f, 1.0f);
    Step(0.1f);
    // Refusal shows as a duration of 0, and the tween keeps playing by itself: two steps of 0.1 s
    // bring v to 0.2.
    Sequence s = Tweens::NewSequence();
    s.Append(playing);  // has started: refused
    EXPECT_FLOAT_EQ(s.Duration(), 0.0f);
    Step(0.1f);
    EXPECT_NEAR(v, 0.2f, 1e-5f);

    float w = 0.0f;
    Tween inner = Linear(w, 1.0f, 1.0f);
    Sequence a = Tweens::NewSequence();
    Sequence b = Tweens::NewSequence();
    a.Append(inner);
    // The first sequence keeps the tween, and w then advances once per step, through a alone.
    b.Append(inner);  // already in a sequence: refused
    EXPECT_FLOAT_EQ(b.Duration(), 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(w, 0.5f);
}

}  // namespace
