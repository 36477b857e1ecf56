// The timed buffs: one countdown per kind, the time away taken off at start-up and on return,
// the file that keeps them across runs, and the cooldown the ad manager asks for.
#include <gtest/gtest.h>

#include <fstream>

#include "activities/BuffTimeMgr.h"
#include "core/NTimerItem.h"
#include "engine/Engine.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/core/StoreFixture.h"

namespace {

class BuffTimeMgrTest : public StoreTest {
protected:
    static BuffTimeMgr& Mgr() { return BuffTimeMgr::GetInstance(); }
    static int Left(BuffTimeEnum kind) {
        auto item = Mgr().GetBuffItem(kind);
        return item ? item->remainSeconds : -1;
    }
    static size_t Timers() {
        size_t n = 0;
        for (const auto& t : NTimerItem::timerDic) n += static_cast<bool>(t);
        return n;
    }
    void TearDown() override {
        BuffTimeMgr::restartActions.clear();
        StoreTest::TearDown();
    }
};

TEST_F(BuffTimeMgrTest, AddingToARunningBuffLengthensItsOwnCountdown) {
    Mgr().AddBuffTime(BuffTimeEnum::FlyBox, 20);
    Mgr().AddBuffTime(BuffTimeEnum::FlyBox, 60);
    EXPECT_EQ(Left(BuffTimeEnum::FlyBox), 80);
    EXPECT_EQ(Timers(), 1u);
    engine::Engine::RunFor(3.05);
    EXPECT_EQ(Left(BuffTimeEnum::FlyBox), 77);
}

TEST_F(BuffTimeMgrTest, AnEndedBuffLeavesTheMapAndItsFeatureStartsAgain) {
    int restarts = 0;
    BuffTimeMgr::restartActions[BuffTimeEnum::FlyBox] = [&restarts] { ++restarts; };
    Mgr().AddBuffTime(BuffTimeEnum::FlyBox, 2);
    Mgr().AddBuffTime(BuffTimeEnum::RedPackRain, 2);
    engine::Engine::RunFor(1.5);
    EXPECT_EQ(restarts, 0);
    EXPECT_FALSE(Mgr().IsBuffClear(BuffTimeEnum::FlyBox));
    engine::Engine::RunFor(1.0);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(Mgr().GetBuffItem(BuffTimeEnum::FlyBox), nullptr);
    EXPECT_EQ(Mgr().GetBuffItem(BuffTimeEnum::RedPackRain), nullptr);
    EXPECT_TRUE(Mgr().IsBuffClear(BuffTimeEnum::FlyBox));
    EXPECT_EQ(Timers(), 0u);
}

// A saved manager in a new run, the device clock moved by `away` seconds in between.
TEST_F(BuffTimeMgrTest, TheTimeAwayComesOffEveryBuffAtTheNextStart) {
    struct Case {
        const char* name;
        double away;
        int seconds;
        int left;  // -1: removed
    };
    for (const Case& c : {Case{"30 s away", 30, 50, 20}, Case{"two days away: one day comes off", 2 * 86400, 90000, 3600},
                          Case{"the clock set back", -100, 50, 150}, Case{"exactly the time left", 50, 50, -1}}) {
        SCOPED_TRACE(c.name);
        Mgr().itemList.clear();
        Mgr().AddBuffTime(BuffTimeEnum::FlyBox, c.seconds);
        Mgr().SaveMgr();
        Restart();  // the timers and the manager go with the run
        engine::DateTime::OffsetClock(c.away);
        Mgr().InitWorking(true);
        EXPECT_EQ(Left(BuffTimeEnum::FlyBox), c.left);
        EXPECT_EQ(Timers(), c.left > 0 ? 1u : 0u);
        engine::DateTime::OffsetClock(-c.away);
    }
}

TEST_F(BuffTimeMgrTest, WithoutASavedTimeNothingComesOffAndNowIsStored) {
    Mgr().AddBuffTime(BuffTimeEnum::SuppleSign, 40);
    ASSERT_FALSE(engine::PlayerPrefs::HasKey(BuffTimeMgr::timeSaveKey));
    Mgr().InitWorking(false);
    EXPECT_EQ(Left(BuffTimeEnum::SuppleSign), 40);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(BuffTimeMgr::timeSaveKey));
    EXPECT_EQ(Timers(), 1u);  // only AddBuffTime's: a return starts no second one
}

TEST_F(BuffTimeMgrTest, AFileThatDoesNotReadStartsEmptyWithOneLine) {
    std::ofstream(BuffTimeMgr::savePath()) << "{\"itemList\": [{\"buffEnum\": \"x\"}]}";
    EXPECT_TRUE(Mgr().itemList.empty());
    EXPECT_TRUE(Logged("buffTimeSave.dat does not read"));
}

TEST_F(BuffTimeMgrTest, TheAdCooldownIsNoneWhileNoKindHasWatchesLeft) {
    EXPECT_EQ(Mgr().GetAdCoolDown({BuffTimeEnum::BuadAdCooldown, BuffTimeEnum::GDTAdCooldown}), -1);
    Mgr().AddBuffTime(BuffTimeEnum::BuadAdCooldown, 30);
    EXPECT_EQ(Mgr().GetAdCoolDown({BuffTimeEnum::BuadAdCooldown, BuffTimeEnum::GDTAdCooldown}), -1);
}

// A buff that ran out while the app was away: its timer must not end the next buff of the kind.
TEST_F(BuffTimeMgrTest, ABuffStartedAfterAReturnKeepsItsFullTimeAndOneTimer) {
    int restarts = 0;
    BuffTimeMgr::restartActions[BuffTimeEnum::FlyBox] = [&restarts] { ++restarts; };
    Mgr().AddBuffTime(BuffTimeEnum::FlyBox, 20);
    Mgr().SaveMgr();
    engine::DateTime::OffsetClock(60);  // away for a minute, the timers paused meanwhile
    Mgr().InitWorking(false);
    EXPECT_EQ(Mgr().GetBuffItem(BuffTimeEnum::FlyBox), nullptr);
    EXPECT_EQ(restarts, 1) << "the box comes back after the rest that ended while away";
    EXPECT_EQ(Timers(), 0u);
    Mgr().AddBuffTime(BuffTimeEnum::FlyBox, 60);
    EXPECT_EQ(Timers(), 1u);
    engine::Engine::RunFor(2.05);
    EXPECT_EQ(Left(BuffTimeEnum::FlyBox), 58);
    EXPECT_EQ(restarts, 1);
    engine::DateTime::OffsetClock(-60);
}

// An old timer ending while the map holds a newer item of its kind leaves the newer one alone.
TEST_F(BuffTimeMgrTest, AnEndingTimerRemovesOnlyItsOwnItem) {
    Mgr().AddBuffTime(BuffTimeEnum::RedPackRain, 1);
    auto stale = Mgr().GetBuffItem(BuffTimeEnum::RedPackRain);
    Mgr().itemList[BuffTimeEnum::RedPackRain] = std::make_shared<BuffTimeItem>(BuffTimeEnum::RedPackRain, 30);
    engine::Engine::RunFor(1.05);
    EXPECT_LE(stale->remainSeconds, 0);
    EXPECT_EQ(Left(BuffTimeEnum::RedPackRain), 30);
}

TEST_F(BuffTimeMgrTest, AStartAfterABuffWasAddedStartsNoSecondTimer) {
    Mgr().AddBuffTime(BuffTimeEnum::FlyPackRest, 40);
    Mgr().InitWorking(true);
    EXPECT_EQ(Timers(), 1u);
    engine::Engine::RunFor(3.05);
    EXPECT_EQ(Left(BuffTimeEnum::FlyPackRest), 37);
}

}  // namespace
