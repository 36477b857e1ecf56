// The number quiz's store and its four requests against the local reward server: how each
// reply is read, when the settlement may go, and that a guess is charged and a period paid
// exactly once whatever happens to their replies.
#include <gtest/gtest.h>

#include "engine/platform/PlayerPrefs.h"
#include "redpacket/PlayerAvatar.h"
#include "tests/activities/QuizServerFixture.h"
#include "tests/support/ViewLayerTest.h"

namespace {

using nlohmann::json;

// Feeds the quiz store two kinds of replies: made-up ones built from Period() and given to Answer,
// to check how they are read, and the real server's own, to check what is charged and paid. A test
// logs a client in, records the hooks, sends through QuizData or the client, lets frames run with
// Settle, and compares the client's store with the balance in the server's database. Failure
// switches on the server lose or refuse a reply, after which both sides must still agree. The
// store, the hooks and the server's data outlive a single client, so rounds reset or measure them
// before they act.
json Period(json members = json::object()) {
    json reply = {{"result", "success"},
                  {"requestSettlePreGuess", false},
                  {"activityId", 31},
                  {"beginTime", "2026-12-28 10:00:00"},
                  {"endTime", "2026-12-28 11:00:00"},
                  {"activityStatus", 1},
                  {"prize", 50000},
                  {"countLimit", 5},
                  {"allPlayersGuessCount", 12},
                  {"numberDistriCountList", json::array({1, 2, 3, 0, 0, 0, 0, 0, 0, 6})},
                  {"numberList", json::array()},
                  {"cumulAllPlayersRotateCount", 900}};
    for (auto it = members.begin(); it != members.end(); ++it) {
        // A null member takes its key out of the reply, which is how a case leaves a field out.
        // Any other value replaces the default or adds a key.
        if (it.value().is_null()) reply.erase(it.key());
        else reply[it.key()] = it.value();
    }
    return reply;
}

class QuizClientTest : public QuizServerTest {
protected:
    // The hooks are static and the lambdas capture this fixture, so the former ones are kept and
    // must be put back before the fixture is gone.
    void SetUp() override {
        QuizServerTest::SetUp();
        savedMessage_ = RedPacketData::hooks.showMessageUI;
        savedStop_ = RedPacketData::hooks.stopLoading;
        RedPacketData::hooks.showMessageUI = [this](const std::string&, const std::string& text) { messages.push_back(text); };
        RedPacketData::hooks.stopLoading = [this] { ++stops; };
    }
    void TearDown() override {
        RedPacketData::hooks.showMessageUI = savedMessage_;
        RedPacketData::hooks.stopLoading = savedStop_;
        QuizServerTest::TearDown();
    }
    // A fresh engine on the same home, the server on the same db.
    RedPacketData* Restart(RedPacketData* client) {
        // The caller's pointer is dead from here on, so it has to go on with the returned client.
        engine::Object::Destroy(client->gameObject());
        testsupport::RestartOnSameHome();
        RedPacketData* again = LoggedIn();
        RecordHooks();
        // Asks for the period again, so the caller compares against what the server kept and not
        // what the first run remembered.
        QuizData::SendGetQuizRequest();
        Settle();
        return again;
    }
    std::vector<std::string> messages;
    // Counts the calls that end the loading display, and tests set it back to 0 before a step they
    // measure.
    int stops = 0;

private:
    std::function<void(const std::string&, const std::string&)> savedMessage_;
    std::function<void()> savedStop_;
};

TEST_F(QuizClientTest, APeriodReplyIsReadWholeOrLeavesThePeriodAsItWas) {
    struct Case {
        const char* name;
        json reply;
        int activityId, left;
        bool settle;
    };
    // The rows build on each other. Guesses left are the limit less the own guesses: 5 - 0 = 5, 5
    // - 2 = 3, 4 - 1 = 3. The last reply lacks its prize, so period 32 and its 3 guesses stay, but
    // the settlement flag is still taken from it.
    const Case cases[] = {
        {"no own guess: every guess left", Period({{"requestSettlePreGuess", true}}), 31, 5, true},
        {"two own guesses, the flag as text", Period({{"numberList", {123, 9999}}, {"requestSettlePreGuess", "false"}}), 31, 3,
         false},
        {"numbers as decimal texts", Period({{"activityId", "32"}, {"countLimit", "4"}, {"numberList", {"7"}}}), 32, 3, false},
        {"short of the prize: the period stays", Period({{"activityId", 40}, {"prize", nullptr}, {"requestSettlePreGuess", true}}),
         32, 3, true},
    };
    RedPacketData* client = LoggedIn();
    RecordHooks();
    EXPECT_EQ(QuizData::GetLimitCount(), 0) << "no period data yet: no guess left";
    for (const Case& c : cases) {
        Answer("getguessdata.php", c.reply);
        QuizData::SendGetQuizRequest();
        Settle();
        EXPECT_EQ(QuizData::GetQuizData().activityId, c.activityId) << c.name;
        EXPECT_EQ(QuizData::GetLimitCount(), c.left) << c.name;
        EXPECT_EQ(client->requestSettlePreGuess, c.settle) << c.name;
    }
    EXPECT_EQ(QuizData::GetAllPlayerQuizTimes(), 900);
    EXPECT_EQ(QuizData::activityStatus, 1) << "the points centre's name for the period's status";
}

TEST_F(QuizClientTest, ASubmitReplyReplacesThePeriodAndTakesOnlyANewerBalance) {
    struct Case {
        const char* name;
        json extra;
        int score;
    };
    // The balance is taken by the age of its message, not by its size: against index 999, msgId 1
    // is older and leaves 500, while msgId 1000 is newer and brings the lower 400.
    const Case cases[] = {
        {"without score", json::object(), 500},
        {"an older msgId", {{"score", 900}, {"msgId", 1}}, 500},
        {"a newer msgId", {{"score", 400}, {"msgId", 1000}}, 400},
    };
    RedPacketData* client = LoggedIn();
    RecordHooks();
    for (const Case& c : cases) {
        client->score = 500;
        // A reply with a newer msgId may move this index on, so it is set again for every row.
        client->ScoreSessionIndex = 999;
        // With the store emptied first, the guess list checked below can have come from this reply
        // alone.
        QuizData::Clear();
        redraws = 0;
        json reply = Period({{"numberList", {123}}});
        for (auto it = c.extra.begin(); it != c.extra.end(); ++it) reply[it.key()] = it.value();
        Answer("submitnumber.php", reply);
        EXPECT_TRUE(client->SendSubmitNumberRequest(123));
        Settle();
        EXPECT_EQ(client->score, c.score) << c.name;
        EXPECT_EQ(QuizData::GetQuizData().numberList, std::vector<int>{123}) << c.name;
        EXPECT_EQ(redraws, 1) << c.name;
        EXPECT_FALSE(client->QuizSubmitPending()) << c.name;
    }
    EXPECT_EQ(ReceivedOf("submitnumber.php").back().body["number"], 123) << "0123 goes as the integer 123";
}

TEST_F(QuizClientTest, TheSettlementGoesOnlyWithTheServersFlagWhileTheEntryIsOpen) {
    struct Case {
        bool flag, ban, banLogin, maintenance, sent;
    };
    // The first row is the one that may send. Each of the others changes a single condition, so
    // every one of them is shown to be enough to hold the request back.
    const Case cases[] = {{true, false, false, false, true},  {false, false, false, false, false},
                          {true, true, false, false, false},  {true, false, true, false, false},
                          {true, false, false, true, false}};
    RedPacketData* client = LoggedIn();
    RecordHooks();
    Answer("settlepreguess.php", {{"result", "none"}});
    for (const Case& c : cases) {
        // The endpoint's count runs on through the rows, so each row looks at the difference.
        const int before = Count("settlepreguess.php");
        client->requestSettlePreGuess = c.flag;
        client->isBan = c.ban;
        client->isBanLogin = c.banLogin;
        client->_bIsWebStatus = c.maintenance;
        QuizData::SendSettlepreguessRequest();
        Settle();
        EXPECT_EQ(Count("settlepreguess.php") - before, c.sent ? 1 : 0)
            << "flag " << c.flag << " ban " << c.ban << " login ban " << c.banLogin << " maintenance " << c.maintenance;
    }
    client->isBan = client->isBanLogin = client->_bIsWebStatus = false;
    for (bool isSelf : {false, true}) QuizData::SendGetHistoryRequest(isSelf);
    QuizData::SendGetQuizRequest();
    Settle();
    client->isBan = true;
    // Read after the ban is set and before the calls, so any request that slipped through would
    // show as a higher count.
    const int records = Count("getguesswinningrecord.php"), periods = Count("getguessdata.php");
    QuizData::SendGetHistoryRequest(true);
    QuizData::SendGetQuizRequest();
    Settle();
    EXPECT_EQ(Count("getguesswinningrecord.php"), records);
    EXPECT_EQ(Count("getguessdata.php"), periods) << "the shortcuts send nothing while the entry is closed";
}

TEST_F(QuizClientTest, TheOwnRecordsReplyEndsTheLoadingWhateverItSays) {
    struct Case {
        const char* name;
        json reply;
        size_t records;
    };
    // Order matters here. The first row stores one record, the error and the reply without a
    // result must leave it there, and the successful empty list then clears it.
    const Case cases[] = {
        {"records", {{"result", "success"}, {"totalPrize", 50000}, {"totalRecordCount", 1},
                     {"recordList", {{{"activityId", 30}, {"guessNumber", 4290}, {"prize", 50000}}}}}, 1},
        {"an error", {{"result", "error"}, {"status", -1}}, 1},
        {"no result", {{"recordList", json::array()}}, 1},
        {"an empty list empties it", {{"result", "success"}, {"recordList", json::array()}}, 0},
    };
    LoggedIn();
    RecordHooks();
    for (const Case& c : cases) {
        stops = 0;
        Answer("getguesswinningrecord.php", c.reply);
        QuizData::SendGetHistoryRequest(true);
        Settle();
        EXPECT_EQ(stops, 1) << c.name;
        EXPECT_EQ(QuizData::GetMyHistoryData().recordList.size(), c.records) << c.name;
    }
    // The last successful reply had no totals, so the 50000 still comes from the first row.
    EXPECT_EQ(QuizData::GetMyHistoryData().totalPrize, 50000) << "a reply without the totals keeps them";
    stops = 0;
    Answer("getguesswinningrecord.php", {{"result", "success"}, {"totalPrize", 0}, {"totalRecordCount", 0}, {"recordList", json::array()}});
    QuizData::SendGetHistoryRequest(false);
    Settle();
    EXPECT_EQ(stops, 0) << "the all-players list shows no loading";
    // One entry for each list taken over: the two successful own replies, then the list of all
    // players. The error and the reply without a result add none.
    EXPECT_EQ(histories, (std::vector<bool>{true, true, false}));
}

TEST_F(QuizClientTest, TheServerChargesEachAcceptedGuessAndRefusesOverTheLimitOrWithoutThePoints) {
    RedPacketData* client = LoggedIn();
    RecordHooks();
    const std::string device = client->deviceID;
    // A guess costs 100 points, so 250 pays for two and leaves 50, too little for a third.
    SetPoints(client, 250);
    ASSERT_EQ(QuizData::GetLimitCount(), 10);
    EXPECT_TRUE(client->SendSubmitNumberRequest(123));
    Settle();
    EXPECT_TRUE(client->SendSubmitNumberRequest(9999));
    Settle();
    EXPECT_EQ(ServerScore(device), 50);
    EXPECT_EQ(client->score, 50);
    EXPECT_EQ(QuizData::GetQuizData().numberList, (std::vector<int>{123, 9999}));
    EXPECT_EQ(QuizData::GetLimitCount(), 8);

    EXPECT_TRUE(client->SendSubmitNumberRequest(5));
    Settle();
    EXPECT_EQ(ServerScore(device), 50) << "too few points: nothing taken";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Not enough points"), std::string::npos);
    EXPECT_EQ(QuizData::GetLimitCount(), 8);

    // Enough for the eight guesses left, 1000 - 8 * 100 = 200. The 200 would still pay for one
    // more, so the next refusal can only be due to the limit.
    SetPoints(client, 1000);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(client->SendSubmitNumberRequest(i));
        Settle();
    }
    EXPECT_EQ(QuizData::GetLimitCount(), 0);
    EXPECT_EQ(ServerScore(device), 200);
    EXPECT_TRUE(client->SendSubmitNumberRequest(77));
    Settle();
    EXPECT_EQ(ServerScore(device), 200) << "one over the limit: nothing taken";
    // Two messages in all, one for each refusal, so the accepted guesses showed none.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find("no guesses left"), std::string::npos);
    EXPECT_EQ(QuizData::GetQuizData().numberList.size(), 10u);
    // A lower bound, because the seeded players' guesses may be counted as well.
    EXPECT_GE(QuizData::GetQuizData().allPlayersGuessCount, 10);
}

// A guess whose reply is lost, refused for maintenance, or the app restarted: charged once,
// never sent again by the client, and the submit is inert until its reply.
TEST_F(QuizClientTest, AGuessIsChargedOnceWhateverHappensToItsReply) {
    for (const char* name : {"failNext", "applyThenFail", "maintenance", "restart"}) {
        const std::string how = name;
        SCOPED_TRACE(how);
        RedPacketData* client = LoggedIn();
        RecordHooks();
        const std::string device = client->deviceID;
        SetPoints(client, 1000);
        // Guesses from earlier rounds stay in the server's period, so each round measures growth
        // and not a fixed size.
        const size_t guesses = QuizData::GetQuizData().numberList.size();
        const int sent = Count("submitnumber.php");
        // FailNext drops the request before it takes effect, while ApplyThenFailNext lets the
        // server charge the guess and then loses the reply. The restart round uses the latter too,
        // so the new client has to learn of a guess it never saw confirmed.
        if (how == "failNext") server_->Switches().FailNext(1);
        else if (how == "maintenance") server_->Switches().SetMaintenance(true, false);
        else server_->Switches().ApplyThenFailNext(1);
        ended = 0;
        ASSERT_TRUE(client->SendSubmitNumberRequest(4321));
        EXPECT_TRUE(client->QuizSubmitPending());
        // The pending state is set by the send itself, so a second tap before any frame has run is
        // already refused.
        EXPECT_FALSE(client->SendSubmitNumberRequest(4321)) << "inert until the reply";
        Settle();
        EXPECT_FALSE(client->QuizSubmitPending());
        EXPECT_EQ(ended, 1);
        // The switches go back before the restart, whose login and period request need a server
        // that answers.
        server_->Switches().Reset();
        if (how == "restart") client = Restart(client);
        const bool charged = how == "applyThenFail" || how == "restart";
        EXPECT_EQ(ServerScore(device), charged ? 900 : 1000);
        // A lost reply cannot have brought the new balance, so a match at 900 means the client
        // fetched the server's state again.
        EXPECT_EQ(client->score, ServerScore(device)) << "the client shows what the server did";
        ASSERT_EQ(QuizData::GetQuizData().numberList.size(), guesses + (charged ? 1 : 0));
        if (charged) {
            EXPECT_EQ(QuizData::GetQuizData().numberList.back(), 4321);
        }
        // A refused or failed request never reaches the endpoint: none was sent a second time.
        const bool reached = how == "applyThenFail" || how == "restart";
        EXPECT_EQ(Count("submitnumber.php"), sent + (reached ? 1 : 0)) << "the guess is never sent again";
        if (how == "maintenance") {
            // The server's switch is already off, but the client keeps its own maintenance flag,
            // and that flag is what refuses the next guess.
            EXPECT_TRUE(client->WebMaintenanceStatus());
            EXPECT_FALSE(client->SendSubmitNumberRequest(4321)) << "nothing goes during maintenance";
        }
        // The client goes at the end of the round, so the next login starts without its flags and
        // pending state.
        engine::Object::Destroy(client->gameObject());
        Settle();
    }
}

// Runs the server without seeded players, so the outcome of a period depends on the device's guess
// alone and the payout can be checked to the point.
class QuizSettleTest : public QuizClientTest {
protected:
    // Alone in every period: the device's own guess is the closest one.
    static void SetUpTestSuite() {
        // Has to be set before the base starts the server, which is when the settings are applied.
        // It is cleared afterwards so that later suites get the usual players back.
        suiteSettings = [](rewardserver::ServerSettings& s) { s.quiz.players.clear(); };
        QuizClientTest::SetUpTestSuite();
        suiteSettings = nullptr;
    }
};

TEST_F(QuizSettleTest, AFinishedPeriodIsPaidOnceWhateverHappensToTheSettlement) {
    // Each round takes two hours of server time: the guess at hour:30 and the settlement an hour
    // later, in the next period. The rounds start at 1, 3, 5, 7 and 9, so no two share a period.
    int hour = 1;
    // The device's wins pile up on the server over the rounds, from 1 after the first to 5 after
    // the last.
    size_t wins = 0;
    for (const char* name : {"failNext", "applyThenFail", "maintenance", "restart", "repeat"}) {
        const std::string how = name;
        SCOPED_TRACE(how);
        ServerClockAt(hour, 30);
        RedPacketData* client = LoggedIn();
        RecordHooks();
        const std::string device = client->deviceID;
        // Exactly the price of one guess, which leaves 0. Whatever the balance shows later is
        // therefore the payout, and a second payment would show as 100000.
        SetPoints(client, 100);
        ASSERT_TRUE(client->SendSubmitNumberRequest(2468));
        Settle();
        ASSERT_EQ(ServerScore(device), 0);
        ServerClockAt(hour + 1, 30);
        hour += 2;
        QuizData::SendGetQuizRequest();
        Settle();
        ASSERT_TRUE(client->requestSettlePreGuess) << "the finished period waits for its settlement";
        results = 0;
        messages.clear();
        // The restart round also has its reply lost after the payment, and the repeat round runs
        // with no failure at all.
        if (how == "failNext") server_->Switches().FailNext(1);
        else if (how == "maintenance") server_->Switches().SetMaintenance(true, false);
        else if (how != "repeat") server_->Switches().ApplyThenFailNext(1);
        QuizData::SendSettlepreguessRequest();
        EXPECT_TRUE(client->QuizSettlePending());
        Settle();
        EXPECT_FALSE(client->QuizSettlePending());
        server_->Switches().Reset();
        if (how == "restart") client = Restart(client);
        if (how == "maintenance") {
            EXPECT_EQ(ServerScore(device), 0) << "refused for maintenance: nothing paid";
            // The client's own flag outlasts the server's switch and would hold back the second
            // settlement, so it is cleared by hand.
            client->_bIsWebStatus = false;
            // Drops what the refusal showed, so the check for no messages below covers the rest of
            // the round.
            messages.clear();
        }
        // The quiz view is shown again.
        QuizData::SendSettlepreguessRequest();
        Settle();
        // After failNext and maintenance it is the second request that pays. In the other rounds
        // the first one has paid, and the second must add nothing.
        EXPECT_EQ(ServerScore(device), 50000) << "the whole pool, once";
        EXPECT_EQ(client->score, 50000);
        EXPECT_FALSE(client->requestSettlePreGuess);
        const bool lost = how == "applyThenFail" || how == "restart";
        // Where the reply was lost the server has paid, the refreshed flag is off and the second
        // call sends nothing, so no settlement reply arrives and no panel opens. The other rounds
        // get exactly one.
        EXPECT_EQ(results, lost ? 0 : 1) << "the result panel opens for each settlement reply";
        if (!lost) {
            EXPECT_EQ(QuizData::GetQuizSettlepre().preNumberList, std::vector<int>{2468});
            EXPECT_EQ(QuizData::GetQuizSettlepre().playerId, client->playerId);
            EXPECT_EQ(QuizData::GetQuizSettlepre().guessCount, 1);
        }
        if (how == "repeat") {
            // Asked again all the same: success with the last result, nothing paid, no error.
            client->requestSettlePreGuess = true;
            // Log lines add up over the rounds, so the count is taken just before the repeated
            // request.
            const int errorsBefore = LinesWith("Settlepreguess Error");
            QuizData::SendSettlepreguessRequest();
            Settle();
            EXPECT_EQ(ServerScore(device), 50000);
            EXPECT_EQ(results, 2);
            EXPECT_EQ(QuizData::GetQuizSettlepre().preNumberList, std::vector<int>{2468});
            EXPECT_EQ(LinesWith("Settlepreguess Error"), errorsBefore);
        }
        // A failed settlement is not shown to the player, since the next showing of the view makes
        // up for it.
        EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0]);
        QuizData::SendGetHistoryRequest(true);
        Settle();
        // The total grows by one for each round, so a period settled twice, or not recorded, would
        // break the count here.
        ASSERT_EQ(QuizData::GetMyHistoryData().recordList.size(), ++wins) << "one win more, newest first";
        EXPECT_EQ(QuizData::GetMyHistoryData().recordList[0].prize, 50000);
        engine::Object::Destroy(client->gameObject());
        Settle();
    }
}

TEST_F(QuizClientTest, TheWinnersOfAllPlayersNameTheSeededPlayersWithServerPaths) {
    RedPacketData* client = LoggedIn();
    RecordHooks();
    QuizData::SendGetHistoryRequest(false);
    Settle();
    // A reference into the store, not a copy. The period request below leaves the history alone,
    // so the records can still be read through it.
    const QuizHistoryModule& all = QuizData::GetHistoryData();
    ASSERT_EQ(all.recordList.size(), 10u) << "the last ten finished periods";
    EXPECT_EQ(all.totalRecordCount, 10);
    // Ten periods at the full pool of 50000 each.
    EXPECT_EQ(all.totalPrize, 500000);
    const int current = [&] {
        QuizData::SendGetQuizRequest();
        Settle();
        return QuizData::GetQuizData().activityId;
    }();
    for (size_t i = 0; i < all.recordList.size(); ++i) {
        const QuizHistoryItemModule& r = all.recordList[i];
        // Newest first and without gaps: the first record belongs to the period before the current
        // one, the tenth to the period ten before it.
        EXPECT_EQ(r.activityId, current - 1 - static_cast<int>(i));
        EXPECT_GE(r.guessNumber, 0);
        EXPECT_LE(r.guessNumber, 9999);
        EXPECT_FALSE(r.nickname.empty());
        ASSERT_TRUE(r.headImgUrl.starts_with("head/quiz_")) << r.headImgUrl;
        // A path without a scheme gets the server's prefix, by the same rule that the client uses.
        EXPECT_EQ(PlayerAvatar::ResolveUrl(r.headImgUrl), client->GetHeadImgUrl(r.headImgUrl));
        EXPECT_TRUE(PlayerAvatar::ResolveUrl(r.headImgUrl).starts_with("http://127.0.0.1:"));
    }
}

}  // namespace
