// The flying reward box's reports on the local server: at most twice the best draw of its
// task's prize, while that task has finishes left, and 50 a day; a report out of bounds is
// refused with -5 and credits nothing. The day's limit is also checked across a restart of
// the server on its database.
#include <gtest/gtest.h>

#include "RewardServerTestSupport.h"
#include "tools/reward-server/RewardBounds.h"

namespace rstest {
namespace {

class FlyBoxBoundTest : public RewardServerFixture {
protected:
    // The shipped task table with the fly-box task's count raised, so that the day's limit,
    // not the task, is the one met.
    static rewardserver::ServerSettings Settings(int flyBoxCount) {
        rewardserver::ServerSettings s = TestSettings();
        for (rewardserver::TaskConfig& task : s.tasks)
            if (task.targetId == rewardserver::kFlyBoxTarget) task.taskCount = task.targetCount = flyBoxCount;
        return s;
    }
    void Start(int flyBoxCount, std::string db = ":memory:") {
        StartServer(Settings(flyBoxCount), std::move(db));
        sid = Login("dev-box")["sid"];
    }
    HttpReply Box(int64_t extra) {
        json body = SessionBody("dev-box", sid);
        body.update({{"targetType", 100}, {"targetId", 2012}, {"targetExtra", extra}, {"finishCount", 1}});
        return Post("/event.php", body);
    }
    int64_t Balance() { return server_->Store()->FindByDevice("dev-box")->score; }

    std::string sid;
};

TEST_F(FlyBoxBoundTest, TheMostIsTwiceTheBestDrawOfTheTasksPrize) {
    struct Case {
        int64_t prize, most;
    };
    for (Case c : {Case{1000, 998}, Case{0, 0}, Case{1, 0}, Case{3, 0}, Case{4, 2}, Case{301, 300}})
        EXPECT_EQ(rewardserver::FlyBoxMostPerReport(c.prize), c.most) << c.prize;
    const rewardserver::RewardBound* row = rewardserver::FindRewardBound(100, 2012);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->dailyCount, 50);
}

TEST_F(FlyBoxBoundTest, AnAmountAboveTheBoundIsRefusedAndCreditsNothing) {
    Start(60);
    const int64_t start = Balance();
    struct Case {
        int64_t extra;
        bool paid;
    };
    int64_t expected = start;
    for (Case c : {Case{999, false}, Case{-1, false}, Case{998, true}, Case{166, true}}) {
        HttpReply r = Box(c.extra);
        EXPECT_EQ(r.Result(), c.paid ? "success" : "error") << c.extra << " " << r.text;
        if (c.paid) {
            expected += c.extra;
        } else {
            EXPECT_EQ(r.body["status"], -5) << c.extra;
            EXPECT_TRUE(r.body.contains("retMsg"));
        }
    }
    EXPECT_EQ(Balance(), expected);
}

TEST_F(FlyBoxBoundTest, TheFiftyFirstBoxOfTheDayIsRefusedAlsoAfterARestart) {
    TempFolder folder;
    const std::string db = (folder.Path() / "reward.db").string();
    Start(60, db);
    const int64_t start = Balance();
    for (int i = 0; i < 30; ++i) ASSERT_EQ(Box(10).Result(), "success") << i;
    Start(60, db);  // the server again, on its store
    for (int i = 30; i < 50; ++i) ASSERT_EQ(Box(10).Result(), "success") << i;
    HttpReply over = Box(10);
    EXPECT_EQ(over.Result(), "error");
    EXPECT_EQ(over.body["status"], -5);
    EXPECT_EQ(Balance(), start + 50 * 10);
}

TEST_F(FlyBoxBoundTest, ABoxAfterItsTaskIsFinishedIsRefused) {
    Start(10);  // the shipped count
    const int64_t start = Balance();
    for (int i = 0; i < 10; ++i) ASSERT_EQ(Box(100).Result(), "success") << i;
    HttpReply over = Box(100);
    EXPECT_EQ(over.body["status"], -5) << "no finishes left";
    EXPECT_GE(Balance(), start + 10 * 100);
    const int64_t after = Balance();
    EXPECT_EQ(Box(1).body["status"], -5);
    EXPECT_EQ(Balance(), after);
}

}  // namespace
}  // namespace rstest
