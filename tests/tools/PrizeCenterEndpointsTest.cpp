// The local server's prize centre: the activity and lists of the settings, a bubble pool that
// pays until it is empty, the wheel's draw and daily cap, the redeem that deducts once, each
// state kept in the database, and the settings that are refused.
#include <gtest/gtest.h>

#include "RewardServerTestSupport.h"
#include "tools/reward-server/PrizeCenterSettings.h"

namespace rstest {
namespace {

// Each test starts logged in as dev-prize on a server with small, fixed settings, so the expected
// numbers can be worked out by hand from Settings().
class PrizeCenterEndpointsTest : public RewardServerFixture {
protected:
    static rewardserver::ServerSettings Settings() {
        rewardserver::ServerSettings s = TestSettings();
        rewardserver::PrizeCenterSettings& c = s.prizeCenter;
        c.beginTime = "2026-12-01";
        c.endTime = "2026-12-31";
        // Each row is the type, the pieces one redeem takes, and the two texts. A redeem of type
        // 10 therefore costs 3 pieces.
        c.prizeTypes = {{1, 2, "Phone shard", "Smartphone"}, {10, 3, "Chest shard", "Coin chest"}};
        // Pool 7 gives pieces of type 1, 0.5 at a time, and can be taken from twice, so it pays
        // 1.0 in total. Pool 8 starts with nothing left to take.
        c.pools = {{7, 1, 2, 0.5}, {8, 10, 0, 1}};
        // Type 10 has weight 1 and pays 2 pieces; type 1 has weight 0. With two spins a day a
        // device can reach 4 chest pieces, one more than a redeem costs.
        c.wheel = {{10, 1, 2}, {1, 0, 1}};  // the weight draws the chest every time
        c.dailySpins = 2;
        return s;
    }
    void SetUp() override {
        engine::Log::SetConsole(false);
        // The server has to be running before the login, and the sid is good only for the server
        // and database it was made on.
        StartServer(Settings());
        sid = Login("dev-prize")["sid"];
    }
    // Puts the current sid in each time it is called, so it stays right after a test logs in
    // again. Keys in extra replace session fields of the same name.
    json Body(json extra = json::object()) {
        json body = SessionBody("dev-prize", sid);
        for (auto it = extra.begin(); it != extra.end(); ++it) body[it.key()] = it.value();
        return body;
    }
    // Returns -1 when the type has no entry, which keeps a missing entry apart from a count of 0.
    // The reply must contain pieceList, because reading an absent key of a const json is
    // undefined.
    static double Pieces(const json& reply, int type) {
        for (const json& e : reply["pieceList"])
            if (e["type"] == type) return e["count"].get<double>();
        return -1;
    }
    // A refusal by the rules is HTTP 200 with the result "error" and -5 in "state". That differs
    // from a malformed request, which gets 400, and from an old session, which gets -4 in
    // "status".
    static void ExpectRefused(const HttpReply& r, const std::string& what) {
        EXPECT_EQ(r.status, 200) << what;
        EXPECT_EQ(r.Result(), "error") << what << " " << r.text;
        EXPECT_EQ(r.body["state"], -5) << what;
        EXPECT_FALSE(r.body.value("retMsg", "").empty()) << what;
    }
    std::string sid;
};

TEST_F(PrizeCenterEndpointsTest, CollectDataCarriesTheSettingsActivityAndTheDevicesState) {
    HttpReply r = Post("/getpiececollectdata.php", Body());
    ASSERT_EQ(r.Result(), "success") << r.text;
    EXPECT_EQ(r.body["activityStatus"], 1);
    EXPECT_EQ(r.body["activityId"], 1);
    EXPECT_EQ(r.body["beginTime"], "2026-12-01");
    EXPECT_EQ(r.body["endTime"], "2026-12-31");
    EXPECT_EQ(r.body["piecePoolList"], json::parse(R"([{"poolId":7,"type":1,"count":2},{"poolId":8,"type":10,"count":0}])"));
    EXPECT_EQ(r.body["pieceTypeList"][1], json::parse(R"({"type":10,"mergeRequired":3,"descr":"Chest shard","mergeDescr":"Coin chest"})"));
    EXPECT_EQ(Pieces(r.body, 1), 0.0);
    EXPECT_EQ(Post("/getpiececollectdata.php", SessionBody("dev-prize", "stale")).body["status"], -4);
}

TEST_F(PrizeCenterEndpointsTest, APoolPaysItsPiecesUntilItIsEmpty) {
    // The loop values are the totals held after each take: 0.5, then 1.0. These two takes use up
    // pool 7.
    for (double held : {0.5, 1.0}) {
        HttpReply r = Post("/getpiecefrompool.php", Body({{"poolId", 7}}));
        ASSERT_EQ(r.Result(), "success") << r.text;
        EXPECT_EQ(r.body["type"], 1);
        EXPECT_EQ(r.body["count"], 0.5) << "a fraction of a piece";
        EXPECT_EQ(Pieces(r.body, 1), held);
    }
    struct Case {
        const char* what;
        json poolId;
    };
    // Used up, empty from the start and not listed all end in the same refusal.
    for (const Case& c : {Case{"pool 7 used up", 7}, Case{"pool 8 empty from the start", 8}, Case{"an unlisted pool", 99}})
        ExpectRefused(Post("/getpiecefrompool.php", Body({{"poolId", c.poolId}})), c.what);
    // A poolId given as text is a malformed request, so it gets 400 and not the refusal above.
    EXPECT_EQ(Post("/getpiecefrompool.php", Body({{"poolId", "7"}})).status, 400);
    HttpReply after = Post("/getpiececollectdata.php", Body());
    EXPECT_EQ(after.body["piecePoolList"][0]["count"], 0);
    EXPECT_EQ(Pieces(after.body, 1), 1.0) << "the refusals added nothing";
}

TEST_F(PrizeCenterEndpointsTest, TheWheelDrawsByWeightUpToTheDailyCap) {
    // Each spin pays 2 pieces of type 10, so the totals are 2 and then 4.
    for (double held : {2.0, 4.0}) {
        HttpReply r = Post("/rotatecollectwheel.php", Body());
        ASSERT_EQ(r.Result(), "success") << r.text;
        EXPECT_EQ(r.body["type"], 10) << "the only prize with a weight";
        EXPECT_EQ(r.body["count"], 2.0);
        EXPECT_EQ(Pieces(r.body, 10), held);
    }
    ExpectRefused(Post("/rotatecollectwheel.php", Body()), "a third spin on one day");
    // Still 4.0, so the refused spin paid nothing.
    EXPECT_EQ(Pieces(Post("/getpiececollectdata.php", Body()).body, 10), 4.0);

    // Moves the clock on by 86400 seconds, one whole day, which opens a new daily cap without
    // waiting.
    clockShiftSeconds = 86400;
    EXPECT_EQ(Post("/rotatecollectwheel.php", Body()).Result(), "success") << "a new day, new spins";
    // Put back by hand, since this fixture has no TearDown of its own that would do it.
    clockShiftSeconds = 0;
}

TEST_F(PrizeCenterEndpointsTest, ARedeemNeedsThePiecesAndDeductsThemOnce) {
    ExpectRefused(Post("/redeempieceprize.php", Body({{"type", 10}})), "no pieces yet");
    // The settings list types 1 and 10 only, so type 5 is refused whatever the device holds.
    ExpectRefused(Post("/redeempieceprize.php", Body({{"type", 5}})), "not a prize type");
    Post("/rotatecollectwheel.php", Body());
    Post("/rotatecollectwheel.php", Body());  // 4 chest pieces of 3 needed
    HttpReply r = Post("/redeempieceprize.php", Body({{"type", 10}}));
    ASSERT_EQ(r.Result(), "success") << r.text;
    // 4 held less 3 for the redeem leaves 1. That is too few for a second, and the refused attempt
    // below must not take it.
    EXPECT_EQ(Pieces(r.body, 10), 1.0);
    ExpectRefused(Post("/redeempieceprize.php", Body({{"type", 10}})), "one piece left of three");
    EXPECT_EQ(Pieces(Post("/getpiececollectdata.php", Body()).body, 10), 1.0);
}

TEST_F(PrizeCenterEndpointsTest, ALostReplyIsAppliedOnceAndTheStateOutlivesARestart) {
    TempFolder folder;
    const std::string db = (folder.Path() / "reward.db").string();
    // Replaces the server from SetUp with one that keeps its state in a file. The device has to
    // log in again, as the new database knows nothing of the earlier session.
    StartServer(Settings(), db);
    sid = Login("dev-prize")["sid"];
    server_->Switches().ApplyThenFailNext(1);
    EXPECT_EQ(Post("/getpiecefrompool.php", Body({{"poolId", 7}})).status, 500);
    // One take from pool 7 is worth 0.5, so this value shows that the request was applied exactly
    // once.
    EXPECT_EQ(Pieces(Post("/getpiececollectdata.php", Body()).body, 1), 0.5) << "carried out though the reply was lost";

    // A second start on the same file stands for the restart. The 0.5 pieces must still be held,
    // and pool 7 must have 1 of its 2 takes left.
    StartServer(Settings(), db);
    sid = Login("dev-prize")["sid"];
    HttpReply r = Post("/getpiececollectdata.php", Body());
    EXPECT_EQ(Pieces(r.body, 1), 0.5);
    EXPECT_EQ(r.body["piecePoolList"][0]["count"], 1);
}

TEST(PrizeCenterSettingsTest, MalformedSettingsAreRefusedAndAbsentOnesKeepTheDefaults) {
    rewardserver::PrizeCenterSettings s = rewardserver::DefaultPrizeCenterSettings();
    std::string error;
    // A null pointer means the setting is absent: it is accepted and s keeps its defaults.
    ASSERT_TRUE(rewardserver::ParsePrizeCenterSettings(nullptr, s, error));
    EXPECT_EQ(s.prizeTypes.size(), 6u);
    json partial = {{"dailySpins", 3}, {"pools", json::array({{{"poolId", 1}, {"type", 2}, {"count", 4}, {"pieces", 0.5}}})}};
    // Parsed over the defaults already in s. A list that is given replaces the default list whole,
    // so one pool remains, while the wheel, which is not mentioned, keeps its 6 entries.
    ASSERT_TRUE(rewardserver::ParsePrizeCenterSettings(&partial, s, error)) << error;
    EXPECT_EQ(s.dailySpins, 3);
    ASSERT_EQ(s.pools.size(), 1u);
    EXPECT_EQ(s.pools[0].pieces, 0.5);
    EXPECT_EQ(s.wheel.size(), 6u) << "the wheel left as it was";
    // In order: not an object, a number given as text, an object in place of a list, a pool paying
    // 0 pieces, a type listed twice, and a negative weight.
    for (const char* bad : {R"([])", R"({"dailySpins": "3"})", R"({"pools": {}})",
                            R"({"pools": [{"poolId": 1, "pieces": 0}]})",
                            R"({"prizeTypes": [{"type": 1, "mergeRequired": 2}, {"type": 1, "mergeRequired": 3}]})",
                            R"({"wheel": [{"type": 1, "weight": -1}]})"}) {
        // Starts from fresh defaults for each case, so nothing a refused parse may have written
        // reaches the next one.
        rewardserver::PrizeCenterSettings t = rewardserver::DefaultPrizeCenterSettings();
        json value = json::parse(bad);
        error.clear();
        EXPECT_FALSE(rewardserver::ParsePrizeCenterSettings(&value, t, error)) << bad;
        EXPECT_NE(error.find("rewardServer.prizeCenter"), std::string::npos) << bad;
    }
}

}  // namespace
}  // namespace rstest
