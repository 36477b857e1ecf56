// The profit store on reply fixtures: the values and fragments, the ranking rows per kind and
// the scratch-card rows made from them, the player's own row, the merge condition and the
// malformed replies that stop the reader; and its requests against scripted replies: the
// daily claim before the values, then the ranking, and the automatic point claim.
#include <gtest/gtest.h>

#include <string>

#include "activities/ScratchCardData.h"
#include "redpacket/ProfitDataMgr.h"
#include "tests/core/RewardSessionFixture.h"

namespace {

// Checks what the profit store keeps from server replies and which requests the client sends
// because of them. The store cases turn JSON text into a reply and hand it straight to
// AnalysisData or AnalysisRank, then read the singleton's fields and, for rankings, the rows
// ScratchCardData holds. The request cases go the whole way: answers are scripted first, a Send
// call starts the exchange, Settle lets it finish, and the received requests are counted. Reply
// dereferences the parse result at once, so its text must be valid JSON.
ReplyMap Reply(const std::string& text) { return *ReplyMap::Parse(text); }

class ProfitStoreTest : public StoreTest {
protected:
    ProfitDataMgr& store() { return ProfitDataMgr::getInstance(); }
};

TEST_F(ProfitStoreTest, AProfitReplyOverwritesOnlyTheKeysItCarries) {
    int refreshes = 0;
    store().ViewRefresh.Add([&] { ++refreshes; });
    // Values count by content, not by JSON type: the strings "True" and "0.5" are read as true and
    // 0.5, and the last list entry gives kind 5 with count 6. Two of the four entries are
    // incomplete, so the map ends up as 1 to 3 and 5 to 6.
    ASSERT_TRUE(store().AnalysisData(Reply(R"({"result":"success","isPointClaimed":"True","activeProgress":"0.5",
        "point":1,"amount":"12.5","totalPoint":7,"todayProduceCount":1,"preProduceCount":6,"gainsPerPoint":0.35,
        "platformGains":1280.5,"totalPlatformGains":36500,
        "pieceList":[{"type":1,"count":3},{"type":2},{"count":9},{"type":"5","count":"6"}]})")));
    EXPECT_TRUE(store().isPointClaimed);
    EXPECT_FLOAT_EQ(store().activeProgress, 0.5f);
    EXPECT_EQ(store().point, 1);
    EXPECT_FLOAT_EQ(store().amount, 12.5f);
    EXPECT_EQ(store().totalPoint, 7);
    EXPECT_EQ(store().preProduceCount, 6);
    EXPECT_FLOAT_EQ(store().totalPlatformGains, 36500);
    EXPECT_EQ(store().pieceList, (std::map<int, int>{{1, 3}, {5, 6}})) << "entries lacking type or count are skipped";
    EXPECT_EQ(refreshes, 1);

    ASSERT_TRUE(store().AnalysisData(Reply(R"({"result":"success","amount":3})")));
    EXPECT_FLOAT_EQ(store().amount, 3);
    EXPECT_EQ(store().totalPoint, 7) << "a key left out keeps its value";
    EXPECT_EQ(store().pieceList.size(), 2u);
    EXPECT_EQ(refreshes, 2);
}

// The fragment list keeps what was read before the fault. Kind 1 is stored with 2, its repeat with
// 8 ends the reading, and kind 2 behind it is not reached; the call returns false and no view is
// told to refresh.
TEST_F(ProfitStoreTest, ARepeatedFragmentKindStopsTheReaderBeforeTheRefresh) {
    int refreshes = 0;
    store().ViewRefresh.Add([&] { ++refreshes; });
    EXPECT_FALSE(store().AnalysisData(
        Reply(R"({"amount":4,"activeProgress":1,"pieceList":[{"type":1,"count":2},{"type":1,"count":8},{"type":2,"count":5}]})"),
        true));
    EXPECT_FLOAT_EQ(store().amount, 4) << "the keys before the list were read";
    EXPECT_EQ(store().pieceList, (std::map<int, int>{{1, 2}})) << "reading stopped at the repeat";
    EXPECT_EQ(refreshes, 0);
}

struct CountCase {
    const char* name;
    std::map<int, int> pieces;
    bool enough;
};

TEST_F(ProfitStoreTest, TheMergeNeedsFiveKindsOfSixEach) {
    // Both halves of the condition are tried: 99 of each of four kinds cannot make up for the
    // missing fifth, and a single kind at 5 spoils the set.
    const CountCase cases[] = {
        {"none", {}, false},
        {"four kinds of many", {{1, 99}, {2, 99}, {3, 99}, {4, 99}}, false},
        {"five kinds, one at 5", {{1, 6}, {2, 6}, {3, 5}, {4, 6}, {5, 6}}, false},
        {"five kinds of 6", {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}}, true},
        {"five kinds of more", {{1, 7}, {2, 60}, {3, 6}, {4, 9}, {5, 6}}, true},
    };
    for (const CountCase& c : cases) {
        store().pieceList = c.pieces;
        EXPECT_EQ(store().IsCountEnough(), c.enough) << c.name;
    }
}

TEST_F(ProfitStoreTest, TheOwnRowWithoutARankingIsPlace999WithScore0AtLevel100) {
    RankItem mine = store().GetMyRank();
    EXPECT_EQ(mine.ranking, 999);
    EXPECT_EQ(mine.score, 0);
    EXPECT_EQ(mine.lv, 100);
    EXPECT_EQ(store().GetMyScore(RANKINGTYPE_POINT), 0);
    ASSERT_TRUE(store().AnalysisRank(Reply(R"({"myRanking":4,"myScore":12})"), RANKINGTYPE_POINT));
    EXPECT_EQ(store().GetMyRank().ranking, 4);
    EXPECT_EQ(store().GetMyRank().score, 12);
    EXPECT_EQ(store().GetMyScore(RANKINGTYPE_POINT), 12);
    // Scores are stored per kind: the 12 belongs to the point ranking, and a kind without a reply
    // still gives 0.
    EXPECT_EQ(store().GetMyScore(RANKINGTYPE_SCRATCH_TODAY), 0);
}

TEST_F(ProfitStoreTest, RankingsAreKeptApartByKindAndFeedTheScratchRows) {
    // The entry with only a score is dropped, which leaves places 1, 2 and 11. The second entry
    // has no playerId and the last no nickname, so neither of these is required.
    ASSERT_TRUE(store().AnalysisRank(Reply(R"({"myRanking":2,"myScore":40,"rankingList":[
        {"ranking":1,"playerId":7,"score":90,"nickname":"甲","headImgUrl":"h/1.png"},
        {"ranking":2,"score":40,"nickname":"乙"},{"score":5},{"ranking":11,"score":1}]})"),
                                     RANKINGTYPE_SCRATCH_TODAY));
    ASSERT_NE(store().GetRankItem(1), nullptr);
    EXPECT_EQ(store().GetRankItem(1)->nickname, "甲");
    EXPECT_EQ(store().GetRankItem(1)->lv, 30) << "server rows keep the default level";
    EXPECT_EQ(store().rankList.size(), 3u) << "an entry without a place is skipped";
    const auto* scratch = ScratchCardData::GetScratchRankData(RANKINGTYPE_SCRATCH_TODAY);
    ASSERT_NE(scratch, nullptr);
    ASSERT_EQ(scratch->size(), 3u);
    // The third row here stands for place 11, not place 3.
    EXPECT_EQ((*scratch)[0].money, "￥100");
    EXPECT_EQ((*scratch)[1].money, "￥10");
    EXPECT_EQ((*scratch)[2].money, "No reward");
    EXPECT_EQ((*scratch)[0].firecracker, 90);
    EXPECT_EQ((*scratch)[0].headUrl, "h/1.png");

    // A second kind replaces the list behind GetRankItem, so place 2 of the earlier reply is gone
    // from there, while each kind's own rows stay in rankListDic and in ScratchCardData.
    ASSERT_TRUE(store().AnalysisRank(Reply(R"({"rankingList":[{"ranking":1,"nickname":"丙","score":3}]})"), RANKINGTYPE_POINT));
    EXPECT_EQ(store().GetRankItem(1)->nickname, "丙") << "the last reply of any kind answers GetRankItem";
    EXPECT_EQ(store().GetRankItem(2), nullptr);
    EXPECT_EQ(store().rankListDic[RANKINGTYPE_SCRATCH_TODAY].size(), 3u);
    EXPECT_EQ(store().rankListDic[RANKINGTYPE_POINT].size(), 1u);
    EXPECT_EQ(ScratchCardData::GetScratchRankData(RANKINGTYPE_SCRATCH_TODAY)->size(), 3u);
    EXPECT_EQ(ScratchCardData::GetScratchRankData(RANKINGTYPE_POINT)->size(), 1u);
    EXPECT_EQ(store().myRankingDic[RANKINGTYPE_SCRATCH_TODAY], 2);

    // Without a list only the player's own place and score change.
    ASSERT_TRUE(store().AnalysisRank(Reply(R"({"myRanking":9,"myScore":1})"), RANKINGTYPE_SCRATCH_TODAY));
    EXPECT_EQ(store().myRanking, 9);
    EXPECT_EQ(store().GetRankItem(1)->nickname, "丙");
    EXPECT_EQ(store().rankListDic[RANKINGTYPE_SCRATCH_TODAY].size(), 3u);
}

// The second reply is given up within its list. Its myRanking stands before the list and is
// already taken over as 3, but the kind's rows change only after a complete read, so "a" remains.
// The fragment list differs: it keeps the entries read before a repeat.
TEST_F(ProfitStoreTest, ARepeatedPlaceStopsTheReaderAndKeepsTheKindsRows) {
    ASSERT_TRUE(store().AnalysisRank(Reply(R"({"rankingList":[{"ranking":1,"nickname":"a"}]})"), RANKINGTYPE_POINT));
    EXPECT_FALSE(store().AnalysisRank(
        Reply(R"({"myRanking":3,"rankingList":[{"ranking":1,"nickname":"b"},{"ranking":1,"nickname":"c"}]})"),
        RANKINGTYPE_POINT));
    EXPECT_EQ(store().myRanking, 3);
    ASSERT_EQ(store().rankListDic[RANKINGTYPE_POINT].size(), 1u);
    EXPECT_EQ(store().rankListDic[RANKINGTYPE_POINT][0].nickname, "a") << "the kind's rows are as they were";
    EXPECT_EQ((*ScratchCardData::GetScratchRankData(RANKINGTYPE_POINT))[0].rankName, "a");
}

// ---- the requests ----

class ProfitRequestsTest : public RewardSessionTest {
protected:
    // Builds the reply of the profit requests. A progress of 1 with claimed false makes the client
    // claim the point by itself, and askDaily makes it send the daily claim.
    static nlohmann::json Bonus(double progress, bool claimed, int totalPoint, bool askDaily = false) {
        return {{"result", "success"},     {"activeProgress", progress}, {"isPointClaimed", claimed},
                {"totalPoint", totalPoint}, {"requestClaimDailyBonusPrize", askDaily}};
    }
};

TEST_F(ProfitRequestsTest, TheDailyClaimGoesBeforeTheValuesAreStoredThenTheRanking) {
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->IsLogin());
    // All the answers are in place before the one call below, because the profit reply sets off
    // the other two requests.
    Answer("claimdailybonusprize.php", {{"result", "success"}});
    Answer("getrankinglist.php", {{"result", "success"}, {"myRanking", 3}, {"rankingList", nlohmann::json::array()}});
    AnswerOnce("getbonusdata.php", Bonus(0.4, false, 5, true));
    bool claimSentBeforeValues = false;
    ProfitDataMgr::getInstance().ViewRefresh.Add([&] {
        // A total of 5 marks the reply scripted above. A claim already pending when the store
        // announces that total proves that it was sent before the values were stored.
        if (ProfitDataMgr::getInstance().totalPoint == 5) claimSentBeforeValues = client->ClaimBonusPending();
    });
    client->SendGetBonusRequest();
    Settle();
    EXPECT_TRUE(claimSentBeforeValues);
    EXPECT_EQ(Count("claimdailybonusprize.php"), 1);
    const auto ranking = ReceivedOf("getrankinglist.php");
    ASSERT_EQ(ranking.size(), 1u);
    EXPECT_EQ(ranking[0].body["rankingType"], 1);
    EXPECT_EQ(ranking[0].body["start"], 0);
    EXPECT_EQ(ranking[0].body["stop"], 29);
    EXPECT_EQ(ranking[0].body["reverse"], true);
    EXPECT_EQ(ProfitDataMgr::getInstance().myRanking, 3);
    EXPECT_EQ(Count("claimpoint.php"), 0) << "progress below 1";
    EXPECT_FALSE(client->ClaimBonusPending());
}

TEST_F(ProfitRequestsTest, ThePointIsClaimedAtFullProgressUnclaimedOnly) {
    struct Case {
        double progress;
        bool claimed;
        int claims;
    };
    const Case cases[] = {{1, false, 1}, {1, true, 0}, {0.99, false, 0}};
    RedPacketData* client = LoggedIn();
    Answer("getrankinglist.php", {{"result", "none"}});
    Answer("claimpoint.php", {{"result", "success"}, {"isPointClaimed", true}});
    int total = 0;
    for (const Case& c : cases) {
        // Each case another state (its total), so an earlier claim does not hide it.
        AnswerOnce("getbonusdata.php", Bonus(c.progress, c.claimed, 100 + total));
        client->SendGetBonusRequest();
        Settle();
        // Count covers the whole test, so the expected claims are summed: 1 after the first case
        // and still 1 after the other two.
        total += c.claims;
        EXPECT_EQ(Count("claimpoint.php"), total) << c.progress << " " << c.claimed;
    }
}

// The first reply with total 3 brings one claim; the two repeats, the claim's own reply and the
// daily claim's reply show the same state and bring none. Without that memory, a server that never
// confirms would be sent claim after claim.
TEST_F(ProfitRequestsTest, AServerThatKeepsAnsweringUnclaimedGetsOneClaimPerStateChange) {
    RedPacketData* client = LoggedIn();
    Answer("getrankinglist.php", {{"result", "none"}});
    // The claim is answered with the same unclaimed state: its own reply claims nothing.
    Answer("claimpoint.php", Bonus(1, false, 3));
    Answer("getbonusdata.php", Bonus(1, false, 3));
    for (int i = 0; i < 3; ++i) {
        client->SendGetBonusRequest();
        Settle();
    }
    EXPECT_EQ(Count("getbonusdata.php"), 3);
    EXPECT_EQ(Count("claimpoint.php"), 1);
    // The daily claim's reply may claim too, but not for a state already claimed.
    Answer("claimdailybonusprize.php", Bonus(1, false, 3));
    client->SendClaimBonusRequest();
    Settle();
    EXPECT_EQ(Count("claimpoint.php"), 1);

    // Total 4 is a new state and earns one claim. That claim is still answered with total 3, yet
    // the second request, again at 4, adds no other.
    Answer("getbonusdata.php", Bonus(1, false, 4));
    client->SendGetBonusRequest();
    Settle();
    client->SendGetBonusRequest();
    Settle();
    EXPECT_EQ(Count("claimpoint.php"), 2) << "one more for the new state";
}

TEST_F(ProfitRequestsTest, NothingIsSentWhileBannedOrInMaintenance) {
    RedPacketData* client = LoggedIn();
    client->_bIsWebStatus = true;
    client->SendGetBonusRequest();
    client->SendClainPointRequest();
    client->SendClaimBonusRequest();
    client->SendRedeemBonusRequest(REDEEMBONUSTYPE_AMOUNT20);
    client->SendGetRankingRequest(RANKINGTYPE_POINT, 0, 29, true);
    // The merge is sent only in the Chinese mode, so the mode is switched on around this call;
    // otherwise its zero count would prove nothing about the ban.
    RedPacketData::SetChineseRedPacket(true);
    client->SendCompoundRequest(false, true);
    RedPacketData::SetChineseRedPacket(false);
    Settle();
    client->_bIsWebStatus = false;
    for (const char* name : {"getbonusdata.php", "claimpoint.php", "claimdailybonusprize.php", "redeembonus.php",
                             "getrankinglist.php", "createbonuspiece.php"})
        EXPECT_EQ(Count(name), 0) << name;
    // A blocked withdrawal must leave no pending mark, since a press while one is pending sends
    // nothing.
    EXPECT_FALSE(client->RedeemBonusPending());
    // The merge is the Chinese mode's alone.
    client->SendCompoundRequest(false, true);
    Settle();
    EXPECT_EQ(Count("createbonuspiece.php"), 0);
}

}  // namespace
