// A tween's delay and a sequence's callbacks fall due on the same fixed-step frame as a timed
// routine or a named invocation of the same length: float steps rarely sum exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineFixture.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

// Exists to own the routine and the named invocation that the tween is compared with.
class Host : public Behaviour {};

struct TimingCase {
    double fps;
    float seconds;
};

// Turns 30 fps and 0.1 s into "fps30_ms100". Test names may hold only letters, digits and
// underscores, and rounding keeps a float just below a whole number from losing one.
std::string CaseName(const ::testing::TestParamInfo<TimingCase>& info) {
    return "fps" + std::to_string(static_cast<int>(info.param.fps)) + "_ms" +
           std::to_string(static_cast<int>(std::lround(info.param.seconds * 1000.0f)));
}

class TweenTimingTest : public EngineTest, public ::testing::WithParamInterface<TimingCase> {
protected:
    void SetUp() override {
        // The engine must be set up by the base class before any object is created.
        EngineTest::SetUp();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    void RunPastDue() {
        // Runs five frames beyond the due one, so a late call is recorded with its frame number
        // instead of staying at -1.
        const int limit = static_cast<int>(std::lround(GetParam().seconds * GetParam().fps)) + 5;
        Engine::RunFrames(limit, 1.0 / GetParam().fps);
    }
    // For 0.7 s at 30 fps this is 21. The tests compare it with frameCount directly, so the count
    // must start at zero and no frame may run before RunPastDue.
    int ExpectedFrame() const {
        return static_cast<int>(std::lround(GetParam().seconds * GetParam().fps));
    }
    Host* host = nullptr;
};

// Starts all three timers before the first frame, so they see the same steps and must agree on the
// frame.
TEST_P(TweenTimingTest, DelayEndsOnTheFrameARoutineWaitEnds) {
    const float s = GetParam().seconds;
    int routineFrame = -1, invokeFrame = -1, tweenFrame = -1;
    host->StartCoroutine([&, s]() -> Routine {
        co_await WaitSeconds{s};
        routineFrame = Time::frameCount();
    });
    host->Invoke("Due", s, [&] { invokeFrame = Time::frameCount(); });
    float v = 0.0f;
    Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f)
        .SetDelay(s)
        .OnStart([&] { tweenFrame = Time::frameCount(); });
    RunPastDue();
    EXPECT_EQ(routineFrame, ExpectedFrame());
    EXPECT_EQ(invokeFrame, ExpectedFrame());
    EXPECT_EQ(tweenFrame, ExpectedFrame());
}

TEST_P(TweenTimingTest, SequencePositionsAreReachedOnTheDueFrameOnce) {
    const float s = GetParam().seconds;
    int insertFrame = -1, appendFrame = -1, tweenFrame = -1, calls = 0;
    float v = 0.0f;
    Sequence seq = Tweens::NewSequence();
    // The interval ends at s, so the inserted callback, the appended one and the start of the
    // tween all fall at the same position.
    seq.AppendInterval(s);
    seq.InsertCallback(s, [&] {
        insertFrame = Time::frameCount();
        ++calls;
    });
    seq.AppendCallback([&] {
        appendFrame = Time::frameCount();
        ++calls;
    });
    seq.Append(Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f)
                   .OnStart([&] { tweenFrame = Time::frameCount(); }));
    RunPastDue();
    EXPECT_EQ(insertFrame, ExpectedFrame());
    EXPECT_EQ(appendFrame, ExpectedFrame());
    EXPECT_EQ(tweenFrame, ExpectedFrame());
    // The extra frames in RunPastDue would expose a callback that runs again after its time.
    EXPECT_EQ(calls, 2);
}

// Steps such as 1/30 and 1/60 have no exact binary form, so their sums can land just beside the
// due time. The cases run from 3 to 150 frames.
INSTANTIATE_TEST_SUITE_P(FixedSteps, TweenTimingTest,
                         ::testing::Values(TimingCase{30.0, 0.1f}, TimingCase{30.0, 0.7f},
                                           TimingCase{50.0, 0.3f}, TimingCase{50.0, 1.0f},
                                           TimingCase{60.0, 0.5f}, TimingCase{60.0, 1.0f},
                                           TimingCase{60.0, 2.5f}),
                         CaseName);

}  // namespace
