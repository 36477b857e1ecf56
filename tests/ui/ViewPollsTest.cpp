// The view layer's 30-second polls against the local reward server in-process: nothing is
// sent before the red-packet feature opens, then the task list goes out at once and every
// 30 s until it has arrived.
#include <gtest/gtest.h>

#include <algorithm>

#include "redpacket/CommutilMethod.h"
#include "monetization/FunctionLimitData.h"
#include "redpacket/LevelRedData.h"
#include "redpacket/PrizeCenterMgr.h"
#include "tests/core/RewardSessionFixture.h"
#include "tests/ui/KitHooksGuard.h"

class ViewPollsTest : public RewardSessionTest {};

TEST_F(ViewPollsTest, TaskListPollStartsWhenTheEntryOpensAndStopsOnceItArrived) {
    ViewContoller* layer = ViewContoller::_instance.Get();
    ASSERT_NE(layer, nullptr);
    layer->Initialize();
    RedPacketData* client = StartClient();  // waits for attribution data: not logged in
    Advance(40);
    EXPECT_FALSE(CommutilMethod::GetRedPacketEntry());
    EXPECT_EQ(Count("updateevent.php"), 0) << "nothing before the entry opens";

    AttributionKnown();
    for (int i = 0; i < 500 && !client->GetRedPacketEntry(); ++i) Advance(0.02);
    ASSERT_TRUE(client->GetRedPacketEntry());
    Advance(0.04);
    const int atOnce = Count("updateevent.php");
    EXPECT_GE(atOnce, 1) << "at once when the entry opens";
    const std::vector<Received> sent = ReceivedOf("updateevent.php");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().body.value("deviceId", ""), client->deviceID);

    Advance(29);
    EXPECT_EQ(Count("updateevent.php"), atOnce);
    Advance(1.5);
    EXPECT_EQ(Count("updateevent.php"), atOnce + 1) << "again after 30 s";

    // Once the list has arrived the poll sends nothing more.
    Answer("updateevent.php", {{"result", "success"}, {"score", 0}, {"msgId", 0}, {"taskList", nlohmann::json::array()}});
    Advance(30);
    EXPECT_TRUE(client->IsTaskDataRec);
    const int done = Count("updateevent.php");
    Advance(61);
    EXPECT_EQ(Count("updateevent.php"), done);
}

// The replies of the poll's other senders, from the local reward server and scripted: the
// level-prize table, the prize-centre store and the withdrawal records.
class ViewPollRepliesTest : public RewardSessionTest {
protected:
    RedPacketData* Opened() {
        ViewContoller::_instance->Initialize();
        RedPacketData* client = LoggedIn();
        for (int i = 0; i < 500 && !client->GetRedPacketEntry(); ++i) Advance(0.02);
        EXPECT_TRUE(client->GetRedPacketEntry());
        Advance(0.04);
        return client;
    }
    // The types asked for, sorted: the requests travel side by side and arrive in any order.
    static std::vector<int> TypesSent(const std::vector<Received>& sent) {
        std::vector<int> types;
        for (const auto& r : sent) types.push_back(r.body.value("type", -1));
        std::sort(types.begin(), types.end());
        return types;
    }
};

TEST_F(ViewPollRepliesTest, LocalServersAnswersCompleteThePollsAfterTheFirstRound) {
    RedPacketData* client = Opened();
    EXPECT_EQ(TypesSent(ReceivedOf("getlevelprizedata.php")), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Count("getpiececollectdata.php"), 1);
    EXPECT_EQ(Count("getredeemrecord.php"), 1) << "the records once, when the entry opens";
    const std::vector<Received> sent = ReceivedOf("getlevelprizedata.php");
    EXPECT_EQ(sent[0].body.value("deviceId", ""), client->deviceID);
    // Empty lists count as taken: the level prizes are not asked for again.
    EXPECT_TRUE(LevelRedData::IsHaveLevelRedData());
    EXPECT_EQ(LevelRedData::GetLevelRedprizeId(0), -1);
    EXPECT_TRUE(PrizeCenterMgr::getInstance().isDataBack) << "the local server runs the prize centre";
    EXPECT_TRUE(client->recordList.empty());
    Advance(61);
    EXPECT_EQ(Count("getlevelprizedata.php"), 3);
    EXPECT_EQ(Count("getpiececollectdata.php"), 1);
    EXPECT_EQ(Count("getredeemrecord.php"), 1);
}

TEST_F(ViewPollRepliesTest, PrizeListsReplaceOnlyTheirTypeAndRaiseTheRefresh) {
    using nlohmann::json;
    auto prize = [](int type, int id, int level, int status) {
        return json{{"type", type}, {"prizeId", id}, {"level", level}, {"prize", 500 + id}, {"status", status}};
    };
    // The first round: each type's list as the server keeps it.
    ScriptEndpoint("getlevelprizedata.php", [prize](rewardserver::EndpointCall& call) {
        const int type = call.body.value("type", -1);
        json list = json::array();
        if (type == 0) list = json::array({prize(0, 1, 5, 2), prize(0, 2, 6, 1), prize(0, 3, 7, 1)});
        if (type == 1) list = json::array({prize(1, 10, 8, 1)});
        return rewardserver::Reply{200, {{"result", "success"}, {"prizeList", list}, {"minAppearInterval", 30}, {"maxAppearInterval", 90}}};
    });
    int refreshes = 0;
    LevelRedData::AddViewRefresh([&] { ++refreshes; });
    RedPacketData* client = Opened();
    EXPECT_EQ(refreshes, 3) << "every list taken, the empty one too";
    EXPECT_EQ(LevelRedData::GetLevelRedprizeId(0), 2) << "the first claimable of [2, 1, 1]";
    EXPECT_TRUE(LevelRedData::IsContainerTypePack(1));
    EXPECT_FALSE(LevelRedData::IsContainerTypePack(2)) << "an empty list makes no type";
    EXPECT_EQ(FunctionLimitData::MinLevelUpRedTime, 30);
    EXPECT_EQ(FunctionLimitData::MaxLevelUpRedTime, 90);

    // A later list of type 1 leaves type 0 as it was.
    Answer("getlevelprizedata.php", {{"result", "success"}, {"prizeList", json::array({prize(1, 11, 9, 0)})}});
    client->SendGetLevePrizeRequest(1);
    Settle();
    EXPECT_EQ(refreshes, 4);
    EXPECT_EQ(LevelRedData::GetLevelRedModule(1, 8), nullptr);
    ASSERT_NE(LevelRedData::GetLevelRedModule(1, 9), nullptr);
    EXPECT_EQ(LevelRedData::GetLevelRedModule(1, 9)->prizeId, 11);
    EXPECT_EQ(LevelRedData::GetLevelRedprizeId(0), 2);

    // A refusal keeps the table and runs the shared recovery (-4: a new login).
    const int logins = Count("login.php");
    Answer("getlevelprizedata.php", {{"result", "error"}, {"status", -4}});
    client->SendGetLevePrizeRequest(0);
    Settle();
    EXPECT_EQ(refreshes, 4);
    EXPECT_EQ(LevelRedData::GetLevelRedprizeId(0), 2);
    EXPECT_GT(Count("login.php"), logins);
}

TEST_F(ViewPollRepliesTest, RecordsAreReplacedByEachReplyAndEmptiedByAFailedOne) {
    using nlohmann::json;
    Answer("getredeemrecord.php",
           {{"result", "success"},
            {"recordList", json::array({{{"payTime", "2026-12-01 10:00:00"}, {"amount", "1.5"}, {"resultCode", "SUCCESS"}},
                                        {{"amount", 3}, {"resultCode", "FAIL"}},
                                        json::object()})}});
    RedPacketData* client = Opened();
    ASSERT_EQ(client->recordList.size(), 3u);
    EXPECT_EQ(client->recordList[0].time, "2026-12-01 10:00:00");
    EXPECT_FLOAT_EQ(client->recordList[0].amount, 1.5f);
    EXPECT_EQ(client->recordList[1].time, "") << "a missing key keeps the default";
    EXPECT_EQ(client->recordList[1].resultCode, "FAIL");
    EXPECT_FLOAT_EQ(client->recordList[2].amount, 0);

    Answer("getredeemrecord.php", {{"result", "none"}});
    client->SendGetExchangeRecordListRequest();
    Settle();
    EXPECT_TRUE(client->recordList.empty()) << "no stale records after a reply without a list";

    // A reply that is no JSON object leaves the list alone.
    Answer("getredeemrecord.php", {{"result", "success"}, {"recordList", json::array({{{"amount", 2}}})}});
    client->SendGetExchangeRecordListRequest();
    Settle();
    AnswerGarbage("getredeemrecord.php");
    client->SendGetExchangeRecordListRequest();
    Settle();
    ASSERT_EQ(client->recordList.size(), 1u);
    EXPECT_FLOAT_EQ(client->recordList[0].amount, 2);
}

TEST_F(ViewPollRepliesTest, CollectDataFillsThePrizeCentreAndSaysWhetherItRuns) {
    using nlohmann::json;
    Answer("getpiececollectdata.php",
           {{"result", "success"},
            {"activityStatus", 1},
            {"beginTime", "2026-12-01"},
            {"endTime", "2026-12-31"},
            {"piecePoolList", json::array({{{"poolId", 4}, {"type", 2}, {"count", 3}}})},
            {"pieceList", json::array({{{"type", 2}, {"count", "0.5"}}, {{"count", 2}}})},
            {"pieceTypeList", json::array({{{"type", 2}, {"mergeRequired", 10}, {"descr", "Gem piece"}, {"mergeDescr", "Gem"}},
                                           {{"type", 1}, {"mergeRequired", 5}}})}});
    int backs = 0;
    PrizeCenterMgr::getInstance().AddOnDataBack([&] { ++backs; });
    Opened();
    PrizeCenterMgr& store = PrizeCenterMgr::getInstance();
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(store.isDataBack);
    EXPECT_EQ(store.GetBeginTime(), "2026-12-01");
    EXPECT_EQ(store.GetPiecePoolItem(4).typeId, 2);
    EXPECT_EQ(store.GetPiecePoolItem(5).typeId, 0) << "an unlisted pool is an empty record";
    EXPECT_FLOAT_EQ(store.GetPrizeTypeCount(2), 0.5f);
    EXPECT_FLOAT_EQ(store.GetPrizeTypeCount(-1), 2) << "a piece without a type is kept under -1";
    EXPECT_EQ(store.GetPrizeTypeItem(2).mergeDescr, "Gem");
    ASSERT_EQ(store.GetPrizeTypeList().size(), 2u);
    EXPECT_EQ(store.GetPrizeTypeList()[1].typeId, 1) << "in the reply's order";
}

// With the kit's hooks empty the layer runs on its own: the entry opens, the polls run, and
// none of the requests of the layers above it goes out.
TEST_F(ViewPollRepliesTest, EmptyKitHooksSendNoneOfTheUpperLayersRequests) {
    KitHooksGuard guard;
    kitHooks = KitHooks{};
    RedPacketData* client = Opened();
    Advance(61);
    EXPECT_EQ(Count("getlevelprizedata.php"), 0);
    EXPECT_EQ(Count("getpiececollectdata.php"), 0);
    EXPECT_EQ(Count("getredeemrecord.php"), 0);

    // The limit-condition poll asks through its hook, and only while the conditions are missing.
    std::vector<RedPacketData*> asked;
    kitHooks.sendLimitedCondRequest = [&](RedPacketData& data) { asked.push_back(&data); };
    client->IsLimitCond = false;
    ViewContoller::_instance->InvokeCondLimitHttp();
    client->IsLimitCond = true;
    ViewContoller::_instance->InvokeCondLimitHttp();
    EXPECT_EQ(asked, (std::vector<RedPacketData*>{client}));
}

// The Chinese mode's own polls run on every round after the shared ones, in their order; the
// overseas mode runs none of them.
TEST_F(ViewPollsTest, TheChineseListRunsOnEveryRoundOnlyInTheChineseMode) {
    KitHooksGuard guard;
    std::vector<std::string> calls;
    kitHooks.pollLevelPrizes = [&](RedPacketData&) { calls.push_back("shared"); };
    kitHooks.chinesePolls = {[&](RedPacketData&) { calls.push_back("first"); }, nullptr,
                             [&](RedPacketData&) { calls.push_back("second"); }};
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->IsLogin());
    ViewContoller* layer = ViewContoller::_instance.Get();
    for (bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "chinese" : "overseas");
        RedPacketData::SetChineseRedPacket(chinese);
        calls.clear();
        layer->InvokeHttp();
        layer->InvokeHttp();
        EXPECT_EQ(calls, chinese ? std::vector<std::string>({"shared", "first", "second", "shared", "first", "second"})
                                 : std::vector<std::string>({"shared", "shared"}));
    }
    RedPacketData::SetChineseRedPacket(false);
}

// As the app wires it: the poll asks the local server for the cash sign-in's days in the
// Chinese mode only, and their reply fills the table the WeChat withdrawal reads.
TEST_F(ViewPollsTest, TheCashSignDaysAreAskedForOnlyInTheChineseMode) {
    RedPacketData* client = LoggedIn();
    ViewContoller* layer = ViewContoller::_instance.Get();
    for (bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "chinese" : "overseas");
        RedPacketData::SetChineseRedPacket(chinese);
        const int before = Count("getcashsigndata.php");
        layer->InvokeHttp();
        layer->InvokeHttp();
        Settle();
        EXPECT_EQ(Count("getcashsigndata.php"), before + (chinese ? 2 : 0));
        EXPECT_EQ(client->GetSignInfoByID(60101) != nullptr, chinese);
    }
    RedPacketData::SetChineseRedPacket(false);
}
