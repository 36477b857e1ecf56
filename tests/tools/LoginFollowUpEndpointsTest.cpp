#include <gtest/gtest.h>

#include "RewardServerTestSupport.h"

namespace rstest {
namespace {

using LoginFollowUpEndpointsTest = RewardServerFixture;

TEST_F(LoginFollowUpEndpointsTest, TheRequestsAfterALoginAnswerTheBalanceAndEmptyLists) {
    json login = Login("dev-7");
    const std::string sid = login["sid"];
    json event = SessionBody("dev-7", sid);
    event["targetType"] = 100;
    event["targetId"] = 1000;
    event["targetExtra"] = 0;
    event["finishCount"] = 1;
    HttpReply r = Post("/event.php", event);
    EXPECT_EQ(r.Result(), "success") << r.text;
    EXPECT_EQ(r.body["score"], login["score"]);
    EXPECT_EQ(r.body["msgId"], login["msgId"]);

    r = Post("/getsigndata.php", SessionBody("dev-7", sid));
    EXPECT_EQ(r.Result(), "success") << r.text;
    EXPECT_TRUE(r.body["signList"].is_array() && r.body["signList"].empty());

    r = Post("/updateevent.php", SessionBody("dev-7", sid));
    EXPECT_EQ(r.Result(), "success") << r.text;
    EXPECT_TRUE(r.body["taskList"].is_array() && r.body["taskList"].empty());
    EXPECT_EQ(r.body["score"], login["score"]);
}

TEST_F(LoginFollowUpEndpointsTest, AnOldSessionIsAskedToLogInAgain) {
    json first = Login("dev-8");
    Login("dev-8");
    for (const char* path : {"/event.php", "/getsigndata.php", "/updateevent.php"}) {
        HttpReply r = Post(path, SessionBody("dev-8", first["sid"]));
        EXPECT_EQ(r.Result(), "error") << path;
        EXPECT_EQ(r.body["status"], -4) << path;
    }
}

}  // namespace
}  // namespace rstest
