// The level prizes on the local server: the lists by type as the device's level clears make
// them, the claim that pays a claimable prize once, and the bounds of client-decided rewards.
#include <gtest/gtest.h>

#include <fstream>

#include "RewardServerTestSupport.h"
#include "tools/reward-server/RewardBounds.h"

namespace rstest {
namespace {

// Drives one device, dev-lp, through level clears and claims and compares its balance with
// startScore, taken at login. ClearLevels reports events to build progress, Prizes shows what that
// progress opened, and Claim pays one entry. Prize statuses run from 0 (not reached) through 1
// (claimable) to 2 (claimed). A report of event 1000 with no extra serves as the balance reading,
// since it pays nothing itself. The settings test at the end needs no server and uses the parsers
// alone.
class LevelPrizeEndpointsTest : public RewardServerFixture {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        rewardserver::ServerSettings s = TestSettings();
        s.achievementPrizeIds = {10101, 10102, 10201};
        // Least and most amount by prize type. Type 2 has equal ends, so its prize is exactly 500
        // and tests can name it; the amounts of type 0 must be read from the list first.
        s.levelPrizeRanges = {{0, {300, 1000}}, {1, {1000, 3000}}, {2, {500, 500}}};
        s.minAppearInterval = 30;
        s.maxAppearInterval = 90;
        // No tasks: an event pays only its bounded reward, and the login event reads the balance.
        s.tasks.clear();
        StartServer(s);
        json login = Login("dev-lp");
        sid = login["sid"];
        startScore = login["score"];
    }

    HttpReply Event(int type, int id, int64_t extra) {
        json body = SessionBody("dev-lp", sid);
        body["targetType"] = type;
        body["targetId"] = id;
        body["targetExtra"] = extra;
        body["finishCount"] = 1;
        return Post("/event.php", body);
    }
    // Each report of event 2001 counts as one cleared level. ASSERT_EQ requires a void function,
    // and a failure leaves only this helper, not the calling test.
    void ClearLevels(int n) {
        for (int i = 0; i < n; ++i) ASSERT_EQ(Event(100, 2001, 0).Result(), "success");
    }
    json Prizes(int type) {
        json body = SessionBody("dev-lp", sid);
        body["type"] = type;
        HttpReply r = Post("/getlevelprizedata.php", body);
        EXPECT_EQ(r.Result(), "success") << r.text;
        return r.body;
    }
    // Both values are json rather than int so that a test can also send a string or null.
    HttpReply Claim(json prizeId, json type) {
        json body = SessionBody("dev-lp", sid);
        body["prizeId"] = prizeId;
        body["type"] = type;
        return Post("/claimlevelprize.php", body);
    }
    // Gives one field of every entry in list order, so a single comparison checks values, order
    // and count. The field must be a number in each entry, or get throws.
    static std::vector<int> Column(const json& list, const char* key) {
        std::vector<int> out;
        for (const json& p : list) out.push_back(p[key].get<int>());
        return out;
    }

    std::string sid;
    int64_t startScore = 0;
};

TEST_F(LevelPrizeEndpointsTest, ListsFollowTheLevelClearsTypeByType) {
    // Twelve clears pass level 10 but not level 20, so the type 1 list below shows both states.
    ClearLevels(12);
    json zero = Prizes(0);
    EXPECT_EQ(zero["minAppearInterval"], 30);
    EXPECT_EQ(zero["maxAppearInterval"], 90);
    ASSERT_EQ(zero["prizeList"].size(), 12u) << "one level-up packet per level cleared";
    EXPECT_EQ(Column(zero["prizeList"], "level").front(), 1);
    EXPECT_EQ(Column(zero["prizeList"], "level").back(), 12);
    for (const json& p : zero["prizeList"]) {
        EXPECT_EQ(p["type"], 0);
        EXPECT_EQ(p["status"], 1);
        EXPECT_GE(p["prize"].get<int>(), 300);
        EXPECT_LE(p["prize"].get<int>(), 1000);
    }
    // The whole lists are compared: an amount drawn anew on each request would differ from the one
    // the player was shown.
    EXPECT_EQ(Prizes(0)["prizeList"], zero["prizeList"]) << "the amounts stay the same";

    json balls = Prizes(1)["prizeList"];
    // Type 1 lists all its entries from the start, reached or not, while type 0 lists only cleared
    // levels. Entry i stands for level 10 * (i + 1), so entry 69 is level 700.
    ASSERT_EQ(balls.size(), 70u) << "one per tenth level up to 700";
    EXPECT_EQ(balls[0]["level"], 10);
    EXPECT_EQ(balls[0]["status"], 1) << "level 10 is cleared";
    EXPECT_EQ(balls[1]["level"], 20);
    EXPECT_EQ(balls[1]["status"], 0) << "level 20 is not";
    EXPECT_EQ(balls[69]["level"], 700);

    json achievements = Prizes(2)["prizeList"];
    EXPECT_EQ(Column(achievements, "prizeId"), (std::vector<int>{10101, 10102, 10201}));
    EXPECT_EQ(Column(achievements, "status"), (std::vector<int>{1, 1, 1})) << "each tier claimable once";
    EXPECT_EQ(Column(achievements, "prize"), (std::vector<int>{500, 500, 500}));
    // An unknown type is answered with an empty list, not an error.
    EXPECT_TRUE(Prizes(7)["prizeList"].empty());
}

TEST_F(LevelPrizeEndpointsTest, NoLevelUpPacketPastTheLastLevel) {
    // Three clears more than there are levels: 701 to 703 must add no packet.
    ClearLevels(703);
    json zero = Prizes(0)["prizeList"];
    ASSERT_EQ(zero.size(), 700u);
    EXPECT_EQ(zero.back()["level"], 700);
}

TEST_F(LevelPrizeEndpointsTest, AClaimPaysOnceAndMarksThePrize) {
    // Two clears, so that one prize remains claimable and the claim can be seen to mark only its
    // own.
    ClearLevels(2);
    const json first = Prizes(0)["prizeList"][0];
    HttpReply r = Claim(first["prizeId"], 0);
    ASSERT_EQ(r.Result(), "success") << r.text;
    EXPECT_EQ(r.body["score"], startScore + first["prize"].get<int64_t>());
    EXPECT_EQ(r.body["changeScoreList"], json::array({first["prize"]}));
    EXPECT_GT(r.body["msgId"].get<int64_t>(), 0);
    EXPECT_EQ(Column(r.body["prizeList"], "status"), (std::vector<int>{2, 1}));
    // The claim's reply already carries the new list; asking again shows that the mark was stored
    // and not just put in that reply.
    EXPECT_EQ(Column(Prizes(0)["prizeList"], "status"), (std::vector<int>{2, 1}));

    // A repeated claim, a prize not yet claimable and an unknown one pay nothing.
    struct Case {
        json prizeId, type;
    };
    // These are answered as success without a score, and even the unknown type 9 gets a list.
    for (Case c : {Case{first["prizeId"], 0}, Case{20, 1}, Case{999, 2}, Case{999, 0}, Case{1, 9}}) {
        HttpReply again = Claim(c.prizeId, c.type);
        EXPECT_EQ(again.Result(), "success") << again.text;
        EXPECT_FALSE(again.body.contains("score")) << c.prizeId << "/" << c.type;
        EXPECT_TRUE(again.body["prizeList"].is_array());
    }
    HttpReply event = Event(100, 1000, 0);
    EXPECT_EQ(event.body["score"], startScore + first["prize"].get<int64_t>()) << "paid once";
    // An unknown number is answered normally, but a value of the wrong kind, a string id or a null
    // type, is a bad request.
    EXPECT_EQ(Claim("1", 0).status, 400);
    EXPECT_EQ(Claim(1, json()).status, 400);
}

TEST_F(LevelPrizeEndpointsTest, AnAchievementTierPaysOnce) {
    // No level is cleared here, so achievement tiers are claimable without any clears.
    HttpReply r = Claim(10102, 2);
    ASSERT_EQ(r.Result(), "success") << r.text;
    EXPECT_EQ(r.body["score"], startScore + 500);
    EXPECT_EQ(Column(r.body["prizeList"], "status"), (std::vector<int>{1, 2, 1})) << "the other tiers stay open";
    HttpReply again = Claim(10102, 2);
    EXPECT_EQ(again.Result(), "success");
    EXPECT_FALSE(again.body.contains("score"));
    EXPECT_EQ(Event(100, 1000, 0).body["score"], startScore + 500) << "paid once";
}

TEST_F(LevelPrizeEndpointsTest, AClaimWhoseReplyIsLostIsStoredAndNotPaidAgain) {
    ClearLevels(1);
    const json prize = Prizes(0)["prizeList"][0];
    // Armed after the prize list is read, so that the claim is the request whose reply is lost.
    ASSERT_EQ(Admin("applyThenFail", {{"count", 1}}).status, 200);
    EXPECT_EQ(Claim(prize["prizeId"], 0).status, 500);
    HttpReply again = Claim(prize["prizeId"], 0);
    EXPECT_EQ(again.Result(), "success");
    // The repeat does not tell the balance, so the next line reads it through an event to show
    // that the prize was credited once.
    EXPECT_FALSE(again.body.contains("score"));
    EXPECT_EQ(Event(100, 1000, 0).body["score"], startScore + prize["prize"].get<int64_t>());
}

TEST_F(LevelPrizeEndpointsTest, ClientDecidedRewardsArePaidWithinTheirBounds) {
    struct Case {
        int id;
        int64_t extra;
        bool paid;
    };
    // Runs on through all cases: a refused one must leave the sum of the earlier payments
    // untouched.
    int64_t expected = startScore;
    // Each bounded event is tried exactly at its most and one above it, and 2006 also with a
    // negative amount. Event 2002 has no bound, so its 100000 is accepted as a report but not
    // paid.
    for (Case c : {Case{2006, rewardserver::kScoreVideoPrize, true}, Case{2006, rewardserver::kScoreVideoPrize + 1, false},
                   Case{2006, -5, false}, Case{2005, rewardserver::kSurprisePackPrize, true},
                   Case{2005, rewardserver::kSurprisePackPrize + 1, false}, Case{2002, 100000, false}}) {
        HttpReply r = Event(100, c.id, c.extra);
        // Taken from the server's own table, as it decides which kind of unpaid answer is due: a
        // refusal or a plain success.
        const bool bounded = rewardserver::FindRewardBound(100, c.id) != nullptr;
        if (c.paid) {
            expected += c.extra;
            EXPECT_EQ(r.Result(), "success") << c.id << " " << c.extra;
            EXPECT_EQ(r.body["changeScoreList"], json::array({c.extra}));
        } else if (bounded) {
            EXPECT_EQ(r.Result(), "error") << c.id << " " << c.extra;
            EXPECT_EQ(r.body["status"], -5);
            EXPECT_FALSE(r.body["retMsg"].get<std::string>().empty());
        } else {
            EXPECT_EQ(r.Result(), "success") << "an event without a bound is counted and pays nothing";
            EXPECT_FALSE(r.body.contains("changeScoreList"));
        }
        // Read after every case, so a wrong credit shows at the case that caused it.
        EXPECT_EQ(Event(100, 1000, 0).body["score"], expected) << c.id << " " << c.extra;
    }
}

TEST_F(LevelPrizeEndpointsTest, ABoundedRewardPaysItsDailyCountOnly) {
    const rewardserver::RewardBound* bound = rewardserver::FindRewardBound(100, 2006);
    ASSERT_NE(bound, nullptr);
    // The count comes from the table, so the test follows a change of it. The new server has no
    // earlier reports that would use up the day.
    for (int i = 0; i < bound->dailyCount; ++i) ASSERT_EQ(Event(100, 2006, 100).Result(), "success") << i;
    HttpReply over = Event(100, 2006, 100);
    EXPECT_EQ(over.body["status"], -5);
    EXPECT_EQ(Event(100, 1000, 0).body["score"], startScore + 100 * bound->dailyCount);
}

TEST(LevelPrizeSettings, RangesIntervalsAndTheAchievementTable) {
    std::string error;
    json base = {{"reward", {{"encryptPassword", "x"}}}};
    // With only the password given, every server setting takes its default.
    auto defaults = rewardserver::ParseServerSettings(base, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->minAppearInterval, 60);
    EXPECT_EQ(defaults->levelPrizeRanges.size(), 3u);

    json set = base;
    set["rewardServer"] = {{"levelPrize", {{"1", {5, 9}}}}, {"minAppearInterval", 10}, {"maxAppearInterval", 20}};
    auto parsed = rewardserver::ParseServerSettings(set, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->levelPrizeRanges[1].least, 5);
    EXPECT_EQ(parsed->levelPrizeRanges[1].most, 9);
    // Setting the range of type 1 alone leaves type 0 at its default.
    EXPECT_EQ(parsed->levelPrizeRanges[0].most, defaults->levelPrizeRanges[0].most);
    EXPECT_EQ(parsed->maxAppearInterval, 20);

    // In order: an unknown type 3, a least above its most (9 and 5), a range with one end, a
    // shortest interval above the longest, and a negative interval.
    for (json bad : {json{{"levelPrize", {{"3", {1, 2}}}}}, json{{"levelPrize", {{"0", {9, 5}}}}},
                     json{{"levelPrize", {{"0", {1}}}}}, json{{"minAppearInterval", 30}, {"maxAppearInterval", 20}},
                     json{{"minAppearInterval", -1}}}) {
        json s = base;
        s["rewardServer"] = bad;
        // Cleared so that the message checked below comes from this case and not from the one
        // before.
        error.clear();
        EXPECT_FALSE(rewardserver::ParseServerSettings(s, error)) << bad.dump();
        EXPECT_FALSE(error.empty());
    }

    auto shipped = rewardserver::ReadAchievementPrizeIds(VEX_SOURCE_DIR "/data/table/achievement.csv", error);
    ASSERT_TRUE(shipped) << error;
    ASSERT_EQ(shipped->size(), 40u);
    EXPECT_EQ(shipped->front(), 10101);
    EXPECT_EQ(shipped->back(), 10706);
    TempFolder folder;
    const std::string odd = folder.Path().string() + "/a.csv";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // table is read.
    std::ofstream(odd) << "condition,level\n101=10,3\n";
    EXPECT_FALSE(rewardserver::ReadAchievementPrizeIds(odd, error));
    // A file that does not exist is a failure too, not an empty table.
    EXPECT_FALSE(rewardserver::ReadAchievementPrizeIds(folder.Path().string() + "/none.csv", error));
}

}  // namespace
}  // namespace rstest
