// The local server's withdrawals: every refusal by its "retCode" with nothing changed, the
// payout in one transaction with its record, the records newest first, the "extType" rule,
// the record's failure switch and the rebirth's amount.
#include "tests/tools/RewardServerTestSupport.h"

namespace rstest {
namespace {

// Adds helpers that set up a funded player and read its row back through the store, so the tests
// compare what is stored and not just what a reply claims.
class RedeemEndpointsTest : public RewardServerFixture {
protected:
    // A logged-in device holding `points`.
    std::string Device(const std::string& device, int64_t points) {
        // The login comes first because it creates the player row that the next line dereferences.
        const std::string sid = Login(device)["sid"];
        const int64_t player = server_->Store()->FindByDevice(device)->playerId;
        // With 0 points the balance is left alone, so "msgId" does not move either; a positive
        // amount counts as one balance change.
        if (points > 0) {
            EXPECT_TRUE(server_->Store()->ChangeScore(player, points));
        }
        return sid;
    }
    // The mail address travels in "openId". "extType" is left out here, and tests that need it add
    // it to the returned body.
    json RedeemBody(const std::string& device, const std::string& sid, int type, int way, const std::string& mail) {
        json body = SessionBody(device, sid);
        body["type"] = type;
        body["unionId"] = "";
        body["openId"] = mail;
        body["way"] = way;
        return body;
    }
    // Returns a copy, so a value taken before a request stays a snapshot to compare with
    // afterwards. The device must have logged in, as the lookup is dereferenced unchecked.
    rewardserver::Player PlayerOf(const std::string& device) { return *server_->Store()->FindByDevice(device); }
    size_t RecordsOf(const std::string& device) {
        return server_->Store()->RedeemRecords(PlayerOf(device).playerId).size();
    }
};

// Each case breaks one rule and then compares the player's row, records and stored option count
// with their state before the request.
TEST_F(RedeemEndpointsTest, RefusalsAnswerTheirCodeAndChangeNothing) {
    struct Case {
        const char* name;
        int64_t points;
        int type;
        int way;
        const char* mail;
        json extType;  // null: not sent
        int retCode;
    };
    // Option 1 costs 1000000 points, so 999999 is one short. The other rows hold 5000000, which
    // keeps a low balance from being the cause of their refusal. The last row is refused because
    // these settings have no option 20; a later test adds it and the same ticket passes.
    const Case cases[] = {
        {"unknown option", 5000000, 9, 3, "a@b.com", nullptr, -1},
        {"points short", 999999, 1, 3, "a@b.com", nullptr, -2},
        {"WeChat way 1", 5000000, 1, 1, "", nullptr, -3},
        {"WeChat way 2", 5000000, 1, 2, "a@b.com", nullptr, -3},
        {"no address", 5000000, 1, 3, "", nullptr, -4},
        {"blank address", 5000000, 1, 4, "  ", nullptr, -4},
        {"ticket on option 1", 5000000, 1, 3, "a@b.com", 20, -1},
        {"ticket without option 20", 5000000, 2, 3, "a@b.com", 20, -1},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new device for each case keeps one case's balance and records out of the next.
        const std::string device = "dev-refused-" + std::to_string(n++);
        const std::string sid = Device(device, c.points);
        const rewardserver::Player before = PlayerOf(device);
        json body = RedeemBody(device, sid, c.type, c.way, c.mail);
        if (!c.extType.is_null()) body["extType"] = c.extType;
        HttpReply r = Post("/redeem.php", body);
        ASSERT_EQ(r.status, 200) << c.name << " " << r.text;
        // The fallback 99 is no expected code, so a reply without "retCode" fails the comparison.
        EXPECT_EQ(r.body.value("retCode", 99), c.retCode) << c.name;
        EXPECT_TRUE(r.body.contains("result")) << c.name;
        EXPECT_FALSE(r.body.contains("score")) << c.name;
        const rewardserver::Player after = PlayerOf(device);
        EXPECT_EQ(after.score, before.score) << c.name;
        EXPECT_EQ(after.msgId, before.msgId) << c.name;
        EXPECT_EQ(after.redeemCount, 0) << c.name;
        EXPECT_EQ(RecordsOf(device), 0u) << c.name;
        // A refusal must not even write the player's own count for the option, so no value may
        // exist under its key.
        EXPECT_FALSE(server_->Store()->GetValue(after.playerId, rewardserver::RedpacketCountKey(c.type))) << c.name;
    }
}

TEST_F(RedeemEndpointsTest, APayoutTakesThePointsAndOneOfTheCountAndWritesItsRecord) {
    // 1050000 less the price of 1000000 leaves the 50000 checked below.
    const std::string sid = Device("dev-pay", 1050000);
    const rewardserver::Player before = PlayerOf("dev-pay");
    HttpReply r = Post("/redeem.php", RedeemBody("dev-pay", sid, 1, 3, "ann.lee@mail.example.com"));
    ASSERT_EQ(r.Result(), "success") << r.text;
    EXPECT_EQ(r.body["retCode"], 0);
    EXPECT_EQ(r.body["score"], 50000);
    // The payout is a single balance change, so "msgId" rises by exactly one.
    EXPECT_EQ(r.body["msgId"], before.msgId + 1);
    EXPECT_EQ(r.body["redeemCount"], 1);
    EXPECT_EQ(r.body["redpacketList"][0]["type"], 1);
    EXPECT_EQ(r.body["redpacketList"][0]["count"], 0);
    // The second option keeps its count of 1: a payout uses up only the option that was asked for.
    EXPECT_EQ(r.body["redpacketList"][1]["count"], 1);

    HttpReply records = Post("/getredeemrecord.php", SessionBody("dev-pay", sid));
    ASSERT_EQ(records.Result(), "success");
    EXPECT_EQ(records.body["recordList"],
              json::array({{{"payTime", rewardserver::ServerTimeText(FixedNow())}, {"amount", 100.0}, {"resultCode", "SUCCESS"}}}));

    // The count is used up: the same option again is refused and changes nothing.
    ASSERT_TRUE(server_->Store()->ChangeScore(PlayerOf("dev-pay").playerId, 2000000));
    // The balance is now 50000 + 2000000 = 2050000, enough for option 1 again, so the -1 below
    // comes from the used-up count and not from the points.
    const rewardserver::Player again = PlayerOf("dev-pay");
    EXPECT_EQ(Post("/redeem.php", RedeemBody("dev-pay", sid, 1, 3, "ann.lee@mail.example.com")).body["retCode"], -1);
    EXPECT_EQ(PlayerOf("dev-pay").score, again.score);
    EXPECT_EQ(RecordsOf("dev-pay"), 1u);
    // Only with the session.
    EXPECT_EQ(Post("/redeem.php", RedeemBody("dev-pay", "stale", 2, 3, "a@b.com")).body["status"], -4);
}

TEST_F(RedeemEndpointsTest, RecordsComeNewestFirstAndTheSwitchFailsOnlyTheNextOne) {
    rewardserver::ServerSettings settings = TestSettings();
    // The ticket in "extType" is accepted only while the settings hold an option 20.
    settings.redpacketOptions.push_back({20, 0, 0, 1, 0});
    StartServer(settings);
    const std::string sid = Device("dev-rows", 6000000);
    ASSERT_EQ(Post("/redeem.php", RedeemBody("dev-rows", sid, 1, 3, "a@b.com")).body["retCode"], 0);
    // Set after the first payout and before the second, so only the middle record may read FAIL.
    ASSERT_EQ(Admin("redeemResult", {{"resultCode", "FAIL"}}).status, 200);
    json ticket = RedeemBody("dev-rows", sid, 2, 4, "a@b.com");
    ticket["extType"] = 20;
    ASSERT_EQ(Post("/redeem.php", ticket).body["retCode"], 0) << "option 2 carries the ticket while 20 is held";
    ASSERT_EQ(Post("/redeem.php", RedeemBody("dev-rows", sid, 3, 3, "a@b.com")).body["retCode"], 0);

    // The amounts tell the rows apart: options 3, 2 and 1 pay 300, 200 and 100, the reverse of the
    // order they were requested in.
    const json rows = Post("/getredeemrecord.php", SessionBody("dev-rows", sid)).body["recordList"];
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["amount"], 300.0);
    EXPECT_EQ(rows[0]["resultCode"], "SUCCESS");
    EXPECT_EQ(rows[1]["amount"], 200.0);
    EXPECT_EQ(rows[1]["resultCode"], "FAIL");
    EXPECT_EQ(rows[2]["amount"], 100.0);
    // The payout marked FAIL still counts and still takes its points: the three prices add up to
    // the 6000000 the device started with, which leaves 0.
    EXPECT_EQ(PlayerOf("dev-rows").redeemCount, 3);
    EXPECT_EQ(PlayerOf("dev-rows").score, 0);
    // Another device sees none of them.
    const std::string other = Device("dev-other", 0);
    EXPECT_EQ(Post("/getredeemrecord.php", SessionBody("dev-other", other)).body["recordList"], json::array());
}

TEST_F(RedeemEndpointsTest, TheRebirthReportsTheSettingsAmountAndKeepsTheBalance) {
    std::string sid = Device("dev-reborn", 1234);
    HttpReply r = Post("/rebornscore.php", SessionBody("dev-reborn", sid));
    ASSERT_EQ(r.Result(), "success") << r.text;
    // With the unchanged test settings the list still has one entry, a zero, and is not empty.
    EXPECT_EQ(r.body["changeScoreList"], json::array({0}));

    rewardserver::ServerSettings settings = TestSettings();
    settings.rebornScore = 5000;
    StartServer(settings);
    // The restarted server needs a new login, as the earlier session belonged to the server it
    // replaced.
    sid = Device("dev-reborn", 1234);
    const rewardserver::Player before = PlayerOf("dev-reborn");
    EXPECT_EQ(Post("/rebornscore.php", SessionBody("dev-reborn", sid)).body["changeScoreList"], json::array({5000}));
    // The 5000 is only reported: neither the balance nor "msgId" moves.
    EXPECT_EQ(PlayerOf("dev-reborn").score, before.score);
    EXPECT_EQ(PlayerOf("dev-reborn").msgId, before.msgId);
}

}  // namespace
}  // namespace rstest
