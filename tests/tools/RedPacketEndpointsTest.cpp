// The red-packet layer's data requests on the local server: each needs a session and answers
// the lists the client reads, empty, as the server offers no prizes and a new device has
// made no withdrawal.
#include <gtest/gtest.h>

#include "RewardServerTestSupport.h"

namespace rstest {
namespace {

class RedPacketEndpointsTest : public RewardServerFixture {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        RewardServer::Options options;
        options.settings = TestSettings();
        // A server that runs no prize centre (PrizeCenterEndpointsTest has one that does).
        options.settings.prizeCenter = rewardserver::PrizeCenterSettings{};
        options.settings.prizeCenter.status = 0;
        options.dbPath = ":memory:";
        options.clock = [] { return FixedNow(); };
        server_ = std::make_unique<RewardServer>(std::move(options));
        port_ = server_->Start(0);
        ASSERT_GT(port_, 0) << server_->Error();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_read_timeout(5, 0);
        sid = Login("dev-red")["sid"];
    }
    std::string sid;
};

TEST_F(RedPacketEndpointsTest, EachAnswersItsListsOnlyWithASession) {
    struct Case {
        const char* path;
        const char* list;
    };
    for (Case c : {Case{"/getlevelprizedata.php", "prizeList"}, Case{"//getpiececollectdata.php", "pieceTypeList"},
                   Case{"/getredeemrecord.php", "recordList"}}) {
        json body = SessionBody("dev-red", sid);
        body["type"] = 0;  // no level cleared yet: no level-up packets
        HttpReply r = Post(c.path, body);
        ASSERT_EQ(r.Result(), "success") << c.path << " " << r.text;
        EXPECT_EQ(r.body[c.list], json::array()) << c.path;
        body = SessionBody("dev-red", "stale");
        body["type"] = 0;
        EXPECT_EQ(Post(c.path, body).body["status"], -4) << c.path;
    }
    HttpReply collect = Post("/getpiececollectdata.php", SessionBody("dev-red", sid));
    EXPECT_EQ(collect.body["activityStatus"], 0) << "no prize centre runs";
}

TEST_F(RedPacketEndpointsTest, LevelPrizesNeedAnIntegerType) {
    for (json type : {json(), json("1"), json(1.5)}) {
        json body = SessionBody("dev-red", sid);
        if (!type.is_null()) body["type"] = type;
        HttpReply r = Post("/getlevelprizedata.php", body);
        EXPECT_EQ(r.status, 400) << type.dump();
    }
}

}  // namespace
}  // namespace rstest
