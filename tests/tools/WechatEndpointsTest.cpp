// The local server's WeChat account: a bind stores the device's account (the same account
// again changes nothing, one bound to another device is refused with -5), the check answers
// from the stored accounts, the login reply carries the account, the test switch seeds one,
// and a WeChat withdrawal is paid only to the device's own bound account.
#include "tests/tools/RewardServerTestSupport.h"

namespace rstest {
namespace {

// Requests go through the server's HTTP interface, while PlayerOf and Stored look straight into
// its store, so a test can compare what was answered with what was kept.
class WechatEndpointsTest : public RewardServerFixture {
protected:
    std::string Sid(const std::string& device) { return Login(device)["sid"]; }
    // Builds a complete, valid bind for Ann's account; a test then changes or removes the one
    // field it is about.
    json BindBody(const std::string& device, const std::string& sid, const std::string& unionId,
                  const std::string& name = "Ann", const std::string& openId = "o-ann") {
        json body = SessionBody(device, sid);
        body["unionId"] = unionId;
        body["nickname"] = name;
        body["headImgUrl"] = "https://img.example/ann.png";
        body["openId"] = openId;
        return body;
    }
    // Dereferences the lookup, so the device must have logged in before, which Sid takes care of.
    int64_t PlayerOf(const std::string& device) { return server_->Store()->FindByDevice(device)->playerId; }
    // An empty optional means that the key was never stored, which the tests of refused binds tell
    // apart from a stored empty string.
    std::optional<std::string> Stored(const std::string& device, const char* key) {
        return server_->Store()->GetValue(PlayerOf(device), key);
    }
};

TEST_F(WechatEndpointsTest, ABindStoresTheAccountAndTheLoginCarriesIt) {
    const std::string sid = Sid("dev-a");
    HttpReply r = Post("/bindweixin.php", BindBody("dev-a", sid, "u-ann"));
    ASSERT_EQ(r.Result(), "success") << r.text;
    EXPECT_NE(r.body.value("status", 0), -5);
    const json login = Login("dev-a");
    EXPECT_EQ(login["unionId"], "u-ann");
    EXPECT_EQ(login["nickname"], "Ann");
    EXPECT_EQ(login["headImgUrl"], "https://img.example/ann.png");
    EXPECT_EQ(login["openId"], "o-ann");
    const json other = Login("dev-b");
    EXPECT_EQ(other["unionId"], "") << "another device stays unbound";
    EXPECT_EQ(other["openId"], "");
}

TEST_F(WechatEndpointsTest, TheSameAccountAgainChangesNothingAndAnotherDevicesIsRefused) {
    // Both sessions exist before the first bind, so the later refusal of dev-b is about the
    // account and not about its session.
    const std::string sidA = Sid("dev-a"), sidB = Sid("dev-b");
    ASSERT_EQ(Post("/bindweixin.php", BindBody("dev-a", sidA, "u-ann")).Result(), "success");
    HttpReply again = Post("/bindweixin.php", BindBody("dev-a", sidA, "u-ann"));
    EXPECT_EQ(again.Result(), "success") << again.text;
    EXPECT_EQ(Stored("dev-a", "wechat.unionId"), "u-ann");

    // Bob's name and open id are his own and only the union id is Ann's, so the union id alone
    // decides who owns the account.
    HttpReply stolen = Post("/bindweixin.php", BindBody("dev-b", sidB, "u-ann", "Bob", "o-bob"));
    EXPECT_EQ(stolen.Result(), "error");
    EXPECT_EQ(stolen.body.value("status", 0), -5);
    EXPECT_FALSE(stolen.body.value("retMsg", "").empty());
    EXPECT_FALSE(Stored("dev-b", "wechat.unionId").has_value()) << "nothing stored for the second device";
    EXPECT_EQ(Stored("dev-a", "wechat.nickname"), "Ann") << "the first device keeps its account";
}

TEST_F(WechatEndpointsTest, BadBindsAreRefusedWithoutStoringAnything) {
    const std::string sid = Sid("dev-a");
    // Each body has one fault: an empty union id, a nickname that is a number, and an open id left
    // out.
    json noUnion = BindBody("dev-a", sid, "");
    json numberName = BindBody("dev-a", sid, "u-1");
    numberName["nickname"] = 7;
    json missingOpenId = BindBody("dev-a", sid, "u-1");
    missingOpenId.erase("openId");
    for (const json& body : {noUnion, numberName, missingOpenId}) {
        HttpReply r = Post("/bindweixin.php", body);
        EXPECT_EQ(r.status, 400) << body.dump();
    }
    EXPECT_FALSE(Stored("dev-a", "wechat.unionId").has_value());
    // The fields are valid here and only the session is wrong, which is answered with status -4 in
    // the body.
    json wrongSession = BindBody("dev-a", "not-the-sid", "u-1");
    EXPECT_EQ(Post("/bindweixin.php", wrongSession).body.value("status", 0), -4);
    EXPECT_FALSE(Stored("dev-a", "wechat.unionId").has_value());
}

TEST_F(WechatEndpointsTest, TheCheckAnswersFromTheStoredAccountsWithoutASession) {
    ASSERT_EQ(Post("/bindweixin.php", BindBody("dev-a", Sid("dev-a"), "u-ann")).Result(), "success");
    for (auto [unionId, known] : {std::pair{"u-ann", true}, std::pair{"u-nobody", false}}) {
        HttpReply r = Post("/queryauthentication.php", {{"appId", "com.example.app"}, {"unionId", unionId}});
        ASSERT_EQ(r.Result(), "success") << r.text;
        // The default is the opposite of the expected value, so a reply without isAuth fails both
        // ways: for u-ann it would read false where true is wanted.
        EXPECT_EQ(r.body.value("isAuth", !known), known) << unionId;
    }
    EXPECT_EQ(Post("/queryauthentication.php", {{"appId", "com.example.app"}}).status, 400);
}

TEST_F(WechatEndpointsTest, TheSwitchSeedsTheAccountOfTheNextLoginOnce) {
    HttpReply set = Admin("wechatAccount", {{"unionId", "u-seed"}, {"nickname", "小红"}, {"headImgUrl", "https://h/1.png"},
                                            {"openId", "o-seed"}});
    ASSERT_EQ(set.status, 200) << set.text;
    // This refused call comes while u-seed is still waiting, so the login below also shows that it
    // did not replace the waiting account.
    EXPECT_EQ(Admin("wechatAccount", {{"nickname", "x"}}).status, 400) << "a union id is needed";
    const json first = Login("dev-seeded");
    EXPECT_EQ(first["unionId"], "u-seed");
    EXPECT_EQ(first["nickname"], "小红");
    // A second login of the same device shows that the seed was stored and not just added to one
    // reply.
    EXPECT_EQ(Login("dev-seeded")["openId"], "o-seed") << "kept for the device";
    EXPECT_EQ(Login("dev-later")["unionId"], "") << "seeded once";
}

TEST_F(WechatEndpointsTest, AWechatWithdrawalIsPaidOnlyToTheDevicesOwnAccount) {
    const std::string sid = Sid("dev-a");
    ASSERT_EQ(Post("/bindweixin.php", BindBody("dev-a", sid, "u-ann")).Result(), "success");
    // The score is put straight into the store, enough for both withdrawals that succeed below.
    ASSERT_TRUE(server_->Store()->ChangeScore(PlayerOf("dev-a"), 5000000));
    auto redeem = [&](const char* unionId, const char* openId, int way, int type = 1) {
        json body = SessionBody("dev-a", sid);
        body["type"] = type;
        body["unionId"] = unionId;
        body["openId"] = openId;
        body["way"] = way;
        // No expectation uses 99, so a reply without retCode cannot pass for a success or for a
        // refusal.
        return Post("/redeem.php", body).body.value("retCode", 99);
    };
    EXPECT_EQ(redeem("u-other", "o-ann", 1), -3) << "another account";
    EXPECT_EQ(redeem("u-ann", "o-other", 1), -3) << "another open id";
    // The refusals run first, so the count here shows that they left no record; the two accepted
    // ones then bring it to exactly 2.
    EXPECT_EQ(server_->Store()->RedeemRecords(PlayerOf("dev-a")).size(), 0u);
    EXPECT_EQ(redeem("u-ann", "o-ann", 1), 0);
    // The open id may be empty for way 2, whereas a wrong one was refused for way 1.
    EXPECT_EQ(redeem("u-ann", "", 2, 2), 0) << "way 2 without an open id";
    EXPECT_EQ(server_->Store()->RedeemRecords(PlayerOf("dev-a")).size(), 2u);
}

}  // namespace
}  // namespace rstest
