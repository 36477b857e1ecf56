/*
 * Drives the attribution manager against a fake SDK and checks which events leave it for watched
 * videos, passed levels and a return on a later day. The fixture installs the fake before it
 * initializes the manager, so the start-up call lands in the fake. Videos then go through Watch,
 * which hands back the event names they added, while the engine clock is moved to change the day.
 * The install time and the video count sit in player preferences, so a test can preset them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "monetization/AppsflyerMgr.h"
#include "sdk/AttributionSdk.h"
#include "tests/core/StoreFixture.h"

namespace {

using Strings = std::vector<std::string>;
// 24 * 60 * 60 * 1000, in the milliseconds that SetClock takes.
constexpr int64_t kDayMs = 86400000;

class AttributionMilestonesTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        fake = std::make_shared<sdk::FakeAttributionSdk>();
        sdk::AttributionSdk::Install(fake);
        AppsflyerMgr::Initialize("devkey-of-22-letters00");
    }
    void TearDown() override {
        // The installed SDK is global state: left in place, this fake would still be there for the
        // next test.
        sdk::AttributionSdk::Install(nullptr);
        StoreTest::TearDown();
    }
    // The events of the next n videos.
    Strings Watch(int n) {
        // Marks the end of the list before the videos run, so older events stay out of the result.
        size_t from = fake->Events().size();
        for (int i = 0; i < n; ++i) AppsflyerMgr::TrackWatchAd();
        Strings out;
        for (size_t i = from; i < fake->Events().size(); ++i) out.push_back(fake->Events()[i].name);
        return out;
    }

    std::shared_ptr<sdk::FakeAttributionSdk> fake;
};

}  // namespace

TEST_F(AttributionMilestonesTest, TheSdkStartsWithTheKeyAndTheInstallTimeIsKept) {
    EXPECT_EQ(fake->DevKey(), "devkey-of-22-letters00");
    EXPECT_EQ(fake->AppId(), "com.tamblewick.vexmarrow");
    const std::string stored = engine::PlayerPrefs::GetString(AppsflyerMgr::InstallTimeKey);
    // 2024-03-07 10:00:00 as ticks since year 1.
    EXPECT_EQ(stored, "638454024000000000");
    engine::DateTime::SetClock(kStartMs + 3 * kDayMs);
    // A second start three days on must read the stored time back instead of stamping the moved
    // clock.
    AppsflyerMgr::Initialize("k");
    EXPECT_EQ(AppsflyerMgr::installTime.ToString(), "2024-03-07 10:00:00");
    // An unreadable install time is tick 0: every day is later.
    engine::PlayerPrefs::SetString(AppsflyerMgr::InstallTimeKey, "soon");
    AppsflyerMgr::Initialize("k");
    EXPECT_EQ(AppsflyerMgr::installTime.Year(), 1);
    EXPECT_TRUE(AppsflyerMgr::IsLaterDayThanInstall());
}

struct VideoMilestone {
    int nth;
    Strings events;
};

class VideoMilestoneTest : public AttributionMilestonesTest, public ::testing::WithParamInterface<VideoMilestone> {};

TEST_P(VideoMilestoneTest, TheNthVideoOnTheInstallDaySendsItsMilestone) {
    // Presets the count one short, so a single video becomes the nth: 39 stored plus one watched
    // gives video40.
    engine::PlayerPrefs::SetInt(AppsflyerMgr::WatchAdCountKey, GetParam().nth - 1);
    EXPECT_EQ(Watch(1), GetParam().events);
}

// Covers counts with a milestone of their own and counts without one: 35, 45 and 101 send the
// plain completion event alone.
INSTANTIATE_TEST_SUITE_P(Counts, VideoMilestoneTest,
                         ::testing::Values(VideoMilestone{1, {"RewardedAdCompleted", "video1"}},
                                           VideoMilestone{4, {"RewardedAdCompleted", "video4"}},
                                           VideoMilestone{5, {"RewardedAdCompleted", "video5"}},
                                           VideoMilestone{35, {"RewardedAdCompleted"}},
                                           VideoMilestone{40, {"RewardedAdCompleted", "video40"}},
                                           VideoMilestone{45, {"RewardedAdCompleted"}},
                                           VideoMilestone{100, {"RewardedAdCompleted", "video100"}},
                                           VideoMilestone{101, {"RewardedAdCompleted"}}));

TEST_F(AttributionMilestonesTest, ThePlayersReturnIsSentOnceAtTheFirstVideoOfALaterDay) {
    Watch(12);
    engine::DateTime::SetClock(kStartMs + kDayMs);
    // The count runs on from the install day, so this is video 13: it has passed 10, 5, 4, 3, 2
    // and 1, and all six go out, highest first, before _DAY2. The extra parentheses keep the
    // commas of the list from splitting the macro's arguments.
    EXPECT_EQ(Watch(1), (Strings{"RewardedAdCompleted", "_DAY_2_VIDEO10", "_DAY_2_VIDEO5", "_DAY_2_VIDEO4",
                                 "_DAY_2_VIDEO3", "_DAY_2_VIDEO2", "_DAY_2_VIDEO1", "_DAY2"}));
    EXPECT_EQ(Watch(1), Strings{"RewardedAdCompleted"});
    // Video 15 is new on both scales, so the total's milestone and the later day's are sent
    // together.
    EXPECT_EQ(Watch(1), (Strings{"RewardedAdCompleted", "video15", "_DAY_2_VIDEO15"}));
    // The flags outlive the run.
    Restart();
    AppsflyerMgr::Initialize("k");
    EXPECT_EQ(Watch(1), Strings{"RewardedAdCompleted"});
}

TEST_F(AttributionMilestonesTest, ALaterDayOfAnotherYearCountsEvenWithASmallerDayOfTheYear) {
    // 7 March 2024 is day 67 of a 366-day year, and 67 + 300 = 367 is day 1 of 2025. Comparing the
    // day of the year alone would put 1 before 67 and miss the return.
    engine::DateTime::SetClock(kStartMs + 300 * kDayMs);  // 2025-01-01
    EXPECT_TRUE(AppsflyerMgr::IsLaterDayThanInstall());
    EXPECT_EQ(Watch(1), (Strings{"RewardedAdCompleted", "video1", "_DAY_2_VIDEO1", "_DAY2"}));
}

TEST_F(AttributionMilestonesTest, EveryFiftiethLevelIsSent) {
    for (int level : {49, 50, 100, 120, 150}) AppsflyerMgr::TrackStageLevelPassed(level);
    Strings names;
    for (const auto& e : fake->Events()) names.push_back(e.name);
    EXPECT_EQ(names, (Strings{"LEVEL50", "LEVEL100", "LEVEL150"}));
    // The event's name serves again as the key of its one value.
    EXPECT_EQ(fake->Events()[0].values, (sdk::AttributionSdk::Values{{"LEVEL50", "1"}}));
}
