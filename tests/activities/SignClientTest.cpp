// The reward client's timed sign-in and cash sign-in requests against scripted replies of the
// local server: what each reply changes in the stores and which events it raises.
#include <gtest/gtest.h>

#include "activities/SignData.h"
#include "tests/core/RewardSessionFixture.h"

namespace {

using nlohmann::json;

// Scripts replies for the timed sign-in, sends the requests through a logged-in client and checks
// the stores once the traffic has settled. Timed slots live in SignData and report through its two
// callbacks; the cash sign-in lives in the client and raises SignRefresh. One test lets the local
// server answer by itself, and others hand the client a reply directly or inspect the request
// body.
class SignClientTest : public RewardSessionTest {
protected:
    void TearDown() override {
        // Both callbacks are static and capture a test's local counters by reference, so they must
        // not outlive it.
        SignData::updateSignItem = nullptr;
        SignData::refreshView = nullptr;
        RewardSessionTest::TearDown();
    }
    static json Slot(int id, int begin, int prize, int rep, int status) {
        return {{"signId", id}, {"beginHour", begin}, {"intervalHour", 2}, {"prize", prize}, {"repPrize", rep},
                {"status", status}};
    }
};

TEST_F(SignClientTest, TheSlotListFillsTheStoreAndRaisesNoCashEvent) {
    Answer("getsigndata.php",
           {{"result", "success"}, {"signList", json::array({Slot(7, 0, 5000, 3000, 1), Slot(3, 9, 100, 50, 2)})}});
    RedPacketData* client = LoggedIn();
    int refreshed = 0;
    // SignRefresh belongs to the cash sign-in, so filling the timed slots must leave it alone.
    client->SignRefresh.Add([&] { ++refreshed; });
    client->SendSignDataRequest(false);
    Settle();
    ASSERT_EQ(SignData::_SignData.size(), 2u);
    EXPECT_TRUE(SignData::_bInitSignData);
    EXPECT_EQ(SignData::_SignData[0].signId, 7) << "reply order kept";
    EXPECT_EQ(SignData::_SignData[1].status, 2);
    EXPECT_TRUE(SignData::GetSignState());
    EXPECT_EQ(refreshed, 0);
}

TEST_F(SignClientTest, ASignReplyPaysTheScoreAndRefillsTheRows) {
    RedPacketData* client = LoggedIn();
    // The reply's score is a new total built on the client's own, which is why the login comes
    // first here.
    Answer("sign.php", {{"result", "success"}, {"score", client->score + 5000}, {"msgId", 1},
                        {"changeScoreList", json::array({5000})}, {"signList", json::array({Slot(1, 8, 5000, 3000, 3)})}});
    int rows = 0, restarts = 0;
    SignData::updateSignItem = [&] { ++rows; };
    SignData::refreshView = [&] { ++restarts; };
    const int before = client->score;
    client->SendSignRequest(1, 0);
    Settle();
    EXPECT_EQ(client->score, before + 5000);
    EXPECT_EQ(SignData::Find(1)->status, 3);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(restarts, 0) << "a sign in time starts no late-sign lock";
    // The second argument travels as mode. Mode 0 calls only updateSignItem; mode 1, a late sign,
    // also calls refreshView.
    client->SendSignRequest(1, 1);
    Settle();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(ReceivedOf("sign.php").back().body.value("mode", -1), 1);
}

TEST_F(SignClientTest, TheSignBodyKeepsItsKeysInOrder) {
    // Plain json sorts its keys by name and would hide the order in which they were written.
    nlohmann::ordered_json body = nlohmann::ordered_json::parse(RedPacketData::BuildSignJson("app", "dev", "sid", 4, 1));
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"appId", "deviceId", "sid", "signId", "mode"}));
    EXPECT_TRUE(body["signId"].is_number_integer());
}

TEST_F(SignClientTest, TheCashSignFlagIsACaseBlindTextAndAListlessReplyKeepsTheTable) {
    RedPacketData* client = LoggedIn();
    int refreshed = 0;
    client->SignRefresh.Add([&] { ++refreshed; });
    // The ids and counts arrive as text here and are still found and compared as numbers.
    client->AnalysisSignData(ReplyMap(json{{"result", "success"}, {"isTodaySigned", "true"},
                                           {"signList", json::array({{{"signId", "60101"}, {"finishSignCount", "3"},
                                                                      {"signCount", "7"}}})}}));
    EXPECT_TRUE(client->isTodaySigned);
    ASSERT_NE(client->GetSignInfoByID(60101), nullptr);
    EXPECT_EQ(client->GetSignInfoByID(60101)->finishSignCount, 3);
    EXPECT_EQ(client->GetSignInfoByID(5), nullptr);
    client->AnalysisSignData(ReplyMap(json{{"result", "success"}, {"isTodaySigned", "FALSE"}}));
    EXPECT_FALSE(client->isTodaySigned);
    EXPECT_EQ(client->GetSignInfoByID(60101)->signCount, 7);
    EXPECT_EQ(refreshed, 2);
    // A failed reply changes nothing: the flag stays false despite its "True", and no event
    // follows the two already raised.
    client->AnalysisSignData(ReplyMap(json{{"result", "error"}, {"isTodaySigned", "True"}}));
    EXPECT_FALSE(client->isTodaySigned);
    EXPECT_EQ(refreshed, 2);
}

TEST_F(SignClientTest, TheCashSignGoesToTheLocalServerOnceADay) {
    RedPacketData* client = LoggedIn();
    client->SendCashSignRequest(60101);
    Settle();
    // Sent after the first has settled; if the day were counted twice, finishSignCount would read
    // 2.
    client->SendCashSignRequest(60101);
    Settle();
    EXPECT_TRUE(client->isTodaySigned);
    ASSERT_NE(client->GetSignInfoByID(60101), nullptr);
    EXPECT_EQ(client->GetSignInfoByID(60101)->finishSignCount, 1);
}

}  // namespace
