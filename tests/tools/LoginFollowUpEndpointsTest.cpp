/*
 * Logs a device in and posts the resulting sid to the sign-data endpoint, once while that sid is
 * current and once after a newer login has replaced it.
 */
#include <gtest/gtest.h>

#include "RewardServerTestSupport.h"

namespace rstest {
namespace {

using LoginFollowUpEndpointsTest = RewardServerFixture;

TEST_F(LoginFollowUpEndpointsTest, TheSignInDataIsAnEmptyList) {
    json login = Login("dev-7");
    HttpReply r = Post("/getsigndata.php", SessionBody("dev-7", login["sid"]));
    EXPECT_EQ(r.Result(), "success") << r.text;
    EXPECT_TRUE(r.body["signList"].is_array() && r.body["signList"].empty());
}

TEST_F(LoginFollowUpEndpointsTest, AnOldSessionIsAskedToLogInAgain) {
    json first = Login("dev-8");
    // The second login's reply is ignored: it is made only to put first["sid"] out of date.
    Login("dev-8");
    for (const char* path : {"/getsigndata.php"}) {
        HttpReply r = Post(path, SessionBody("dev-8", first["sid"]));
        EXPECT_EQ(r.Result(), "error") << path;
        EXPECT_EQ(r.body["status"], -4) << path;
    }
}

}  // namespace
}  // namespace rstest
