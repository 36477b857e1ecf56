/*
 * Drives coroutines through the engine frame by frame and checks when each step runs, which events
 * end a routine early and how long a wait lasts. A test starts a routine on a Behaviour, which
 * runs its first step inside StartCoroutine, then advances frames and compares what the routine
 * wrote through its captures: counters, flags or log entries. Expected numbers rest on frames of
 * 0.02 s and on a frame count that starts from 0 in each test, so a wait of 0.1 s ends in frame 5.
 * The fixture's errors list shows how many failures were logged.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/AsyncOperation.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"

using namespace engine;

namespace {

class Host : public Behaviour {};

// Gives each test a fresh active object with one bare Behaviour to start routines on. Both raw
// pointers go stale once a test destroys go, so nothing may use host after that.
class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = GameObject::Create("Host");
        host = go->AddComponent<Host>();
    }
    GameObject* go = nullptr;
    Host* host = nullptr;
    std::vector<std::string> log;
};

TEST_F(RoutineTest, StartingRunsAtOnceToTheFirstWait) {
    host->StartCoroutine([this]() -> Routine {
        log.push_back("a");
        co_await NextFrame{};
        log.push_back("b");
    });
    // No frame has run yet, so "a" can only have been logged inside StartCoroutine itself.
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButTheRunningOneFinishesItsStep) {
    int ticks = 0;
    bool tailRan = false, afterWait = false;
    host->StartCoroutine([&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    });
    // This one deactivates its own object, then goes on to the end of its step.
    host->StartCoroutine([&]() -> Routine {
        co_await NextFrame{};
        go->SetActive(false);
        tailRan = true;
        co_await NextFrame{};
        afterWait = true;
    });
    Frame();
    EXPECT_TRUE(tailRan);
    // Taken after the stop, so the check below does not depend on how often the loop ran before
    // it. Making the object active again must not revive the loop, or ticks would grow by 3.
    int before = ticks;
    go->SetActive(true);
    Engine::RunFrames(3);
    EXPECT_EQ(ticks, before) << "a stopped routine is never resumed";
    EXPECT_FALSE(afterWait);
    // With no wait in the body, the routine is finished before StartCoroutine returns, and the
    // handle it yields already reports not running.
    Coroutine ended = host->StartCoroutine([]() -> Routine { co_return; });
    EXPECT_FALSE(host->IsCoroutineRunning(ended)) << "ran to its end at once";
    go->SetActive(false);
    // A refused start yields a handle that tests false, and the count below shows that this is the
    // one error logged in the whole test.
    EXPECT_FALSE(host->StartCoroutine([]() -> Routine { co_await NextFrame{}; }));
    EXPECT_EQ(errors.size(), 1u) << "starting on an inactive object is refused with a log line";
}

TEST_F(RoutineTest, NestedRoutineResumesTheOuterInTheSameFrame) {
    int innerEndFrame = -1, outerResumeFrame = -1;
    struct Nested : Behaviour {
        int* innerEnd;
        Routine Inner() {
            co_await WaitSeconds{0.1f};
            *innerEnd = Time::frameCount();
        }
    };
    auto* n = go->AddComponent<Nested>();
    n->innerEnd = &innerEndFrame;
    n->StartCoroutine([&, n]() -> Routine {
        // The outer routine is suspended until Inner's body has ended, then goes on within the
        // same frame instead of losing one to the hand-over.
        co_await n->Inner();
        outerResumeFrame = Time::frameCount();
        co_await n->Inner();  // a second one after the first
    });
    Engine::RunFrames(5);
    // 0.1 s at 0.02 s a frame ends in frame 5. The second Inner starts in that frame with its full
    // wait ahead, so it cannot overwrite the 5 within these five frames.
    EXPECT_EQ(innerEndFrame, 5);
    EXPECT_EQ(outerResumeFrame, 5);
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroRealtimeOnesDoNot) {
    bool scaled = false, realtime = false;
    host->StartCoroutine([&]() -> Routine {
        co_await WaitSeconds{0.5f};
        scaled = true;
    });
    host->StartCoroutine([&]() -> Routine {
        co_await WaitSecondsRealtime{0.5f};
        realtime = true;
    });
    // Both waits are already pending here, so the change of scale has to act on waits that began
    // at normal speed.
    Time::SetTimeScale(0.0f);
    Engine::RunFor(1.0);
    EXPECT_TRUE(realtime);
    EXPECT_FALSE(scaled);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    Time::SetTimeScale(1.0f);
    // Scaled time stood still for the whole second, so the full 0.5 s is still to come: 24 frames
    // give 0.48 s, and the 25th reaches 0.50 s.
    Engine::RunFrames(24);
    EXPECT_FALSE(scaled);
    Frame();
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, WaitSecondsEndsOnTheFrameTimeReachesIt) {
    // Table: wait, 50 fps frames until it ends.
    struct Case {
        float seconds;
        // Frames from the start to the resume: the wait divided by 0.02 s, rounded up, and at
        // least 1. So 0.021 s takes 2 frames, while 0 and -3 s still take one.
        int frames;
    } cases[] = {{0.0f, 1}, {0.02f, 1}, {0.021f, 2}, {1.0f, 50}, {-3.0f, 1}};
    for (const Case& c : cases) {
        int endFrame = -1;
        int start = Time::frameCount();
        // The routine writes to locals of this loop pass by reference, so it has to end within the
        // pass. The 60 frames below cover the longest wait, which takes 50.
        host->StartCoroutine([&]() -> Routine {
            co_await WaitSeconds{c.seconds};
            endFrame = Time::frameCount();
        });
        Engine::RunFrames(60);
        EXPECT_EQ(endFrame - start, c.frames) << "wait " << c.seconds;
    }
}

TEST_F(RoutineTest, WaitUntilIsTestedOncePerFrame) {
    int tests = 0;
    bool flag = false, done = false;
    host->StartCoroutine([&]() -> Routine {
        co_await WaitUntil{[&] {
            ++tests;
            return flag;
        }};
        done = true;
    });
    EXPECT_EQ(tests, 1);  // tested when awaited
    Engine::RunFrames(3);
    // One test at the await plus one in each of 3 frames makes 4. The frame after flag is set adds
    // the fifth, and the routine resumes in that same frame.
    EXPECT_EQ(tests, 4);
    flag = true;
    Frame();
    EXPECT_EQ(tests, 5);
    EXPECT_TRUE(done);
    bool whileDone = false;
    host->StartCoroutine([&]() -> Routine {
        // WaitWhile is the inverse: flag is still true from above, so the routine stays suspended
        // until flag is cleared.
        co_await WaitWhile{[&] { return flag; }};
        whileDone = true;
    });
    Frame();
    EXPECT_FALSE(whileDone);
    flag = false;
    Frame();
    EXPECT_TRUE(whileDone);
}

TEST_F(RoutineTest, AwaitingAnAsyncOperationResumesInTheFrameItIsMarkedDone) {
    auto op = std::make_shared<AsyncOperation>();
    AsyncOperation byRef;
    int sharedFrame = -1, refFrame = -1;
    // Two forms of await are covered: op is a shared pointer copied into the lambda, while byRef
    // is a local awaited directly and must outlive the routine's use of it.
    host->StartCoroutine([&, op]() -> Routine {
        co_await op;
        sharedFrame = Time::frameCount();
    });
    host->StartCoroutine([&]() -> Routine {
        co_await byRef;
        refFrame = Time::frameCount();
        co_await byRef;  // already done: no wait
        refFrame += 100;
    });
    Engine::RunFrames(3);
    // Frames 1 to 3 have passed, and the four below are 4 to 7. Marking in the Input phase comes
    // early enough for the waiting routine to resume in the same frame.
    int hook = Engine::AddPhaseHook(FramePhase::Input, [&] {
        if (Time::frameCount() == 5) op->MarkDone();
        if (Time::frameCount() == 6) byRef.MarkDone();
    });
    Engine::RunFrames(4);
    Engine::RemovePhaseHook(hook);
    EXPECT_EQ(sharedFrame, 5);
    // Resumed in frame 6, then 100 added once the second await let the routine through.
    EXPECT_EQ(refFrame, 106);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateInTheSameFrame) {
    struct Late : Behaviour {
        std::vector<std::string>* log;
        void LateUpdate() override { log->push_back("late"); }
    };
    go->AddComponent<Late>()->log = &log;
    Frame();
    // Drops the "late" entry of frame 1, so the log holds frame 2 alone.
    log.clear();
    host->StartCoroutine([this]() -> Routine {
        co_await EndOfFrame{};
        log.push_back("end" + std::to_string(Time::frameCount()));
    });
    Frame();
    // The routine was started before frame 2 began, yet its entry follows "late", which places the
    // resume after LateUpdate of that frame.
    EXPECT_EQ(log, (std::vector<std::string>{"late", "end2"}));
}

TEST_F(RoutineTest, DueRoutinesResumeInStartOrder) {
    for (int i = 0; i < 3; ++i) {
        // Later starts wait less but all come due in frame 2 (t = 0.04).
        host->StartCoroutine([this, i]() -> Routine {
            // The waits are 0.039, 0.034 and 0.029 s, each above 0.02 and below 0.04. Resuming by
            // due time would log 2, 1, 0; start order is what counts within a frame.
            co_await WaitSeconds{0.039f - 0.005f * i};
            log.push_back(std::to_string(i));
        });
    }
    Engine::RunFor(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(RoutineTest, StopByHandleByNameAndAll) {
    int a = 0, b = 0, c = 0;
    // Builds an endless counting routine. The inner lambda copies the pointer, since loop's own
    // parameter is gone by the time the routine runs, and the routine reads n through that lambda
    // after each wait.
    auto loop = [](int* n) {
        return [n]() -> Routine {
            for (;;) {
                ++*n;
                co_await NextFrame{};
            }
        };
    };
    Coroutine ha = host->StartCoroutine(loop(&a));
    host->StartCoroutine("Blink", loop(&b));
    host->StartCoroutine("Blink", loop(&b));
    host->StartCoroutine(loop(&c));
    EXPECT_TRUE(host->IsCoroutineRunning(ha));
    host->StopCoroutine(ha);
    EXPECT_FALSE(host->IsCoroutineRunning(ha));
    // Two routines share this name, and both must stop.
    host->StopCoroutine("Blink");
    Frame();
    // Each loop counts once on starting. a stays at 1 and b at 1 + 1 = 2 because they were stopped
    // before the frame; c gets one more tick, 1 + 1 = 2.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 2);
    host->StopAllCoroutines();
    Frame();
    EXPECT_EQ(c, 2);
    host->StopCoroutine(ha);  // stale handle: nothing happens
}

TEST_F(RoutineTest, AnExceptionEndsThatRoutineOnlyAndReachesAnAwaitingOuter) {
    bool other = false, caught = false;
    struct Failing : Behaviour {
        Routine Boom() {
            co_await NextFrame{};
            throw std::runtime_error("no reply");
        }
    };
    auto* f = go->AddComponent<Failing>();
    // Nothing catches here, so the exception leaves the outer routine and ends up as a log line.
    f->StartCoroutine([f]() -> Routine { co_await f->Boom(); });
    f->StartCoroutine([&, f]() -> Routine {
        try {
            co_await f->Boom();
        } catch (const std::runtime_error&) {
            caught = true;
        }
    });
    host->StartCoroutine([&]() -> Routine {
        co_await WaitSeconds{0.1f};
        other = true;
    });
    Engine::RunFor(0.2);
    EXPECT_TRUE(caught);
    EXPECT_TRUE(other);
    // Boom threw twice but one error is logged: the exception caught by the awaiting routine
    // counts as handled.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no reply"), std::string::npos);
}

TEST_F(RoutineTest, DestroyingTheHostEndsItsRoutinesAndFreesTheirFrames) {
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    // Moving the pointer in makes the lambda the sole owner, so watch expires exactly when the
    // lambda's captures are destroyed.
    host->StartCoroutine([keep = std::move(alive)]() -> Routine {
        for (;;) co_await WaitSeconds{1.0f};
    });
    EXPECT_FALSE(watch.expired());
    Object::Destroy(go);
    // Destroy leaves the object in place until a frame runs, so the check has to come after it.
    Frame();
    EXPECT_TRUE(watch.expired()) << "the routine and the lambda holding its captures are gone";
}

TEST_F(RoutineTest, RoutineOnAnotherObjectsBehaviourDiesWithThatObject) {
    GameObject* other = GameObject::Create("Other");
    auto* otherHost = other->AddComponent<Host>();
    int ticks = 0;
    otherHost->StartCoroutine([&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    });
    Frame();
    Object::Destroy(other);
    Frame();
    // The count is read one frame after the destruction, so only ticks from later frames would
    // fail the test.
    int at = ticks;
    Engine::RunFrames(3);
    EXPECT_EQ(ticks, at);
}

}  // namespace

namespace {

TEST_F(RoutineTest, ARoutineThatDestroysItsHostAtOnceFinishesItsStepAndEnds) {
    struct Piece : Behaviour {
        int value = 7;
        int* seen;
        bool* resumed;
        Routine Run() {
            co_await NextFrame{};
            DestroyImmediate(gameObject());
            *seen = value;  // the object's memory lives to the end of the frame
            co_await NextFrame{};
            *resumed = true;
        }
    };
    int seen = 0;
    bool resumed = false;
    auto* p = go->AddComponent<Piece>();
    p->seen = &seen;
    p->resumed = &resumed;
    // Passes a Routine made by a member function instead of a lambda. Its body reaches value, seen
    // and resumed through the object itself, which is what makes the read after DestroyImmediate a
    // real test.
    p->StartCoroutine(p->Run());
    Engine::RunFrames(3);
    EXPECT_EQ(seen, 7);
    EXPECT_FALSE(resumed);
}

}  // namespace

namespace {

TEST_F(RoutineTest, APredicateMayDestroyItsHostOrStopItsRoutineWhileItIsTested) {
    // The captures live on the heap, so freeing them during the call would be caught.
    enum Act { Destroy, Stop, Nothing };
    // Each pass lets the predicate return true after destroying the host, stopping the routine, or
    // doing neither. Only the last may resume: a true result does not override a stop made during
    // the test.
    for (Act act : {Destroy, Stop, Nothing}) {
        GameObject* obj = GameObject::Create("Piece");
        Ref<GameObject> handle(obj);
        auto* h = obj->AddComponent<Host>();
        // 64 characters are too long for the usual in-object string buffer, so the text is on the
        // heap.
        std::string label(64, 'p');
        bool trigger = false, resumed = false;
        size_t seen = 0;
        h->StartCoroutine([&, obj, h, label, act]() -> Routine {
            // Named first: a lambda made inside the co_await expression is mishandled by g++ 12.
            auto ready = [&, obj, h, label, act] {
                if (!trigger) return false;
                if (act == Destroy) Object::DestroyImmediate(obj);
                if (act == Stop) h->StopAllCoroutines();
                // Reads a capture after the host or routine has gone, so the lambda must stay
                // alive until the call returns.
                seen = label.size();
                return true;
            };
            co_await WaitUntil{ready};
            resumed = true;
        });
        Frame();
        trigger = true;
        Frame();
        Engine::RunFrames(2);
        EXPECT_EQ(seen, 64u) << "act " << act;
        EXPECT_EQ(resumed, act == Nothing) << "act " << act;
        EXPECT_EQ(handle.Get() != nullptr, act != Destroy) << "act " << act;
        // Clears up for the Stop and Nothing passes. After Destroy the handle is already null, and
        // the empty errors list shows that this passes without a log line.
        Object::DestroyImmediate(handle);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(RoutineTest, AStoppedRoutineEndsAtItsNextWaitEvenOneAlreadySatisfied) {
    struct Waits : Behaviour {
        Routine Quick(int* runs) {
            ++*runs;
            co_return;
        }
    };
    auto* w = go->AddComponent<Waits>();
    auto done = std::make_shared<AsyncOperation>();
    done->MarkDone();
    enum Kind { Until, While, Operation, Nested };
    for (Kind kind : {Until, While, Operation, Nested}) {
        bool after = false;
        int innerRuns = 0;
        w->StartCoroutine([&, w, done, kind]() -> Routine {
            // Stops the routine from within its own first step. The step goes on, but the next
            // co_await must end it even where the wait would not have suspended.
            w->StopAllCoroutines();  // as a piece that returns itself to its pool
            switch (kind) {
                case Until: co_await WaitUntil{[] { return true; }}; break;
                case While: co_await WaitWhile{[] { return false; }}; break;
                case Operation: co_await done; break;
                case Nested: co_await w->Quick(&innerRuns); break;
            }
            after = true;
        });
        Frame();
        EXPECT_FALSE(after) << "kind " << kind;
        // Quick counts in its first statement, so 0 means that the inner body never began.
        EXPECT_EQ(innerRuns, 0) << "kind " << kind;
    }
    // A routine that is not stopped goes straight through the same waits.
    int innerRuns = 0;
    bool through = false;
    w->StartCoroutine([&, w, done]() -> Routine {
        co_await WaitUntil{[] { return true; }};
        co_await WaitWhile{[] { return false; }};
        co_await done;
        co_await w->Quick(&innerRuns);
        through = true;
    });
    // Checked without running a frame: the four satisfied waits must all pass inside
    // StartCoroutine.
    EXPECT_TRUE(through);
    EXPECT_EQ(innerRuns, 1);
}

TEST_F(RoutineTest, ANaNWaitLastsOneFrameAndKeepsTheOtherWaitsInOrder) {
    std::vector<int> order;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 8; ++i) {
        // Waits grow by 0.02 s from 0.02 to 0.16 s, so each falls due in its own frame, except
        // that number 3 gets NaN. NaN compares false with everything, which could upset any
        // ordering by due time.
        float seconds = i == 3 ? nan : 0.02f * static_cast<float>(i + 1);
        bool realtime = i % 2 == 1;
        host->StartCoroutine([&order, i, seconds, realtime]() -> Routine {
            if (realtime) {
                co_await WaitSecondsRealtime{seconds};
            } else {
                co_await WaitSeconds{seconds};
            }
            order.push_back(i);
        });
    }
    Engine::RunFrames(10);
    // 3 ends in frame 1 along with 0 and comes after it by start order; the others keep the order
    // of their waits, across both clocks.
    EXPECT_EQ(order, (std::vector<int>{0, 3, 1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
