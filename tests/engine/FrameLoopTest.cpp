/*
 * Pins the order of work inside one frame, the clock arithmetic, the drivers that run many frames,
 * the application events and component cloning. The order test has a behaviour and several hooks
 * append numbered labels to one global list, then compares the list after a frame. The other tests
 * read the Time counters, the error lines gathered by the fixture, or the fields of the components
 * they made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/Event.h"
#include "engine/Behaviour.h"
#include "engine/FrameHooks.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

using namespace engine;

namespace {

// Shared by Stepper and the hook lambdas; the fixture empties it before each test. The leading
// number in a label is the step of the frame it belongs to.
std::vector<std::string> g_steps;

class Stepper : public Behaviour {
protected:
    void Start() override {
        g_steps.push_back("3 start");
        // One pass of this loop spans a single frame: it wakes after Update, then again after
        // rendering, so each full frame yields one "5 routine" and one "9 end of frame".
        StartCoroutine([this]() -> Routine {
            for (;;) {
                co_await NextFrame{};
                g_steps.push_back("5 routine");
                co_await EndOfFrame{};
                g_steps.push_back("9 end of frame");
            }
        });
        InvokeRepeating("Tick", 0.02f, 0.02f, [] { g_steps.push_back("5 invoke"); });
    }
    void Update() override { g_steps.push_back("4 update"); }
    void LateUpdate() override { g_steps.push_back("7 late"); }
    void OnDestroy() override { g_steps.push_back("10 destroy"); }
};

class FrameLoopTest : public EngineTest {
protected:
    void SetUp() override {
        // The base goes first because its engine reset may still destroy objects whose hooks write
        // to g_steps; clearing afterwards drops those entries.
        EngineTest::SetUp();
        g_steps.clear();
    }
};

TEST_F(FrameLoopTest, StepsRunInTheirOrder) {
    std::vector<int> hooks;
    hooks.push_back(Engine::AddPhaseHook(FramePhase::Input, [] { g_steps.push_back("2 input"); }));
    int fh = FrameHooks::Add([] { g_steps.push_back("2 frame hooks"); });
    hooks.push_back(Engine::AddPhaseHook(FramePhase::Tweens, [] { g_steps.push_back("6 tweens"); }));
    hooks.push_back(Engine::AddPhaseHook(FramePhase::Render, [] { g_steps.push_back("8 render"); }));
    hooks.push_back(Engine::AddPhaseHook(FramePhase::Cleanup, [] { g_steps.push_back("10 cleanup"); }));
    GameObject* go = GameObject::Create("Stepper");
    go->AddComponent<Stepper>();
    Frame();
    // The first frame only serves to run Start, which sets up the coroutine and the repeating
    // call. Its entries are dropped so that the second frame shows the steady order.
    g_steps.clear();
    // The destroy is deferred, so the object still gets its update, routine, invoke and late steps
    // in the next frame and is destroyed just before the Cleanup hooks.
    Object::Destroy(go);
    Frame();
    for (int id : hooks) Engine::RemovePhaseHook(id);
    FrameHooks::Remove(fh);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"2 input", "2 frame hooks", "4 update", "5 routine",
                                                 "5 invoke", "6 tweens", "7 late", "8 render",
                                                 "9 end of frame", "10 destroy", "10 cleanup"}));
}

TEST_F(FrameLoopTest, DeltaTimeIsCappedThenScaled) {
    // Each row gives the frame length, the time scale and the expected delta. The cap of a third
    // of a second comes before the scale: 1.0 at scale 2 becomes 1/3 and then 2/3, which is above
    // the cap. A negative length counts as zero.
    struct Case {
        double unscaled;
        float scale;
        float delta;
    } cases[] = {{0.02, 1.0f, 0.02f}, {1.0, 1.0f, 1.0f / 3.0f}, {0.02, 0.5f, 0.01f},
                 {1.0, 2.0f, 2.0f / 3.0f}, {-1.0, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        Time::SetTimeScale(c.scale);
        double before = Time::timeAsDouble();
        double unscaledBefore = Time::unscaledTimeAsDouble();
        Engine::RunFrame(c.unscaled);
        EXPECT_FLOAT_EQ(Time::deltaTime(), c.delta) << c.unscaled << " x" << c.scale;
        EXPECT_NEAR(Time::timeAsDouble() - before, c.delta, 1e-6);
        // Unscaled time ignores both the cap and the scale, so the 1.0 second frames advance it by
        // a full second.
        EXPECT_NEAR(Time::unscaledTimeAsDouble() - unscaledBefore, c.unscaled > 0 ? c.unscaled : 0, 1e-9);
    }
    // One frame per row, counting the one with the negative length.
    EXPECT_EQ(Time::frameCount(), 5);
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the last good scale stays";
    EXPECT_EQ(errors.size(), 1u);
    Time::SetRealtimeSinceStartup(100.0);
    Frame();
    EXPECT_NEAR(Time::realtimeSinceStartup(), 100.02, 1e-9);
}

TEST_F(FrameLoopTest, DriversRunFixedStepsAndRunUntilReportsTheOutcome) {
    Engine::RunFor(1.0, 50);
    EXPECT_EQ(Time::frameCount(), 50);
    EXPECT_NEAR(Time::timeAsDouble(), 1.0, 1e-9);
    Engine::RunFrames(3, 0.1);
    EXPECT_EQ(Time::frameCount(), 53);
    int start = Time::frameCount();
    // The condition compares with ==, so it holds for one frame only; RunUntil has to test it
    // after each frame and stop there.
    EXPECT_TRUE(Engine::RunUntil([&] { return Time::frameCount() == start + 7; }, 1.0));
    EXPECT_EQ(Time::frameCount(), start + 7);
    EXPECT_FALSE(Engine::RunUntil([] { return false; }, 0.5, 10));
    // Half a second at 10 frames per second is 5 more frames after the earlier 7.
    EXPECT_EQ(Time::frameCount(), start + 12);
}

TEST_F(FrameLoopTest, ARunFrameFromInsideAFrameIsRefused) {
    struct Nester : Behaviour {
        // The inner call is refused with one error line and does not count as a frame, so the
        // counter stays at 1.
        void Update() override { Engine::RunFrame(0.02); }
    };
    GameObject::Create("Nester")->AddComponent<Nester>();
    Frame();
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_EQ(errors.size(), 1u);
}

class AppListener : public Behaviour {
public:
    std::vector<std::string> seen;

protected:
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
};

TEST_F(FrameLoopTest, ApplicationEventsReachEnabledBehavioursOnActiveObjects) {
    auto* on = GameObject::Create("On")->AddComponent<AppListener>();
    auto* off = GameObject::Create("Off")->AddComponent<AppListener>();
    off->gameObject()->SetActive(false);
    Application::SetPaused(true);
    Application::SetPaused(true);  // no change, no call
    Application::SetFocused(false);
    Application::SetFocused(true);
    Application::SetPaused(false);
    EXPECT_FALSE(Application::quitRequested());
    // Quit raises a flag that can be read back; together with NotifyQuit it leads to a single
    // "quit" call.
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::NotifyQuit();
    EXPECT_EQ(on->seen, (std::vector<std::string>{"pause", "blur", "focus", "resume", "quit"}));
    EXPECT_TRUE(off->seen.empty());
    // Destroys both listeners, so on and off must not be read after this line.
    Engine::Reset();
    EXPECT_FALSE(Application::quitRequested());
}

// A copyable component for the clone hook.
class Score : public Behaviour {
public:
    int points = 0;
    Event<int> changed;
    int awakes = 0;
    VEX_COMPONENT_CLONE(Score)

protected:
    void Awake() override { ++awakes; }
};

TEST_F(FrameLoopTest, CloneHookCopiesFieldsButNotEngineState) {
    GameObject* src = GameObject::Create("Source");
    auto* s = src->AddComponent<Score>();
    s->points = 42;
    s->changed.Add([](int) {});
    s->SetEnabled(false);
    GameObject* copy = GameObject::Create("Copy");
    // Keeps the clone from waking at once, so the copied awake count can be seen before its own
    // Awake adds to it.
    copy->SetActive(false);
    auto* c = dynamic_cast<Score*>(s->CloneInto(*copy));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject(), copy);
    EXPECT_EQ(c->points, 42);
    EXPECT_FALSE(c->enabled());
    EXPECT_TRUE(c->changed.empty());
    EXPECT_EQ(c->awakes, 1) << "copied the source's count; no Awake of its own yet";
    copy->SetActive(true);
    // Awake runs on activation even though the clone is disabled: the copied 1 becomes 2.
    EXPECT_EQ(c->awakes, 2);
    EXPECT_NE(c->GetInstanceID(), s->GetInstanceID());
    // A transform cannot be cloned into another object; the call returns null.
    EXPECT_EQ(src->transform()->CloneInto(*copy), nullptr);
}

}  // namespace
