// The bot's plays as --autoplay runs them: the lean boot of a headless play leaves the
// pointer's event system and the drawing ahead out, which changes no result, and a play's
// result does not depend on the plays before it in the same process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoPlay.h"
#include "app/LeanBoot.h"
#include "board/BoardBot.h"
#include "core/MarketVersionChecker.h"
#include "core/SceneControlManager.h"
#include "engine/Log.h"
#include "engine/ui/EventSystem.h"
#include "tests/core/StoreFixture.h"
#include "ui/UIManager.h"

namespace {

class AutoplayTest : public StoreTest {
protected:
    static app::CommandLine Headless() {
        app::CommandLine cl;
        cl.headless = true;
        cl.autoplay = true;
        return cl;
    }
    // One play's result line, on a fresh engine, in a home of its own.
    std::string Play(int level, int seed, const app::LeanBootOptions& boot) {
        bool failed = false;
        const std::string home = Home() + "/play-" + std::to_string(plays_++);
        const BoardBot::Result r = app::AutoplayOnce(Headless(), level, seed, false, home, failed, boot);
        EXPECT_FALSE(failed);
        return BoardBot::ResultLine(r);
    }
    // With the pointer's event system and the sprites drawn ahead, as in the window, or as a
    // headless play boots.
    static app::LeanBootOptions WithPointer(bool on) {
        app::LeanBootOptions boot;
        boot.pointerEvents = on;
        boot.drawAhead = on;
        return boot;
    }

private:
    int plays_ = 0;
};

TEST_F(AutoplayTest, OnlyAHeadlessPlayGoesWithoutPointerEventsAndWithoutDrawingAhead) {
    struct Case {
        bool headless;
        const char* screenshot;
        bool pointerEvents;
        bool drawAhead;
    };
    // No case checks the store's version: a bot play has no store.
    const std::vector<Case> cases = {
        {true, "", false, false},
        {true, "last.png", false, true},
        {false, "", true, true},
        {false, "last.png", true, true},
    };
    for (const Case& c : cases) {
        app::CommandLine cl;
        cl.autoplay = true;
        cl.headless = c.headless;
        cl.screenshot = c.screenshot;
        const app::LeanBootOptions boot = app::AutoplayBootOptions(cl);
        EXPECT_EQ(boot.pointerEvents, c.pointerEvents) << "headless " << c.headless << ", screenshot " << c.screenshot;
        EXPECT_EQ(boot.drawAhead, c.drawAhead) << "headless " << c.headless << ", screenshot " << c.screenshot;
        EXPECT_FALSE(boot.storeVersionCheck) << "headless " << c.headless << ", screenshot " << c.screenshot;
    }
    EXPECT_TRUE(app::LeanBootOptions{}.storeVersionCheck);
}

// A bot play has no reward session and no store: whatever it asks over HTTP stays on the
// machine, and the version checker it builds never asks the store.
TEST_F(AutoplayTest, ABotPlaySendsNothingOffTheMachine) {
    std::vector<std::string> traffic;
    engine::Log::SetTraffic(true);
    const int listener = engine::Log::AddListener([&traffic](engine::LogLevel, const std::string& text) {
        if (text.rfind("HTTP ", 0) == 0) traffic.push_back(text);
    });
    const std::string line = Play(1, 1, app::AutoplayBootOptions(Headless()));
    engine::Log::RemoveListener(listener);
    engine::Log::SetTraffic(false);
    EXPECT_NE(line.find("\"result\":\"win\""), std::string::npos) << line;
    for (const std::string& t : traffic) {
        const bool loopback = t.find("://127.0.0.1") != std::string::npos || t.find("://localhost") != std::string::npos;
        EXPECT_TRUE(loopback) << t;
    }
    ASSERT_NE(UIManager::instance.Get(), nullptr);
    MarketVersionChecker* checker = UIManager::instance->VersionChecker.Get();
    ASSERT_NE(checker, nullptr);  // built as in the game, only without the check
    EXPECT_EQ(checker->GetStoreVersion(), std::nullopt);
    EXPECT_FALSE(MarketVersionChecker::storePageCheck);
}

TEST_F(AutoplayTest, ALeanBootWithoutPointerEventsBuildsEveryOtherManager) {
    for (bool pointer : {true, false, true}) {
        engine::Engine::Reset();
        std::string error;
        ASSERT_TRUE(app::BootLean(error, WithPointer(pointer))) << error;
        EXPECT_EQ(engine::EventSystem::current() != nullptr, pointer) << "pointer events " << pointer;
        EXPECT_NE(SceneControlManager::instance.Get(), nullptr) << "pointer events " << pointer;
        EXPECT_NE(UIManager::instance.Get(), nullptr) << "pointer events " << pointer;
    }
}

// A level with a long festival and one with blocks, each with and without the event system,
// and again after another level's play: one result line for all.
TEST_F(AutoplayTest, AResultDependsNeitherOnPointerEventsNorOnThePlaysBefore) {
    struct Case {
        int level;
        int seed;
    };
    for (const Case& c : std::vector<Case>{{1, 2}, {5, 1}}) {
        const std::string alone = Play(c.level, c.seed, WithPointer(true));
        EXPECT_NE(alone.find("\"result\":\"win\""), std::string::npos) << alone;
        EXPECT_EQ(Play(c.level, c.seed, WithPointer(false)), alone) << "level " << c.level;
        (void)Play(c.level == 1 ? 5 : 1, 3, WithPointer(false));
        EXPECT_EQ(Play(c.level, c.seed, WithPointer(false)), alone) << "level " << c.level << " after another";
    }
}

// A refused level makes the run's status 4 whatever played well before it; a run of plays
// that all reach a result ends 0.
TEST_F(AutoplayTest, ARefusedPlayMakesTheRunsStatusFour) {
    struct Run {
        int first, last, status, refused, lines;
    };
    for (const Run& r : std::vector<Run>{{700, 701, 4, 1, 2}, {701, 701, 4, 1, 1}, {1, 1, 0, 0, 1}}) {
        app::CommandLine cl = Headless();
        cl.level = r.first;
        cl.levelLast = r.last;
        cl.seedFirst = cl.seedLast = 1;
        engine::Engine::Reset();
        testing::internal::CaptureStdout();
        const int status = app::RunAutoplay(cl, Home());
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string which = "levels " + std::to_string(r.first) + "-" + std::to_string(r.last);
        EXPECT_EQ(status, r.status) << which << "\n" << out;
        int lines = 0, refused = 0;
        for (size_t at = 0; (at = out.find('\n', at)) != std::string::npos; ++at) ++lines;
        for (size_t at = 0; (at = out.find("\"result\":\"refused\"", at)) != std::string::npos; ++at) ++refused;
        EXPECT_EQ(lines, r.lines) << which << "\n" << out;
        EXPECT_EQ(refused, r.refused) << which << "\n" << out;
    }
}

}  // namespace

namespace {

TEST_F(AutoplayTest, SwipesReplayOnAShippedLevelAsOnALevelFile) {
    app::CommandLine cl;
    cl.headless = true;
    cl.level = 1;
    cl.swaps = "3,7,D";
    EXPECT_EQ(app::RunLevelFile(cl), 0) << (errors.empty() ? "" : errors.front());
}

TEST_F(AutoplayTest, SwipesOnALevelTheTablesDoNotHoldAreABadCommandLine) {
    app::CommandLine cl;
    cl.headless = true;
    cl.level = 9999;
    cl.swaps = "3,7,D";
    EXPECT_EQ(app::RunLevelFile(cl), 2);
}

// The bot's plays of level 1 and of a level with blocks ask for no sound that has no file.
TEST_F(AutoplayTest, ABotPlayAsksForNoClipWithoutAFile) {
    std::vector<std::string> missing;
    const int listener = engine::Log::AddListener([&missing](engine::LogLevel, const std::string& text) {
        if (text.rfind("Sound: no file", 0) == 0) missing.push_back(text);
    });
    for (int level : {1, 5}) {
        const std::string line = Play(level, 1, app::AutoplayBootOptions(Headless()));
        EXPECT_NE(line.find("\"result\":\"win\""), std::string::npos) << line;
    }
    engine::Log::RemoveListener(listener);
    EXPECT_TRUE(missing.empty()) << missing.front();
}

}  // namespace
