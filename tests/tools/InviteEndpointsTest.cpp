// The local server's invites and commission: each device's code is made once and differs from
// the others; an inviter's code binds once and pays the binding prize once (a repeat answers
// the state and pays nothing, a lost reply included); an unknown or the device's own code is
// refused with -5; the invitee switch's earnings are listed, flagged by the heartbeat while
// unclaimed and paid once by the claim, with one tip per row.
#include "tests/tools/RewardServerTestSupport.h"

namespace rstest {
namespace {

// Starts a server whose starting score and binding prize are fixed, so every balance below is an
// exact sum. A test logs each device in once with Body and reuses that session body for its posts.
// Invite, Bind and HeartbeatFlag go through the endpoints, while Score reads the store directly
// and so shows a credit even when the reply was a failure. Admin requests bring in what a client
// cannot cause itself: an invitee's earnings and a lost reply.
class InviteEndpointsTest : public RewardServerFixture {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        rewardserver::ServerSettings s = TestSettings();
        s.inviteShareLink = "https://invite.example/page";
        s.bindInvitePrize = 2000;
        s.initScore = 100;
        StartServer(s);
    }
    // Each call is a new login, so the tests call it once per device and keep the result.
    json Body(const std::string& device) { return SessionBody(device, Login(device)["sid"]); }
    json Invite(const json& body) {
        HttpReply r = Post("/getinvitedata.php", body);
        EXPECT_EQ(r.Result(), "success") << r.text;
        return r.body;
    }
    // The body is taken by value: the code goes into a copy, and the caller's session body stays
    // fit for the other endpoints.
    HttpReply Bind(json body, const std::string& code) {
        body["inviteCode"] = code;
        return Post("/bindinvitecode.php", body);
    }
    // The lookup is dereferenced unchecked, so the device must have logged in first.
    int64_t Score(const std::string& device) { return server_->Store()->FindByDevice(device)->score; }
    // A reply without the flag reads as true, which makes the checks for an unset flag fail
    // instead of passing by accident.
    bool HeartbeatFlag(const json& body) { return Post("/heartbeat.php", body).body.value("requestClaimCommissionPrize", true); }
};

TEST_F(InviteEndpointsTest, EachDeviceHasOneCodeOfItsOwnAndTheShareLinkAndPrize) {
    const json a = Body("dev-a"), b = Body("dev-b");
    const json first = Invite(a);
    const std::string code = first.value("inviteCode", "");
    EXPECT_EQ(code.size(), 6u);
    EXPECT_EQ(Invite(a)["inviteCode"], code) << "made once";
    EXPECT_NE(Invite(b)["inviteCode"], code);
    EXPECT_EQ(first["parentInviteCode"], "");
    EXPECT_EQ(first["wxshareLink"], "https://invite.example/page");
    EXPECT_EQ(first["bindInvitePrize"], 2000);
}

TEST_F(InviteEndpointsTest, ACodeBindsOncePaysOnceAndRefusesUnknownAndOwnCodes) {
    const json a = Body("dev-a"), b = Body("dev-b");
    const std::string codeA = Invite(a)["inviteCode"], codeB = Invite(b)["inviteCode"];
    // An unknown code, the device's own and an empty one. The unknown one has six characters like
    // a real code, so its length is not what refuses it.
    for (const std::string& bad : {std::string("NOPE42"), codeB, std::string()}) {
        HttpReply r = Bind(b, bad);
        EXPECT_EQ(r.Result(), "error") << bad;
        EXPECT_EQ(r.body.value("status", 0), -5) << bad;
        EXPECT_FALSE(r.body.value("retMsg", "").empty());
    }
    EXPECT_EQ(Score("dev-b"), 100) << "nothing paid for a refused code";

    // The refusals above left the device free to bind: 100 + 2000 = 2100.
    HttpReply bound = Bind(b, codeA);
    ASSERT_EQ(bound.Result(), "success") << bound.text;
    EXPECT_EQ(bound.body["parentInviteCode"], codeA);
    EXPECT_EQ(bound.body["score"], 2100);
    EXPECT_EQ(bound.body["changeScoreList"], json::array({2000}));
    EXPECT_EQ(Invite(b)["parentInviteCode"], codeA);

    // A repeat, with any code: the state, nothing paid, the same message id.
    const int64_t msgId = bound.body.value("msgId", int64_t{0});
    // NOPE42 was refused before the bind and succeeds now: once a device is bound, the sent code
    // no longer matters and the first inviter stays.
    for (const std::string& again : {codeA, std::string("NOPE42")}) {
        HttpReply r = Bind(b, again);
        ASSERT_EQ(r.Result(), "success") << r.text;
        EXPECT_EQ(r.body["parentInviteCode"], codeA);
        EXPECT_EQ(r.body["score"], 2100);
        EXPECT_EQ(r.body["msgId"], msgId);
        EXPECT_EQ(r.body["changeScoreList"], json::array());
    }
    EXPECT_EQ(Score("dev-b"), 2100);
    EXPECT_EQ(Score("dev-a"), 100) << "the inviter is not paid by the bind";
}

TEST_F(InviteEndpointsTest, ABindWhoseReplyIsLostIsStoredAndThenAnsweredAsARepeat) {
    const json a = Body("dev-a"), b = Body("dev-b");
    const std::string codeA = Invite(a)["inviteCode"];
    // Armed after the logins and the code request, so that the one failure falls on the bind.
    ASSERT_EQ(Admin("applyThenFail", {{"count", 1}}).Result(), "success");
    EXPECT_EQ(Bind(b, codeA).status, 500);
    EXPECT_EQ(Score("dev-b"), 2100) << "carried out";
    HttpReply again = Bind(b, codeA);
    ASSERT_EQ(again.Result(), "success");
    EXPECT_EQ(again.body["changeScoreList"], json::array());
    EXPECT_EQ(Score("dev-b"), 2100) << "paid once";
}

TEST_F(InviteEndpointsTest, InviteeEarningsAreListedFlaggedAndClaimedOnce) {
    const json a = Body("dev-a");
    EXPECT_FALSE(HeartbeatFlag(a));
    ASSERT_EQ(Admin("invitee", {{"deviceId", "dev-a"}, {"level", 1}, {"prize", 2500}, {"nickname", "Ann"}}).Result(), "success");
    ASSERT_EQ(Admin("invitee", {{"deviceId", "dev-a"}, {"level", 2}, {"prize", 800}}).Result(), "success");
    // A level other than 1 or 2, a missing prize and a missing device. None may leave a row, which
    // the list size of 2 below confirms.
    for (const json& bad : {json{{"deviceId", "dev-a"}, {"level", 3}, {"prize", 5}}, json{{"deviceId", "dev-a"}, {"level", 1}},
                            json{{"level", 1}, {"prize", 5}}}) {
        EXPECT_EQ(Admin("invitee", bad).status, 400) << bad.dump();
    }

    HttpReply records = Post("/getcommissionprizerecord.php", a);
    ASSERT_EQ(records.Result(), "success") << records.text;
    const json& list = records.body["recordList"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["nickname"], "Ann");
    EXPECT_EQ(list[0]["type"], 1);
    EXPECT_EQ(list[0]["sumPrize"], 2500);
    // The second earning was sent without a nickname, which is listed as null and not as an empty
    // string.
    EXPECT_TRUE(list[1]["nickname"].is_null());
    EXPECT_EQ(list[1]["type"], 2);
    EXPECT_EQ(list[0].value("addDate", "").size(), 10u) << "year-month-day";
    // Reading the list claims nothing, so the flag is still set.
    EXPECT_TRUE(HeartbeatFlag(a));

    HttpReply claim = Post("/claimcommissionprize.php", a);
    ASSERT_EQ(claim.Result(), "success") << claim.text;
    // Both rows are paid as one change, 2500 + 800 = 3300, though each has its own tip.
    EXPECT_EQ(claim.body["score"], 100 + 3300);
    EXPECT_EQ(claim.body["changeScoreList"], json::array({3300}));
    EXPECT_EQ(claim.body["gotTipList"].size(), 2u);
    EXPECT_FALSE(HeartbeatFlag(a));

    HttpReply second = Post("/claimcommissionprize.php", a);
    ASSERT_EQ(second.Result(), "success");
    // Unlike a repeated bind, which answers the score with an empty change list, an empty claim
    // leaves the score out.
    EXPECT_FALSE(second.body.contains("score")) << "nothing left to pay";
    EXPECT_EQ(Score("dev-a"), 3400);
    EXPECT_EQ(Post("/getcommissionprizerecord.php", a).body["recordList"].size(), 2u) << "claimed rows stay listed";
}

TEST_F(InviteEndpointsTest, TheShareLinkSettingMustBeHttps) {
    std::string error;
    nlohmann::json settings = {{"reward", {{"encryptPassword", "pw"}}}, {"rewardServer", {{"inviteShareLink", "http://x.example/"}}}};
    EXPECT_FALSE(rewardserver::ParseServerSettings(settings, error).has_value());
    EXPECT_NE(error.find("inviteShareLink"), std::string::npos);
    // The assignment replaces the whole section, so the http link is gone and the same password
    // section now parses.
    settings["rewardServer"] = {{"inviteShareLink", "https://x.example/"}, {"bindInvitePrize", 300}};
    auto parsed = rewardserver::ParseServerSettings(settings, error);
    ASSERT_TRUE(parsed.has_value()) << error;
    EXPECT_EQ(parsed->bindInvitePrize, 300);
}

}  // namespace
}  // namespace rstest
