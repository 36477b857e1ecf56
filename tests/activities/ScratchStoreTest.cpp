// The scratch-card store and its requests against the local reward server: the sections and
// the rule rows, the countdown, the request-key guard, the cash balance guard, the login's
// data request, and the server's cards.
#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "core/LocalizeUtil.h"
#include "tests/activities/ScratchServerFixture.h"

namespace {

using nlohmann::json;

// Checks the store's parsing and its requests end to end. Most tests set the server clock, log in,
// send a request and let it settle, then read the static store and the calls the fixture's hooks
// recorded. The clock comes before the request because the server decides by it which section
// runs. A few tests feed a hand-built reply straight into the store where only the arithmetic or
// the parsing matters. Sections and prizes come from scratch_, which a test may change before the
// requests that depend on it.
class ScratchStoreTest : public ScratchServerTest {};

// The flags stand in the order of the sections, so index 0 is the one from 0 o'clock, 1 the one
// from 8 and 2 the one from 16.
struct RunCase {
    int hour;
    std::vector<bool> run, next, wait;
};

TEST_F(ScratchStoreTest, TheRunningSectionMarksTheNextAndTheWaitingOnes) {
    const RunCase cases[] = {
        // 16 runs, the day's last: tomorrow's first is next and the only one waiting.
        {17, {false, false, true}, {true, false, false}, {true, false, false}},
        // 8 runs: 16 is next and waiting, the others neither.
        {9, {false, true, false}, {false, false, true}, {false, false, true}},
        // 0 runs: 8 is next, 8 and 16 wait.
        {1, {true, false, false}, {false, true, false}, {false, true, true}},
    };
    RedPacketData* client = LoggedIn();
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.hour);
        // The same login serves all the cases; the new hour reaches the store only with the
        // request that follows.
        ServerClockAt(c.hour, 0);
        client->SendGetScratchDataRequest();
        Settle();
        const auto& items = ScratchCardData::GetScratchItemList();
        ASSERT_EQ(items.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(items[i].isRun, c.run[i]) << i;
            EXPECT_EQ(items[i].isNext, c.next[i]) << i;
            EXPECT_EQ(items[i].isWait, c.wait[i]) << i;
            // Three kinds with two cards each make 6, and none has been spent, so 6 are left.
            EXPECT_EQ(items[i].sendNum, 6) << i;
            EXPECT_EQ(items[i].loseNum, 6) << i;
        }
        EXPECT_EQ(items[1].timeStr, "08:00:00");
        EXPECT_TRUE(ScratchCardData::IsCardEnabled());
    }
    // No section runs: none is next, none waits.
    scratch_.sections = Sections({0, 8, 16}, 2);
    // With two hours each the sections cover 0 to 2, 8 to 10 and 16 to 18, so 5 o'clock falls into
    // a gap.
    ServerClockAt(5, 0);
    client->SendGetScratchDataRequest();
    Settle();
    for (const ScratchItem& item : ScratchCardData::GetScratchItemList()) {
        EXPECT_FALSE(item.isRun || item.isNext || item.isWait);
    }
    // Without a running section the current id is -1, and so no card of kind 1 can be taken
    // either.
    EXPECT_EQ(ScratchCardData::GetCurScratchID(), -1);
    EXPECT_FALSE(ScratchCardData::CheckRemainTimes(1));
}

// Builds a data reply without the server: ids count up from 1 in the order of the hours, and the
// sections hold no cards.
ReplyMap SectionsReply(std::initializer_list<int> hours) {
    json list = json::array();
    int id = 1;
    for (int h : hours)
        list.push_back({{"scratchId", id++}, {"beginHour", h}, {"intervalHour", 4}, {"status", 0},
                        {"cardCountList", json::array()}});
    return ReplyMap(json{{"scratchEnabled", true}, {"amount", 0}, {"scratchCount", 0}, {"dailyScratchCount", 0},
                         {"scratchList", list}});
}

TEST_F(ScratchStoreTest, TheNextRoundIsTheNearestSectionStartAheadOfTheClock) {
    struct Case {
        std::vector<int> hours;
        const char* now;
        int seconds;
    };
    // At 23:30 the nearest start is tomorrow's 0 o'clock, 86400 - 84600 = 1800 seconds away. A
    // start at exactly the current second counts as 0, but one second later it is past: from
    // 12:00:01 the next is midnight, 86400 - 43201 = 43199. Without sections the result is 172800,
    // two full days, which is longer than any real wait.
    const Case cases[] = {
        {{0, 12}, "23:30:00", 1800},
        {{}, "23:30:00", 172800},
        {{0, 12}, "12:00:00", 0},
        {{0, 12}, "12:00:01", 43199},
        {{9}, "08:59:59", 1},
    };
    for (const Case& c : cases) {
        json list = json::array();
        for (int h : c.hours)
            list.push_back({{"scratchId", h + 1}, {"beginHour", h}, {"intervalHour", 4}, {"status", 0},
                            {"cardCountList", json::array()}});
        ScratchCardData::AnalysisData(ReplyMap(json{{"scratchEnabled", true}, {"amount", 0}, {"scratchCount", 0},
                                                    {"dailyScratchCount", 0}, {"scratchList", list}}),
                                      false);
        // Takes the time as text, so these cases do not depend on the server clock; the check
        // after the loop covers that path.
        EXPECT_EQ(ScratchCardData::NextRoundSecondsAt(c.now), c.seconds) << c.now;
    }
    EXPECT_EQ(ScratchCardData::GetTotalSeconds("09:05:07"), 9 * 3600 + 5 * 60 + 7);
    // Through the server clock.
    DataManager::UpdateServerTime("2024-03-07 10:00:00");
    ScratchCardData::AnalysisData(SectionsReply({0, 12}), false);
    // From 10:00 the section at 0 is past for today, so the one at 12 is nearest, two hours ahead.
    EXPECT_EQ(ScratchCardData::GetNextRoundTime(), 2 * 3600);
}

TEST_F(ScratchStoreTest, AReplyWithoutARequiredKeyChangesNothing) {
    // A good reply first, so that there is something to lose.
    ScratchCardData::AnalysisData(SectionsReply({0, 12}), false);
    json broken = SectionsReply({5}).Raw();
    broken["scratchList"][0].erase("status");
    // Runs the parser inside Handle, where a missing key ends the reply instead of the test.
    ReplyMap::Handle("test", ReplyMap(broken), [](const ReplyMap& r) { ScratchCardData::AnalysisData(r, false); });
    // The broken reply had one section at 5. Still finding two, the second at 12, shows that the
    // old list is replaced only once the new one has been read completely.
    ASSERT_EQ(ScratchCardData::scratchSectionList.size(), 2u);
    EXPECT_EQ(ScratchCardData::scratchSectionList[1].beginHour, 12);
}

TEST_F(ScratchStoreTest, TheRankPrizeTexts) {
    // Both ends of the second bracket are covered: 2 and 10 still earn its prize, 11 earns
    // nothing.
    const std::pair<int, std::string> cases[] = {
        {1, "￥100"}, {2, "￥10"}, {10, "￥10"}, {11, LocalizeUtil::GetText("rankNoReward")}};
    for (const auto& [rank, text] : cases) EXPECT_EQ(ScratchCardData::GetRewardString(rank), text) << rank;
    // Makes sure the text is really translated; otherwise the comparison above could match the
    // bare key with itself.
    EXPECT_NE(LocalizeUtil::GetText("rankNoReward"), "rankNoReward");
}

TEST_F(ScratchStoreTest, TheCashTakesANewerMsgIdAndShowsTheFirstGain) {
    LoggedIn();
    struct Case {
        float amount;
        int msgId;
        json list;
        float result, cash;
        size_t pops;
    };
    // The cases build on each other, so their order matters. Message 5 sets the cash to 3.5 and
    // pops 0.2, the first gain that is not 0. Message 6 raises the cash to 4.0, but its list holds
    // only 0, so the result is -1 and nothing pops. Message 2 is older than 6: the cash stays at
    // 4.0, while its gain of 0.5 is still returned and shown.
    const Case cases[] = {
        {3.5f, 5, json::array({0, 0.2}), 0.2f, 3.5f, 1},
        {4.0f, 6, json::array({0}), -1, 4.0f, 0},
        // An older reply leaves the cash.
        {1.0f, 2, json::array({0.5}), 0.5f, 4.0f, 1},
    };
    for (const Case& c : cases) {
        popped.clear();
        EXPECT_FLOAT_EQ(ScratchCardData::UpdateScore(c.amount, c.msgId, c.list, true), c.result) << c.msgId;
        EXPECT_FLOAT_EQ(ScratchCardData::moneyAmount, c.cash) << c.msgId;
        EXPECT_EQ(popped.size(), c.pops) << c.msgId;
    }
}

TEST_F(ScratchStoreTest, TheLoginAsksForTheScratchDataOnce) {
    LoggedIn();
    // The login sends this request by itself; the exact count also catches a second one.
    EXPECT_EQ(Count("getscratchdata.php"), 1);
    EXPECT_TRUE(ScratchCardData::scratchEnabled) << "the hub's card button can show";
}

TEST_F(ScratchStoreTest, AStaleCardReplyStopsTheLoadingAndKeepsThePrize) {
    ServerClockAt(9, 0);
    RedPacketData* client = LoggedIn();
    struct Case {
        const char* name;
        std::optional<std::string> keyAtReply;
    };
    // No key stands for a main view that has gone, another key for a request made since.
    const Case cases[] = {{"main view hidden", std::nullopt}, {"a newer request", std::string("newer")}};
    int served = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        stops = 0;
        ScratchCardData::TIME_KEY = "mine";
        // The key is swapped between sending and settling, because the one that counts is the
        // current key when the reply arrives.
        ASSERT_TRUE(client->SendScratchCardRequest(2, 1, "mine"));
        ScratchCardData::TIME_KEY = c.keyAtReply;
        Settle();
        ++served;
        EXPECT_EQ(stops, 1);
        EXPECT_TRUE(opened.empty());
        // The prize must survive the stale reply, since the card is already spent on the server.
        // Category 0 and count 500 are the fixture's only prize.
        std::optional<ScratchPrize> kept = ScratchCardData::GetPendingPrize();
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->scratchId, 2);
        EXPECT_EQ(kept->cate, 0);
        EXPECT_EQ(kept->count, 500);
    }
    // The second request was answered with the same pending prize: one card spent.
    EXPECT_EQ(ScratchCardData::scratchSectionList[1].cardCountList[0].leftCount, 1);
    // The next play view shows it.
    EXPECT_TRUE(ScratchCardData::ShowPendingPrize());
    // The list was cleared at the start of the last case and stayed empty, so this entry comes
    // from ShowPendingPrize alone.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].count, 500);
    EXPECT_EQ(served, 2);
}

TEST_F(ScratchStoreTest, ACardReplyWithoutAPrizeUpdatesTheSectionsAndOpensNothing) {
    ServerClockAt(9, 0);
    RedPacketData* client = LoggedIn();
    // A success that brings new sections and a category but no count. Section 7 does not exist in
    // the fixture's settings, so finding it proves that the list came from this reply.
    json reply = {{"result", "success"}, {"scratchCount", 1}, {"dailyScratchCount", 1},
                  {"scratchList", json::array({{{"scratchId", 7}, {"beginHour", 3}, {"intervalHour", 2}, {"status", 1},
                                                {"cardCountList", json::array({{{"type", 1}, {"count", 2},
                                                                               {"leftCount", 1}}})}}})},
                  {"cate", 0}};
    // Puts the prepared reply in place of the server's own answer.
    Answer("scratchcard.php", reply);
    TakeCard(client, 7, 1);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(stops, 1);
    ASSERT_EQ(ScratchCardData::scratchSectionList.size(), 1u);
    EXPECT_EQ(ScratchCardData::scratchSectionList[0].scratchId, 7);
    EXPECT_FALSE(ScratchCardData::GetPendingPrize().has_value());
}

TEST_F(ScratchStoreTest, ACurrentCardReplyOpensThePlayViewAndRefreshesTheMainView) {
    ServerClockAt(9, 0);
    RedPacketData* client = LoggedIn();
    // TakeCard makes its key the current one before sending, so here the reply counts as current
    // and the play view opens.
    TakeCard(client, 2, 3);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scratchId, 2);
    EXPECT_EQ(opened[0].type, 3);
    EXPECT_EQ(mainRefreshes, 1);
    // The request is no longer pending once its reply is handled, so the next card can be sent.
    EXPECT_FALSE(ScratchCardData::CardPending());
    const auto body = ReceivedOf("scratchcard.php").back().body;
    EXPECT_EQ(body["type"], 3);
    EXPECT_EQ(body["scratchId"], 2);
}

TEST_F(ScratchStoreTest, AFailedCardRequestShowsAnErrorAndFreesTheCards) {
    ServerClockAt(9, 0);
    RedPacketData* client = LoggedIn();
    for (const char* how : {"refused", "transport"}) {
        SCOPED_TRACE(how);
        messages.clear();
        stops = 0;
        // Makes just the next request fail on its way; that case asks for section 2, which is
        // running, so nothing but the transport can be the cause.
        if (std::string(how) == "transport") server_->Switches().FailNext(1);
        // Section 1 is over at 9 o'clock: the server refuses it.
        ScratchCardData::TIME_KEY = "k";
        ASSERT_TRUE(client->SendScratchCardRequest(std::string(how) == "refused" ? 1 : 2, 1, "k"));
        // While a card is pending a second request is turned away with false and not queued, which
        // is why exactly one message is expected below.
        EXPECT_FALSE(client->SendScratchCardRequest(2, 1, "k")) << "inert until the reply";
        Settle();
        EXPECT_EQ(messages, std::vector<std::string>{"scratch_card_error"});
        EXPECT_EQ(stops, 1);
        EXPECT_TRUE(opened.empty());
        EXPECT_FALSE(ScratchCardData::CardPending());
    }
}

TEST_F(ScratchStoreTest, TheServerSpendsOneCardAndRefusesWhatIsNotThere) {
    ServerClockAt(9, 0);
    RedPacketData* client = LoggedIn();
    const std::string device = client->deviceID;
    struct Step {
        int scratchId, type;
        bool prize;
    };
    // A prize is claimed between cards, so each card is new.
    const Step steps[] = {{2, 1, true}, {2, 1, true}, {2, 1, false}, {3, 1, false}, {9, 1, false}, {2, 4, false}};
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        opened.clear();
        messages.clear();
        TakeCard(client, s.scratchId, s.type);
        EXPECT_EQ(opened.size(), s.prize ? 1u : 0u);
        EXPECT_EQ(messages.size(), s.prize ? 0u : 1u);
        if (s.prize) {
            // Without the claim the next request would be answered with the same pending prize and
            // spend no card, and the count of draws would be wrong.
            ASSERT_TRUE(client->SendClaimScratchRewardRequest(s.scratchId, false));
            Settle();
        }
    }
    // Only the two successful steps count as draws. They used up kind 1, while the refused ones
    // left kind 2 at its full 2.
    EXPECT_EQ(ServerValue(device, "scratch:draws"), "2");
    EXPECT_EQ(ScratchCardData::scratchSectionList[1].cardCountList[0].leftCount, 0);
    EXPECT_EQ(ScratchCardData::scratchSectionList[1].cardCountList[1].leftCount, 2);
}

TEST_F(ScratchStoreTest, ACashCardIsPaidWithTheCardAndNeedsNoClaim) {
    ServerClockAt(9, 0);
    // The prize becomes category 3 with a count of 250.
    scratch_.prizes = {{3, 250, 1}};
    RedPacketData* client = LoggedIn();
    const std::string device = client->deviceID;
    TakeCard(client, 2, 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].cate, 3);
    EXPECT_EQ(opened[0].count, 250);
    // The server keeps the cash in hundredths and the client shows whole units, so 250 reads as
    // 2.5.
    EXPECT_FLOAT_EQ(ScratchCardData::moneyAmount, 2.5f);
    EXPECT_EQ(ServerValue(device, "scratch:cash"), "250");
    EXPECT_EQ(ServerValue(device, "scratch:pending"), "none");
    // The next card is a new one.
    TakeCard(client, 2, 1);
    // Two cards of 250 add up without a claim in between, because a cash prize leaves nothing
    // pending.
    EXPECT_EQ(ServerValue(device, "scratch:cash"), "500");
    client->SendGetScratchDataRequest();
    Settle();
    EXPECT_FLOAT_EQ(ScratchCardData::moneyAmount, 5.0f);
}

TEST_F(ScratchStoreTest, RecordsAndWithdrawalsOfTheScratchCash) {
    ServerClockAt(9, 0);
    scratch_.prizes = {{3, 600, 1}};
    RedPacketData* client = LoggedIn();
    client->SendExchangeRecordScratchMoneyRequest();
    Settle();
    // The record list is optional: it has a value once the reply is in, even when there are no
    // records.
    ASSERT_TRUE(ScratchCardData::GetRecordItems().has_value());
    EXPECT_TRUE(ScratchCardData::GetRecordItems()->empty());
    TakeCard(client, 2, 1);
    ASSERT_TRUE(client->SendExchangeScratchMoneyRequest(2));  // 5
    Settle();
    // The card paid 600, which is 6.0; taking out 5 leaves 1.0.
    EXPECT_FLOAT_EQ(ScratchCardData::moneyAmount, 1.0f);
    EXPECT_EQ(withdrawalRefreshes, 1);
    // The client still sends this request, as its result is true; the refusal comes from the
    // server, which has only 1.0 to pay 5 from.
    ASSERT_TRUE(client->SendExchangeScratchMoneyRequest(2));  // not enough now
    Settle();
    EXPECT_FLOAT_EQ(ScratchCardData::moneyAmount, 1.0f);
    EXPECT_EQ(withdrawalRefreshes, 1) << "a refused withdrawal changes nothing";
    client->SendExchangeRecordScratchMoneyRequest();
    Settle();
    // Just the paid withdrawal is recorded, not the refused one.
    ASSERT_EQ(ScratchCardData::GetRecordItems()->size(), 1u);
    EXPECT_FLOAT_EQ((*ScratchCardData::GetRecordItems())[0].amount, 5.0f);
    EXPECT_EQ((*ScratchCardData::GetRecordItems())[0].resultCode, "SUCCESS");
}

TEST_F(ScratchStoreTest, NoScratchRequestGoesWhileTheLoginIsBanned) {
    RedPacketData* client = LoggedIn();
    // The login has already asked for the data once, so the check compares with this number
    // instead of 0.
    const int before = static_cast<int>(ReceivedOf("getscratchdata.php").size());
    client->isBanLogin = true;
    client->SendGetScratchDataRequest();
    // The three requests with a result report false when nothing is sent. The other two return
    // nothing, so the counts of received requests have to show it.
    EXPECT_FALSE(client->SendScratchCardRequest(2, 1, "k"));
    EXPECT_FALSE(client->SendClaimScratchRewardRequest(2, false));
    EXPECT_FALSE(client->SendExchangeScratchMoneyRequest(1));
    client->SendExchangeRecordScratchMoneyRequest();
    Settle();
    EXPECT_EQ(static_cast<int>(ReceivedOf("getscratchdata.php").size()), before);
    EXPECT_EQ(Count("scratchcard.php") + Count("claimscratchprize.php") + Count("redeemscratch.php") +
                  Count("getredeemscratchrecord.php"),
              0);
    client->isBanLogin = false;
}

}  // namespace
