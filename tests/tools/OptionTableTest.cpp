// The local reward server's withdrawal options and the switches that lose a reply after the
// request was carried out, or drop a field of a reply.
#include "tests/tools/RewardServerTestSupport.h"

namespace rstest {
namespace {

using OptionTableTest = RewardServerFixture;

// The target numbers are fixed because EventCount reads the stored value under
// eventCount:100:1000; change them in both places or the counts read "none".
json EventBody(const std::string& deviceId, const std::string& sid) {
    return {{"appId", "com.example.app"}, {"deviceId", deviceId}, {"sid", sid},
            {"targetType", 100},          {"targetId", 1000},     {"targetExtra", 0}, {"finishCount", 1}};
}

// Reads the store directly instead of asking an endpoint, so it shows what a request did even when
// its reply was lost. "no player" means the device has no row, "none" that the player exists but
// has no count yet.
std::string EventCount(RewardServer& server, const std::string& device) {
    const auto player = server.Store()->FindByDevice(device);
    return player ? server.Store()->GetValue(player->playerId, "eventCount:100:1000").value_or("none") : "no player";
}

TEST_F(OptionTableTest, LoginAndEventsSendTheOptionsWithTheDevicesCounts) {
    json login = Login("dev-1");
    // Both replies are compared with the whole list, so order and fields count as well. Type n
    // sits at index n - 1, which the checks further down rely on.
    const json shipped = json::array({{{"type", 1}, {"amount", 100.0}, {"score", 1000000}, {"count", 1}, {"adcount", 0}},
                                      {{"type", 2}, {"amount", 200.0}, {"score", 2000000}, {"count", 1}, {"adcount", 0}},
                                      {{"type", 3}, {"amount", 300.0}, {"score", 3000000}, {"count", 1}, {"adcount", 0}}});
    EXPECT_EQ(login["redpacketList"], shipped);
    HttpReply event = Post("/event.php", EventBody("dev-1", login["sid"]));
    EXPECT_EQ(event.Result(), "success");
    EXPECT_EQ(event.body["redpacketList"], shipped);

    // A device's own count left, as a withdrawal stores it; another device keeps the setting's.
    const int64_t player = server_->Store()->FindByDevice("dev-1")->playerId;
    // Key 2 belongs to the option of type 2, found at index 1 of the list. Written as text
    // straight into the store, it must show as the number 0 for dev-1 and leave dev-2 at 1.
    ASSERT_TRUE(server_->Store()->SetValue(player, rewardserver::RedpacketCountKey(2), "0"));
    EXPECT_EQ(Login("dev-1")["redpacketList"][1]["count"], 0);
    EXPECT_EQ(Login("dev-2")["redpacketList"][1]["count"], 1);
    // A stored count the server cannot read offers nothing rather than the setting's.
    ASSERT_TRUE(server_->Store()->SetValue(player, rewardserver::RedpacketCountKey(3), "lots"));
    // Index 2 is the option of type 3, whose setting is 1. Getting 0 shows that the unreadable
    // text was not treated like a missing value, which would have given 1.
    EXPECT_EQ(Login("dev-1")["redpacketList"][2]["count"], 0);
}

TEST_F(OptionTableTest, TheOptionsComeFromTheSetting) {
    std::string error;
    // The first option leaves out adcount and must come back with 0, while the second keeps its 7.
    // Type 11 stands before type 7 to show that the options keep the order of the setting and are
    // not sorted by type.
    auto settings = rewardserver::ParseServerSettings(
        {{"reward", {{"encryptPassword", kPassword}}},
         {"rewardServer",
          {{"adminToken", kToken},
           {"redpacketList",
            json::array({{{"type", 11}, {"amount", 0.3}, {"score", 3000}, {"count", 2}},
                         {{"type", 7}, {"amount", 5}, {"score", 50000}, {"count", 1}, {"adcount", 7}}})}}}},
        error);
    ASSERT_TRUE(settings) << error;
    StartServer(*settings);
    EXPECT_EQ(Login("dev-1")["redpacketList"],
              json::array({{{"type", 11}, {"amount", 0.3}, {"score", 3000}, {"count", 2}, {"adcount", 0}},
                           {{"type", 7}, {"amount", 5.0}, {"score", 50000}, {"count", 1}, {"adcount", 7}}}));
}

TEST_F(OptionTableTest, ABadOptionTableIsRefusedWithItsReason) {
    // The first case is no list at all and the last is a list whose entry is no object. Those
    // between spoil one thing in otherwise valid options, so each shows a separate check. In the
    // adcount case the fault is the fraction, 0.5.
    const json cases[] = {
        "three",
        json::array({{{"type", 1}, {"amount", 1}, {"score", 10}}}),                                // no count
        json::array({{{"type", "1"}, {"amount", 1}, {"score", 10}, {"count", 1}}}),                // type a text
        json::array({{{"type", 1}, {"amount", "1"}, {"score", 10}, {"count", 1}}}),                // amount a text
        json::array({{{"type", 1}, {"amount", 1}, {"score", -10}, {"count", 1}}}),                 // negative points
        json::array({{{"type", 1}, {"amount", 1}, {"score", 10}, {"count", -1}}}),                 // negative count
        json::array({{{"type", 1}, {"amount", 1}, {"score", 10}, {"count", 1}, {"adcount", 0.5}}}),
        json::array({{{"type", 1}, {"amount", 1}, {"score", 10}, {"count", 1}},
                     {{"type", 1}, {"amount", 2}, {"score", 20}, {"count", 1}}}),                  // repeated type
        json::array({7}),
    };
    for (const json& list : cases) {
        SCOPED_TRACE(list.dump());
        std::string error;
        EXPECT_FALSE(rewardserver::ParseServerSettings(
            {{"reward", {{"encryptPassword", kPassword}}}, {"rewardServer", {{"redpacketList", list}}}}, error));
        // The reason has to name the setting, which ties the refusal to the option list and not to
        // some other part of the settings.
        EXPECT_NE(error.find("rewardServer.redpacketList"), std::string::npos) << error;
    }
}

TEST_F(OptionTableTest, ApplyThenFailCarriesTheRequestOutAndLosesItsReply) {
    json login = Login("dev-1");
    // Arms the loss of exactly one reply; the login above has to come first or it would be the
    // request that loses its reply.
    EXPECT_EQ(Admin("applyThenFail", {{"count", 1}}).status, 200);
    HttpReply lost = Post("/event.php", EventBody("dev-1", login["sid"]));
    EXPECT_EQ(lost.status, 500);
    // The body of the 500 does not parse as JSON, so only the store can tell whether the event was
    // counted.
    EXPECT_TRUE(lost.body.is_discarded());
    EXPECT_EQ(EventCount(*server_, "dev-1"), "1");
    // Only that one: the next is answered, and counted once more.
    EXPECT_EQ(Post("/event.php", EventBody("dev-1", login["sid"])).Result(), "success");
    EXPECT_EQ(EventCount(*server_, "dev-1"), "2");

    // A lost login still made the session: the old one no longer holds.
    server_->Switches().ApplyThenFailNext(1);
    EXPECT_EQ(Post("/login.php", LoginBody("dev-1")).status, 500);
    // The sid comes from the first login. Status -4 proves that the lost login replaced the
    // session, though the device never received the new sid.
    EXPECT_EQ(Post("/event.php", EventBody("dev-1", login["sid"])).body["status"], -4);
    // One answered login and one lost login make 2.
    EXPECT_EQ(server_->Store()->FindByDevice("dev-1")->loginCount, 2);
}

// The plain failures come first and carry nothing out.
TEST_F(OptionTableTest, PlainFailuresComeBeforeTheAppliedOnes) {
    Login("dev-1");
    // With one of each armed, the first request uses up the plain failure and leaves no dev-2 in
    // the store. The second uses up the applied one, so dev-2 exists despite the 500. The third
    // finds neither left and is answered.
    server_->Switches().FailNext(1);
    server_->Switches().ApplyThenFailNext(1);
    EXPECT_EQ(Post("/login.php", LoginBody("dev-2")).status, 500);
    EXPECT_FALSE(server_->Store()->FindByDevice("dev-2"));
    EXPECT_EQ(Post("/login.php", LoginBody("dev-2")).status, 500);
    EXPECT_TRUE(server_->Store()->FindByDevice("dev-2"));
    EXPECT_EQ(Post("/login.php", LoginBody("dev-2")).Result(), "success");
}

TEST_F(OptionTableTest, DropFieldLeavesTheFieldOutOfThatEndpointsReplies) {
    EXPECT_EQ(Admin("dropField", {{"endpoint", "login.php"}, {"field", "sid"}}).status, 200);
    HttpReply login = Post("/login.php", LoginBody("dev-1"));
    EXPECT_EQ(login.Result(), "success");
    EXPECT_FALSE(login.body.contains("sid"));
    // A field that was not named is still there, so the reply lost just the sid.
    EXPECT_TRUE(login.body.contains("score"));
    // Other endpoints are whole.
    EXPECT_TRUE(Post("/usercenter/getserverlist.php", {{"appId", "a"}}).body.contains("serverList"));
    // An empty field clears it; so does reset.
    EXPECT_EQ(Admin("dropField", {{"endpoint", "login.php"}, {"field", ""}}).status, 200);
    EXPECT_TRUE(Post("/login.php", LoginBody("dev-1")).body.contains("sid"));
    // Another field is dropped this time, set directly on the switches, so that the msgId seen
    // after the reset can only be back because of the reset.
    server_->Switches().SetDropField("login.php", "msgId");
    EXPECT_EQ(Admin("reset", json::object()).status, 200);
    EXPECT_TRUE(Post("/login.php", LoginBody("dev-1")).body.contains("msgId"));

    // In order: nothing given, no endpoint, an empty endpoint, and a field that is a number. An
    // empty field is valid and clears the switch, but an empty endpoint is refused.
    const json bad[] = {json::object(), {{"field", "sid"}}, {{"endpoint", ""}, {"field", "sid"}},
                        {{"endpoint", "login.php"}, {"field", 3}}};
    for (const json& args : bad) EXPECT_EQ(Admin("dropField", args).status, 400) << args.dump();
    // A count given as text is refused with 400, so it is not read as a number.
    EXPECT_EQ(Admin("applyThenFail", {{"count", "one"}}).status, 400);
}

}  // namespace
}  // namespace rstest
