/*
 * Checks when timer items and delayed actions fire on the simulated clock, at 50 frames per
 * second. RunSeconds advances the engine, Record() notes the game time of a call in at, and
 * ExpectTimes compares that list with the wanted times. Simulated time carries on between the
 * RunSeconds calls of a test, so wanted times count from the test's start. The static timerDic
 * lists show whether ended timers were taken out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CoreEngineFixture.h"
#include "core/NTimerItem.h"
#include "core/TimeManager.h"
#include "core/TimerItem.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

class TimerItemTest : public CoreEngineTest {
protected:
    // Runs whole seconds at 50 fps and records the game time of each call.
    void RunSeconds(double s) { engine::Engine::RunFor(s, 50.0); }
    std::vector<float> at;
    std::function<void()> Record() {
        return [this] { at.push_back(engine::Time::time()); };
    }
};

void ExpectTimes(const std::vector<float>& got, const std::vector<float>& want) {
    // ASSERT_EQ leaves this helper on a length mismatch, before got[i] or want[i] could be read
    // past the end.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.001f) << i;
}

}  // namespace

TEST_F(TimerItemTest, RepeatingTimerTicksEverySecondUntilDestroyed) {
    TimerItem* t = TimerItem::CreateItem(Record(), 1.0f);
    engine::Ref<engine::GameObject> go = t->gameObject();
    EXPECT_EQ(go->name(), "TimerItem");
    EXPECT_EQ(go->scene(), engine::Engine::dontDestroyOnLoadScene());
    ASSERT_EQ(TimerItem::timerDic.size(), 1u);
    // Stopping half a second after the third tick keeps the count clear of frame rounding.
    RunSeconds(3.5);
    ExpectTimes(at, {1.0f, 2.0f, 3.0f});
    t->DestoryTimer();
    EXPECT_TRUE(TimerItem::timerDic.empty());
    RunSeconds(2.0);
    EXPECT_EQ(at.size(), 3u);
    EXPECT_FALSE(go);
}

TEST_F(TimerItemTest, PlainCountdownActsOnceAndRemovesItself) {
    engine::Ref<engine::GameObject> go = TimerItem::CreateCooldownItem(Record(), 3)->gameObject();
    RunSeconds(2.9);
    EXPECT_TRUE(at.empty());
    RunSeconds(0.2);
    ExpectTimes(at, {3.0f});
    RunSeconds(5.0);
    EXPECT_EQ(at.size(), 1u);
    EXPECT_FALSE(go);
    EXPECT_TRUE(TimerItem::timerDic.empty());
}

TEST_F(TimerItemTest, RefreshSecondsRestartsTheCount) {
    TimerItem* t = TimerItem::CreateCooldownItem(Record(), 3);
    RunSeconds(2.0);
    t->RefreshSeconds(10);
    // 2.0 + 10 = 12.0: nothing may fire by 11.9, and the old end at 3.0 must not act either.
    RunSeconds(9.9);
    EXPECT_TRUE(at.empty());
    RunSeconds(0.2);
    ExpectTimes(at, {12.0f});
}

TEST_F(TimerItemTest, BuffCountdownSharesTheBuffsCount) {
    auto buff = std::make_shared<BuffTimeItem>();
    buff->remainSeconds = 5;
    NTimerItem::CreateCooldownItem(Record(), buff);
    RunSeconds(2.0);
    EXPECT_EQ(buff->remainSeconds, 3);
    buff->remainSeconds = 1;  // the buff manager changed it meanwhile
    // The count goes from 1 to 0 at this tick, so the timer reads the shared object and not a copy
    // of the 5.
    RunSeconds(1.0);
    ExpectTimes(at, {3.0f});
    EXPECT_TRUE(NTimerItem::timerDic.empty());

    auto spent = std::make_shared<BuffTimeItem>();
    NTimerItem::CreateCooldownItem(Record(), spent);  // already at 0: ends at the first tick
    RunSeconds(1.0);
    ExpectTimes(at, {3.0f, 4.0f});
}

TEST_F(TimerItemTest, CountdownsWithoutActionOrWithAThrowingOneStillEnd) {
    engine::Ref<engine::GameObject> silent = NTimerItem::CreateCooldownItem(nullptr, 2)->gameObject();
    engine::Ref<engine::GameObject> failing =
        TimerItem::CreateCooldownItem([] { throw std::runtime_error("view gone"); }, 1)->gameObject();
    RunSeconds(2.1);
    EXPECT_FALSE(silent);
    EXPECT_FALSE(failing);
    EXPECT_TRUE(Logged("view gone"));
    EXPECT_TRUE(TimerItem::timerDic.empty());
    EXPECT_TRUE(NTimerItem::timerDic.empty());
}

TEST_F(TimerItemTest, PauseAndResumeStartTheIntervalAfresh) {
    TimerItem::CreateItem(Record(), 1.0f);
    NTimerItem* n = NTimerItem::CreateItem([] {}, 1.0f);
    RunSeconds(1.5);
    TimerItem::PauseTimerItem();
    RunSeconds(2.0);
    ExpectTimes(at, {1.0f});
    EXPECT_TRUE(n->IsInvoking("ActionCallback"));  // the other list is untouched
    TimerItem::ResumeTimerItem();
    // Resuming at 3.5 waits a full interval, to 4.5; carrying on the half second left at the pause
    // would give 4.0.
    RunSeconds(1.0);
    ExpectTimes(at, {1.0f, 4.5f});
}

TEST_F(TimerItemTest, DelayedActionNeedsTheSceneObject) {
    int runs = 0;
    TimeManager::DelayExcuteAction(0.5f, [&] { ++runs; });
    RunSeconds(1.0);
    EXPECT_EQ(runs, 0);  // no delayed-action object: dropped

    engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    ASSERT_TRUE(TimeManager::instance);
    TimeManager::DelayExcuteAction(0.5f, [&] { ++runs; });
    // 0.5 s is 25 frames of 0.02 s: 24 have run here, 26 after the next step.
    RunSeconds(0.48);
    EXPECT_EQ(runs, 0);
    RunSeconds(0.04);
    EXPECT_EQ(runs, 1);
    RunSeconds(2.0);
    // Still one: the request dropped earlier is not run later on.
    EXPECT_EQ(runs, 1);
}
