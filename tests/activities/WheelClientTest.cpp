// The points wheel's store and its two requests against the local reward server: how each
// reply is read, the spin check value, and that every spin pays exactly once whatever happens
// to its reply.
#include <gtest/gtest.h>

#include "engine/platform/Hmac.h"
#include "tests/activities/WheelServerFixture.h"
#include "tests/support/ViewLayerTest.h"

namespace {

using nlohmann::json;

// The points are the id modulo 1000, so id 4 gives 4 points and id 1004 would give 4 as well. A
// repeated id stays a separate entry, which the lookup test below relies on.
json Prizes(std::initializer_list<int> ids) {
    json list = json::array();
    for (int id : ids) list.push_back({{"prizeId", id}, {"descr", "prize " + std::to_string(id)}, {"prize", id % 1000}});
    return list;
}

class WheelClientTest : public WheelServerTest {};

// One reply and the store it must leave behind. Each case starts from the same seed: counts 1, 1,
// 1, limit 5, two prizes, wheel switched off. An expected value equal to the seed therefore means
// that the reply did not touch it.
struct DataCase {
    const char* name;
    bool initialised;  // a full reply with a prize list came before
    json reply;
    int rotate, daily, all, limit;
    bool enabled, initAfter;
    size_t prizes;
};

// The initialised flag and the prize list decide how much of a reply counts. In the third case the
// store is already initialised, so of 8, 2, 40 and limit 7 only the 40 is taken; the limit stays
// 5, the switch stays off and the old two prizes remain. In the second case a missing prize list
// leaves the flag false and the counts alone.
TEST_F(WheelClientTest, AWheelDataReplyIsReadAsFullOrAsUpdate) {
    const DataCase cases[] = {
        {"full, negative counts read 0", false,
         {{"result", "success"}, {"rotateCount", -3}, {"dailyRotateCount", -1}, {"allPlayersRotateCount", -9},
          {"wheelEnabled", true}, {"prizeList", Prizes({1, 2, 3, 4, 5, 6})}, {"dailyRotateCountLimit", 12}},
         0, 0, 0, 12, true, true, 6},
        {"full without a prize list: switch and limit only", false,
         {{"result", "success"}, {"rotateCount", 8}, {"dailyRotateCount", 2}, {"allPlayersRotateCount", 40},
          {"wheelEnabled", true}, {"dailyRotateCountLimit", 7}},
         1, 1, 1, 7, true, false, 2},
        {"update: only the all-players count", true,
         {{"result", "success"}, {"rotateCount", 8}, {"dailyRotateCount", 2}, {"allPlayersRotateCount", 40},
          {"wheelEnabled", true}, {"prizeList", Prizes({9})}, {"dailyRotateCountLimit", 7}},
         1, 1, 40, 5, false, true, 2},
    };
    RedPacketData* client = LoggedIn();
    for (const DataCase& c : cases) {
        // The store is static and the client is shared by the cases, so each pass seeds everything
        // the checks read. The seeds differ from every value in the replies, which keeps "kept"
        // and "overwritten" apart. The flag is set after UpdateData, so it holds the case's value
        // when the request goes.
        WheelData::Clear();
        WheelData::UpdateData(Prizes({1, 2}), 1, 1, 1);
        WheelData::SetInitData(c.initialised);
        WheelData::SetMaxLotteryTime(5);
        client->wheelEnable = false;
        Answer("getwheeldata.php", c.reply);
        WheelData::SendGetWheelDataRequest();
        Settle();
        EXPECT_EQ(WheelData::_rotateCount, c.rotate) << c.name;
        EXPECT_EQ(WheelData::GetWheelRotateCount(), c.daily) << c.name;
        EXPECT_EQ(WheelData::GetAllWheelRotateCount(), c.all) << c.name;
        EXPECT_EQ(WheelData::GetMaxLotteryTime(), c.limit) << c.name;
        EXPECT_EQ(client->wheelEnable, c.enabled) << c.name;
        EXPECT_EQ(WheelData::_bInitData, c.initAfter) << c.name;
        EXPECT_EQ(WheelData::GetWheelData().size(), c.prizes) << c.name;
    }
}

// Id 4 stands at positions 0 and 2, and the lookups must stop at the first. An id not in the list
// gives index -1, 0 points and an empty description instead of failing.
TEST_F(WheelClientTest, PrizeLookupsTakeTheFirstPositionOfAnId) {
    json list = Prizes({4, 7, 4});
    // Without this both entries of id 4 would carry 4 points and the check could not tell which
    // one was read; a lookup taking the last would now return 999.
    list[2]["prize"] = 999;
    WheelData::SetData(list);
    EXPECT_EQ(WheelData::GetPrizeIndex(4), 0);
    EXPECT_EQ(WheelData::GetPrizeById(4), 4);
    EXPECT_EQ(WheelData::GetPrizeIndex(5), -1);
    EXPECT_EQ(WheelData::GetPrizeById(5), 0);
    EXPECT_EQ(WheelData::GetPrizeDes(7), "prize 7");
    EXPECT_EQ(WheelData::GetPrizeDes(5), "");
}

// The cases run in order on one store that is not reset between them, so the expected daily count
// may come from an earlier reply. The amount is what the wheelUpdate hook must receive as
// addScore.
struct SpinCase {
    const char* name;
    json reply;
    int daily;
    int amount;
};

// The daily count goes 4, 6, 7, 7: the first and last replies carry none and keep what stood
// before. The amount is 0 when no score comes, -1 when a score comes but its changes (0 and -5)
// hold no positive one, and 300 when the change is 300.
TEST_F(WheelClientTest, ASpinReplyKeepsMissingCountsAndSaysTheAmountWonAndTheEvent) {
    RedPacketData* client = LoggedIn();
    // The two replies with a score number themselves one and two past the index the client holds
    // after login, so each is newer than the last.
    const int msg = client->ScoreSessionIndex;
    const SpinCase cases[] = {
        {"no daily count: kept", {{"result", "success"}, {"rotateCount", 9}, {"prizeId", 2}}, 4, 0},
        {"no score: won 0", {{"result", "success"}, {"dailyRotateCount", 6}, {"prizeId", 2}}, 6, 0},
        {"score without a positive change: -1",
         {{"result", "success"}, {"dailyRotateCount", 7}, {"score", 1000}, {"msgId", msg + 1},
          {"changeScoreList", json::array({0, -5})}, {"prizeId", 2}},
         7, -1},
        {"score and its change",
         {{"result", "success"}, {"score", 1300}, {"msgId", msg + 2}, {"changeScoreList", json::array({300})},
          {"prizeId", 2}},
         7, 300},
    };
    RecordHooks();
    WheelData::UpdateCount(3, 4, 10);
    // Requests pile up on the server over the loop, so each spin is checked by the total having
    // grown by exactly one.
    size_t events = 0;
    for (const SpinCase& c : cases) {
        Answer("rotatewheel.php", c.reply);
        EXPECT_TRUE(WheelData::SendWheelRequest()) << c.name;
        Settle();
        ASSERT_FALSE(turns.empty()) << c.name;
        EXPECT_EQ(turns.back().prizeId, 2) << c.name;
        EXPECT_EQ(turns.back().addScore, c.amount) << c.name;
        EXPECT_EQ(WheelData::GetWheelRotateCount(), c.daily) << c.name;
        // Events with target 1000 are left out of the count; a body without a targetId reads 0 and
        // would be counted, so a malformed event makes the size check fail.
        std::vector<Received> sent;
        for (const Received& r : ReceivedOf("event.php"))
            if (r.body.value("targetId", 0) != 1000) sent.push_back(r);
        ASSERT_EQ(sent.size(), ++events) << c.name;
        EXPECT_EQ(sent.back().body.value("targetType", 0), 100);
        EXPECT_EQ(sent.back().body.value("targetId", 0), 1001);
    }
    // Only the first reply named a rotateCount; the three after it must have kept its 9 rather
    // than reset it.
    EXPECT_EQ(WheelData::_rotateCount, 9);
    EXPECT_EQ(client->score, 1300);
    EXPECT_EQ(errors, 0);
}

// A success that names no prize has nothing for the dial to stop on, so it takes the wheelError
// path like a refusal. The error count is not reset between the halves, hence 1 and then 2, and no
// 1001 event goes out for the first.
TEST_F(WheelClientTest, ASuccessWithoutPrizeIdAndAnErrorBothEndInTheDialsRelease) {
    LoggedIn();
    RecordHooks();
    Answer("rotatewheel.php", {{"result", "success"}, {"dailyRotateCount", 1}});
    WheelData::SendWheelRequest();
    Settle();
    EXPECT_TRUE(turns.empty());
    EXPECT_EQ(errors, 1);
    for (const Received& r : ReceivedOf("event.php")) EXPECT_NE(r.body.value("targetId", 0), 1001);
    Answer("rotatewheel.php", {{"result", "error"}, {"status", -5}, {"retMsg", "no"}});
    WheelData::SendWheelRequest();
    Settle();
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(AnyLineWith("QueryBan Error"));
}

// The parse must use ordered_json: plain json sorts its keys and would put seccode before sid,
// hiding the order sent. The negative -42 shows that the check value travels as a signed number,
// not as text.
TEST_F(WheelClientTest, TheSpinBodyKeepsItsKeysAndTheCheckValueFollowsTheCount) {
    nlohmann::ordered_json body = nlohmann::ordered_json::parse(RedPacketData::BuildWheelJson("app", "dev", "sid", -42));
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"appId", "deviceId", "sid", "seccode"}));
    EXPECT_TRUE(body["seccode"].is_number_integer());
    // The signed text is the device, a colon and the count, here "dev:3". A change of count or key
    // alone must change the value.
    EXPECT_EQ(WheelData::SecCode("key", "dev", 3), engine::HmacSha256Int32("key", "dev:3"));
    EXPECT_NE(WheelData::SecCode("key", "dev", 3), WheelData::SecCode("key", "dev", 4));
    EXPECT_NE(WheelData::SecCode("key", "dev", 3), WheelData::SecCode("other", "dev", 3));
}

// No reply is prepared here, so the server's own endpoints answer and the prize is drawn. The test
// can't know it beforehand and compares the hook, the server's balance and the client's score
// against the table entry of whichever id came.
TEST_F(WheelClientTest, TheServerDrawsCreditsAndCountsASpin) {
    RedPacketData* client = LoggedIn();
    WheelData::SendGetWheelDataRequest();
    Settle();
    ASSERT_EQ(WheelData::GetWheelData().size(), 6u);
    EXPECT_TRUE(client->wheelEnable);
    EXPECT_EQ(WheelData::GetMaxLotteryTime(), 20);
    EXPECT_EQ(WheelData::GetPrizeDes(70000), "$5.00 cash");
    RecordHooks();
    const int64_t before = ServerScore(client->deviceID);
    const int allBefore = WheelData::GetAllWheelRotateCount();
    ASSERT_TRUE(WheelData::SendWheelRequest());
    Settle();
    ASSERT_EQ(turns.size(), 1u);
    const int64_t prize = PrizePoints(turns[0].prizeId);
    // PrizePoints gives -1 for an id the table lacks, so this also catches an unknown prize.
    ASSERT_GT(prize, 0);
    EXPECT_EQ(turns[0].addScore, prize);
    EXPECT_EQ(ServerScore(client->deviceID), before + prize);
    EXPECT_EQ(client->score, before + prize);
    EXPECT_EQ(WheelData::_rotateCount, 1);
    EXPECT_EQ(WheelData::GetWheelRotateCount(), 1);
    EXPECT_EQ(WheelData::GetAllWheelRotateCount(), allBefore + 1);
}

TEST_F(WheelClientTest, AWrongCheckValueIsRefusedAndPaysNothing) {
    RedPacketData* client = LoggedIn();
    RecordHooks();
    const int64_t before = ServerScore(client->deviceID);
    // The check value is made from this count, so a client at 5 signs something the server, at 0,
    // does not expect. The stored count must still be "none" afterwards: the refusal comes before
    // anything is written.
    WheelData::_rotateCount = 5;  // the server counts 0
    WheelData::SendWheelRequest();
    Settle();
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(turns.empty());
    EXPECT_EQ(ServerScore(client->deviceID), before);
    EXPECT_EQ(ServerValue(client->deviceID, "wheel:rotateCount"), "none");
}

TEST_F(WheelClientTest, ASpinOverTheDailyLimitPaysNothing) {
    // SetUp gave the server a callback that reads this member when it is called, so a limit set
    // now still counts, provided it is set before the first spin.
    dailyLimit_ = 1;
    RedPacketData* client = LoggedIn();
    RecordHooks();
    WheelData::SendWheelRequest();
    Settle();
    ASSERT_EQ(turns.size(), 1u);
    const int64_t after = ServerScore(client->deviceID);
    WheelData::SendWheelRequest();
    Settle();
    EXPECT_EQ(turns.size(), 1u);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(ServerScore(client->deviceID), after);
    EXPECT_EQ(ServerValue(client->deviceID, "wheel:rotateCount"), "1");
}

// A spin whose reply is lost, asked again, or the app restarted: the server paid it once.
TEST_F(WheelClientTest, ASpinIsPaidOnceWhateverHappensToItsReply) {
    // The restart case uses the same switch as applyThenFail: the server pays and only the reply
    // is lost. What differs is whether the client then repeats with its old count or first learns
    // the new one.
    for (const char* how : {"failNext", "applyThenFail", "restart"}) {
        SCOPED_TRACE(how);
        RedPacketData* client = LoggedIn();
        WheelData::Clear();
        WheelData::SendGetWheelDataRequest();
        Settle();
        RecordHooks();
        turns.clear();
        errors = 0;
        // A copy, because the restart case destroys the client before the id is needed again.
        const std::string device = client->deviceID;
        const int64_t before = ServerScore(device);
        // One device for the whole test: its count goes on from case to case.
        const int start = WheelData::_rotateCount;
        // The expected stored count as text. With a new device the passes start at 0, 1 and 2 and
        // end at 1, 2 and 4, since only the restart case makes two paid spins.
        auto count = [&](int more) { return std::to_string(start + more); };
        if (std::string(how) == "failNext") server_->Switches().FailNext(1);
        else server_->Switches().ApplyThenFailNext(1);
        WheelData::SendWheelRequest();
        Settle();
        EXPECT_TRUE(turns.empty());
        EXPECT_EQ(errors, 0) << "a lost reply reaches no handler";
        if (std::string(how) == "restart") {
            // The old client goes before the restart. The wheel store is static and would outlive
            // it, so it is cleared by hand to start empty like a new process, and the hooks are
            // set again after the login.
            engine::Object::Destroy(client->gameObject());
            testsupport::RestartOnSameHome();
            WheelData::Clear();
            client = LoggedIn();
            ASSERT_EQ(client->deviceID, device);
            WheelData::SendGetWheelDataRequest();
            Settle();
            RecordHooks();
            EXPECT_EQ(WheelData::_rotateCount, start + 1) << "the full reply of the new run brings the count";
            EXPECT_EQ(client->score, ServerScore(device)) << "the login brings the balance";
            // The client never heard which prize was drawn, so the gain can only be checked to
            // equal some entry of the table.
            bool onePrize = false;
            for (const rewardserver::PointsWheelPrize& p : rewardserver::DefaultWheelPrizes())
                onePrize = onePrize || ServerScore(device) - before == p.prize;
            EXPECT_TRUE(onePrize) << "the lost spin paid one prize";
        }
        // In the restart case the balance already holds the lost spin's prize; this mark separates
        // it from the prize of the tap that follows.
        const int64_t beforeTap = ServerScore(device);
        // The player taps again.
        WheelData::SendWheelRequest();
        Settle();
        ASSERT_EQ(turns.size(), 1u);
        const int64_t first = PrizePoints(turns[0].prizeId);
        const int64_t paid = ServerScore(device) - before;
        // Without a reply the client's count has not moved, so its second tap asks for the same
        // spin and gets the same prize. After a restart the count is start + 1, which makes the
        // tap a new spin with a payment of its own.
        if (std::string(how) == "applyThenFail") {
            EXPECT_EQ(paid, first) << "the repeat names the lost spin's prize and pays nothing more";
            EXPECT_EQ(ServerValue(device, "wheel:rotateCount"), count(1));
        } else if (std::string(how) == "restart") {
            EXPECT_EQ(ServerScore(device) - beforeTap, first) << "the tap after the restart is a new spin";
            EXPECT_EQ(ServerValue(device, "wheel:rotateCount"), count(2));
        } else {
            EXPECT_EQ(paid, first);
            EXPECT_EQ(ServerValue(device, "wheel:rotateCount"), count(1));
        }
        EXPECT_EQ(client->score, ServerScore(device));
        // No armed switch and no living client may reach the next pass, which logs in anew.
        server_->Switches().Reset();
        engine::Object::Destroy(client->gameObject());
        Settle();
    }
}

// Each pass closes one gate and opens the other, so either alone must stop both requests. The spin
// returns false and calls no hook, so the caller learns of the refusal from the return value only.
TEST_F(WheelClientTest, NeitherRequestGoesWhileBannedOrInMaintenance) {
    RedPacketData* client = LoggedIn();
    RecordHooks();
    for (int gate = 0; gate < 2; ++gate) {
        client->isBanLogin = gate == 0;
        client->_bIsWebStatus = gate == 1;
        WheelData::SendGetWheelDataRequest();
        EXPECT_FALSE(WheelData::SendWheelRequest());
        Settle();
    }
    EXPECT_EQ(Count("getwheeldata.php"), 0);
    EXPECT_EQ(Count("rotatewheel.php"), 0);
    EXPECT_TRUE(turns.empty());
    EXPECT_EQ(errors, 0);
}

}  // namespace
