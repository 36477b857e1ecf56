// The level prizes on the client: the table and its queries, the claim reply step by step,
// the first clear's report and offer, and the whole claim against the local reward server,
// a lost reply and a restart included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameMain.h"
#include "board/SessionOutlet.h"
#include "board/level/MapData.h"
#include "core/Format.h"
#include "core/PlayerDataManager.h"
#include "core/RedPacketData.h"
#include "core/SceneControlManager.h"
#include "engine/Engine.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/AchievementView.h"
#include "redpacket/LevelPrizeClaims.h"
#include "redpacket/LevelRedData.h"
#include "redpacket/LevelUpRedViews.h"
#include "tests/core/RewardSessionFixture.h"
#include "tools/reward-server/Endpoints.h"
#include "tests/support/ViewLayerTest.h"

namespace {

using engine::Json;

Json Prize(int type, int prizeId, int status, int prize = 500, int level = 0) {
    // A level of 0 means "same as the prize id", which keeps most records short: Prize(1, 30, 1)
    // is prize 30 at level 30.
    return Json::object({{"prizeId", prizeId}, {"level", level ? level : prizeId}, {"prize", prize}, {"status", status}, {"type", type}});
}

std::vector<int> Ids(int type) {
    std::vector<int> out;
    // The lookup is by level, so each level from 0 to 800 is tried and the ids come out in level
    // order. Records above 800, such as achievement 10101 with its default level, are not found
    // this way.
    for (int level = 0; level <= 800; ++level)
        if (const LevelRedModule* m = LevelRedData::GetLevelRedModule(type, level)) out.push_back(m->prizeId);
    return out;
}

class LevelRedDataTest : public ::testing::Test {
protected:
    // The prize lists outlive a test, so the engine is reset on both sides; the checks for "no
    // list taken" depend on it.
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(LevelRedDataTest, AListReplacesOnlyItsOwnType) {
    int raised = 0;
    LevelRedData::AddViewRefresh([&] { ++raised; });
    EXPECT_FALSE(LevelRedData::IsHaveLevelRedData());
    EXPECT_EQ(LevelRedData::GetLevelRedprizeId(0), -1) << "no list taken";
    LevelRedData::UpdateLevelRedData(Json::array({Prize(0, 1, 1), Prize(0, 2, 1)}));
    LevelRedData::UpdateLevelRedData(Json::array({Prize(2, 10101, 1, 700)}));
    // Two lists of type 1 in a row: the second replaces the first, so prizes 10 and 20 go and 30
    // alone remains, while types 0 and 2 keep theirs. Each of the four updates raises the refresh
    // once.
    LevelRedData::UpdateLevelRedData(Json::array({Prize(1, 10, 1), Prize(1, 20, 0)}));
    LevelRedData::UpdateLevelRedData(Json::array({Prize(1, 30, 1)}));
    EXPECT_EQ(Ids(1), (std::vector<int>{30}));
    EXPECT_EQ(Ids(0), (std::vector<int>{1, 2})) << "a type-1 list leaves type 0";
    EXPECT_EQ(LevelRedData::GetAchievementPrizeNumByPrizeId(10101), 700) << "and type 2";
    EXPECT_EQ(raised, 4);

    // An empty list keeps the records, counts as taken and raises the event.
    LevelRedData::UpdateLevelRedData(Json::array());
    EXPECT_EQ(raised, 5);
    EXPECT_EQ(Ids(0), (std::vector<int>{1, 2}));
}

TEST_F(LevelRedDataTest, AnEmptyFirstListStopsThePoll) {
    // An empty list names no type, so no pack exists for type 0, yet it has to count as an answer.
    // Otherwise a player without prizes would be asked about again and again.
    LevelRedData::UpdateLevelRedData(Json::array());
    EXPECT_TRUE(LevelRedData::IsHaveLevelRedData());
    EXPECT_FALSE(LevelRedData::IsContainerTypePack(0));
}

TEST_F(LevelRedDataTest, QueriesByStatus) {
    // Status 2 is claimed and 1 is claimable. The claimed prize comes first in the list, so the
    // query must pass over it: 7 is skipped and 8 is the answer, not 9.
    LevelRedData::UpdateLevelRedData(Json::array({Prize(0, 7, 2, 100), Prize(0, 8, 1, 200), Prize(0, 9, 1, 300)}));
    LevelRedData::UpdateLevelRedData(Json::array({Prize(2, 10101, 0, 400)}));
    struct Case {
        const char* what;
        int got, want;
    };
    for (Case c : {Case{"first claimable of [2, 1, 1]", LevelRedData::GetLevelRedprizeId(0), 8},
                   Case{"a claimed prize", LevelRedData::GetPrize(0, 7), 0}, Case{"a claimable prize", LevelRedData::GetPrize(0, 9), 300},
                   Case{"status 0", LevelRedData::GetAchievementPrizeNumByPrizeId(10101), -1},
                   Case{"unknown achievement", LevelRedData::GetAchievementPrizeNumByPrizeId(5), -1},
                   Case{"type without list", LevelRedData::GetLevelRedprizeId(1), -1}})
        EXPECT_EQ(c.got, c.want) << c.what;
}

// ---- the claim against the local server ----

class LevelPrizeClaimTest : public RewardSessionTest {
protected:
    void SetUp() override {
        RewardSessionTest::SetUp();
        OrvikAdManager::adsFinishListerner = nullptr;
        claimedItems.clear();
        // Notes, at the moment the event is raised, whether the list of that type is already in.
        // That lets a test check the order of the two steps, which could not be seen afterwards.
        itemHandle = AchievementView::ItemClaimed.Add([this](int type, int prizeId) {
            claimedItems.push_back({type, prizeId, LevelRedData::IsContainerTypePack(type)});
        });
        // The real player event: counts the level clears and checks bounded rewards.
        rewardserver::EndpointTable own;
        rewardserver::RegisterTaskEndpoints(own);
        // The handler is copied into the lambda because the table it comes from ends with this
        // function. The player is looked up from the request's device id before the handler runs,
        // as it works on that player.
        ScriptEndpoint("event.php", [event = own.Find("event.php")->handler](rewardserver::EndpointCall& call) {
            call.player = call.store.FindByDevice(call.body.value("deviceId", ""));
            return event(call);
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it has to be removed before the fixture goes. The
        // mode and the video callback are static too and would carry over into the next test.
        AchievementView::ItemClaimed.Remove(itemHandle);
        RedPacketData::SetChineseRedPacket(false);
        OrvikAdManager::adsFinishListerner = nullptr;
        RewardSessionTest::TearDown();
    }
    int64_t ServerScore(RedPacketData* client) { return server_->Store()->FindById(client->playerId)->score; }
    void Cleared(RedPacketData* client, int levels) {
        // Writes the server's counter of level clears directly; 100 and 2001 are the target type
        // and target id that a level event carries. It must be set before the prize list is
        // requested, since the list's statuses follow from it.
        server_->Store()->SetValue(client->playerId, "eventCount:100:2001", std::to_string(levels));
    }
    std::string StoredStatus(RedPacketData* client, int type, int prizeId) {
        return server_->Store()->GetValue(client->playerId, "levelPrize:" + std::to_string(type) + ":" + std::to_string(prizeId)).value_or("");
    }
    // The view on top, when it is of that kind.
    template <class V>
    V* Top() {
        // Looks only at the last view opened. Null therefore means no layer, no view, or another
        // kind on top, even if a V lies further down.
        if (!ViewContoller::_instance || ViewContoller::_instance->views.empty()) return nullptr;
        return ViewContoller::_instance->views.back()->GetComponent<V>();
    }
    struct Claimed {
        int type, prizeId;
        bool listTaken;
    };
    std::vector<Claimed> claimedItems;
    engine::EventHandle itemHandle;
};

TEST_F(LevelPrizeClaimTest, TheReplyStepsByTypeAndMode) {
    struct Case {
        const char* what;
        int type;
        bool chinese;
        Json change;
        bool resultView, popUp;
    };
    RedPacketData* client = LoggedIn();
    client->isBan = false;
    int popped = -1;
    auto saved = RedPacketData::hooks.showAddMoney;
    // The hook stands in for the popup and notes its amount; -1 means that it was not called. The
    // former hook is put back at the end because the lambda refers to a local variable.
    RedPacketData::hooks.showAddMoney = [&](int score) { popped = score; };
    for (const Case& c : {Case{"level-up overseas", 0, false, Json::array({0, 2500}), true, false},
                          Case{"level-up Chinese", 0, true, Json::array({2500}), false, true},
                          Case{"level ball", 1, false, Json::array({2500}), false, true},
                          Case{"achievement", 2, false, Json::array({2500}), false, true},
                          Case{"no positive change", 0, false, Json::array({0}), false, false}}) {
        RedPacketData::SetChineseRedPacket(c.chinese);
        popped = -1;
        claimedItems.clear();
        // The id is one above the client's index and the score is built from it, so each case
        // brings a balance of its own. A score left by the case before could not pass the check.
        const int msgId = client->ScoreSessionIndex + 1;
        const int score = 99999 + msgId;
        AnswerOnce("claimlevelprize.php", {{"result", "success"}, {"prizeList", Json::array({Prize(c.type, 3, 2)})},
                                           {"score", score}, {"msgId", msgId}, {"changeScoreList", c.change}});
        client->SendClaimLevelPrizeRequest(3, c.type);
        Settle();
        EXPECT_EQ(client->score, score) << c.what;
        ASSERT_EQ(claimedItems.size(), 1u) << c.what;
        EXPECT_TRUE(claimedItems[0].listTaken) << c.what << ": the achievement view hears after the list";
        auto* result = Top<OverSeasLvRewardResultView>();
        EXPECT_EQ(result != nullptr, c.resultView) << c.what;
        if (result) {
            // 10000 points make one dollar, so the gain of 2500 shows as $0.25. The balance line
            // uses the new score, which already includes the gain.
            EXPECT_EQ(result->TextRewardNum->text, "+$0.25") << c.what;
            EXPECT_EQ(result->TextBalance->text, "Balance: $" + Format("{0:F2}", score / 10000.0)) << "the balance holds the prize";
            result->CloseView();
            Settle();
        }
        EXPECT_EQ(popped == 2500, c.popUp) << c.what;
        EXPECT_TRUE(LevelPrizeClaims::Kept().empty()) << c.what;
    }
    RedPacketData::hooks.showAddMoney = saved;
}

TEST_F(LevelPrizeClaimTest, AReplyWithoutScoreStopsAfterTheListAndStopsTheLoading) {
    RedPacketData* client = LoggedIn();
    const int before = client->score;
    for (Json reply : {Json{{"result", "success"}, {"prizeList", Json::array({Prize(0, 3, 2)})}}, Json{{"result", "none"}}}) {
        // The loading cover is started by hand because the claim is sent directly here. It has a
        // delayed StopLoading call waiting, and the reply must cancel that call even if it has no
        // score or reports "none".
        ViewContoller::_instance->ShowLoading();
        AnswerOnce("claimlevelprize.php", reply);
        client->SendClaimLevelPrizeRequest(3, 0);
        Settle();
        EXPECT_FALSE(ViewContoller::_instance->IsInvoking("StopLoading")) << reply.dump() << ": the loading cover stopped";
        EXPECT_EQ(client->score, before);
        EXPECT_EQ(Top<OverSeasLvRewardResultView>(), nullptr);
    }
}

TEST_F(LevelPrizeClaimTest, AFirstClearReportsAndOffersAndTheVideoClaimsOnce) {
    RedPacketData* client = LoggedIn();
    client->isBan = false;
    // The login event has paid the day's login task.
    const int64_t start = ServerScore(client);
    // With four clears stored, the first prize is already claimable, and the clear reported below
    // makes the count 5.
    Cleared(client, 4);
    client->SendGetLevePrizeRequest(0);
    Settle();
    ASSERT_EQ(LevelRedData::GetLevelRedprizeId(0), 1);

    // An earlier level: nothing.
    sessionOutlet.ads.levelCleared(2, false);
    Settle();
    EXPECT_EQ(Count("event.php"), 1) << "the login event only";
    EXPECT_EQ(Top<OverSeasUILevelUpRedView>(), nullptr);

    // Level 5 cleared for the first time.
    sessionOutlet.ads.levelCleared(5, true);
    Settle();
    std::vector<Received> events = ReceivedOf("event.php");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].body["targetId"], 2001);
    EXPECT_EQ(server_->Store()->GetValue(client->playerId, "eventCount:100:2001"), "5");
    OverSeasUILevelUpRedView* offer = Top<OverSeasUILevelUpRedView>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->afKey, "LevelRed");
    // The amount is read before the claim, because a claimed prize reports 0 afterwards.
    const int prize = LevelRedData::GetPrize(0, 1);

    offer->ShowReward();
    ASSERT_TRUE(OrvikAdManager::adsFinishListerner) << "no ad manager: the callback stays in the slot";
    // The callback is copied out of the slot so that it can be run twice, whatever the first run
    // does to the slot. Two completions must still give one claim and one payment.
    auto completion = OrvikAdManager::adsFinishListerner;
    completion();
    completion();  // a second completion finds the offer closed
    Settle();
    EXPECT_EQ(Count("claimlevelprize.php"), 1);
    EXPECT_EQ(StoredStatus(client, 0, 1), "2");
    auto* result = Top<OverSeasLvRewardResultView>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(client->score, start + prize);
    EXPECT_EQ(ServerScore(client), start + prize);
    // Prize 1 is claimed now, so the query moves on to the next claimable one.
    EXPECT_EQ(LevelRedData::GetLevelRedprizeId(0), 2);
    EXPECT_TRUE(LevelPrizeClaims::Kept().empty());
}

// A session's win as the app wires it: the first clear of the current level reports level
// event 2001 and, while a level-up prize waits, offers it in view 14; an earlier level and a
// test play of the editor's level do neither. Only the clear popup is held back, so that the
// view on top is the offer's.
TEST_F(LevelPrizeClaimTest, AWinReportsAndOffersByTheLevelItCleared) {
    struct Case {
        const char* name;
        int level;
        bool fromEditor, prizeWaits;
        bool event, offer;
    };
    constexpr int kCurrent = 5;
    RedPacketData* client = LoggedIn();
    client->isBan = false;
    PlayerDataManager* player = PlayerDataManager::Instance();
    Settle();
    // The app's wiring and the played level come back however the test ends.
    struct Restore {
        SessionOutlet wired = sessionOutlet;
        // As a destructor this also runs when an ASSERT leaves the test early, so the replaced
        // popup hook, the played level and the scene type do not reach later tests.
        ~Restore() {
            sessionOutlet = wired;
            MapData::main.reset();
            if (SceneControlManager* scenes = SceneControlManager::instance.Get()) scenes->OldSceneType = SceneType::None;
        }
    } restore;
    sessionOutlet.popups.open = [](const LevelPopupRequest&) { return true; };
    GameMain* game = engine::GameObject::Create("Game")->AddComponent<GameMain>();
    for (const Case& c : {Case{"the current level, a prize waiting", kCurrent, false, true, true, true},
                          Case{"the current level, no prize waiting", kCurrent, false, false, true, false},
                          Case{"an earlier level", 2, false, true, false, false},
                          Case{"the editor's level", kCurrent, true, true, false, false}}) {
        SCOPED_TRACE(c.name);
        // The list holds a single prize, either claimable or already claimed. It replaces the list
        // of the case before, so each case decides for itself whether something waits.
        LevelRedData::UpdateLevelRedData(Json::array({Prize(0, 1, c.prizeWaits ? 1 : 2, 2500)}));
        player->CurrentLevelNo = kCurrent;
        SceneControlManager::Instance()->OldSceneType = c.fromEditor ? SceneType::MapTool : SceneType::Lobby;
        MapData::main = std::make_shared<MapData>();
        // The level just played, to be compared with the player's current level 5. Level 2 is an
        // earlier one; the editor case uses 5 as well, so only the scene it came from can tell it
        // apart.
        MapData::main->gid = c.level;
        // Events add up over the cases, and the login has sent one already, so each case is
        // measured from its own starting count.
        const int events = Count("event.php");
        game->PopupOpenWin();
        Settle();
        std::vector<Received> sent = ReceivedOf("event.php");
        ASSERT_EQ(static_cast<int>(sent.size()), events + (c.event ? 1 : 0));
        if (c.event) {
            EXPECT_EQ(sent.back().body["targetType"], 100);
            EXPECT_EQ(sent.back().body["targetId"], 2001);
            EXPECT_EQ(sent.back().body["targetExtra"], 0);
            EXPECT_EQ(sent.back().body["finishCount"], 1);
        }
        OverSeasUILevelUpRedView* offer = Top<OverSeasUILevelUpRedView>();
        EXPECT_EQ(offer != nullptr, c.offer);
        if (offer) {
            EXPECT_EQ(offer->afKey, "LevelRed");
            // Closed so that it is not still on top when the next case, which may expect no offer,
            // looks there.
            offer->CloseView();
            Settle();
        }
    }
    EXPECT_EQ(Count("claimlevelprize.php"), 0) << "an offer closed claims nothing";
}

TEST_F(LevelPrizeClaimTest, ALostReplyIsSentAgainAtThePollAndPaysOnce) {
    RedPacketData* client = LoggedIn();
    const int64_t start = ServerScore(client);
    Cleared(client, 1);
    client->SendGetLevePrizeRequest(0);
    Settle();
    const int prize = LevelRedData::GetPrize(0, 1);
    ASSERT_GT(prize, 0);
    // The claim is carried out on the server and its reply dropped, so the server has paid while
    // the client cannot know it. The claim must therefore stay kept, as the pair of prize id 1 and
    // type 0.
    server_->Switches().ApplyThenFailNext(1);
    client->SendClaimLevelPrizeRequest(1, 0);
    Settle();
    EXPECT_EQ(ServerScore(client), start + prize) << "carried out";
    EXPECT_EQ(LevelPrizeClaims::Kept(), (std::vector<std::pair<int, int>>{{1, 0}}));

    // Sends the kept claim again, as the poll does. The server finds the prize already claimed and
    // pays nothing more, and that answer is enough to drop the claim; the next call has nothing to
    // send.
    LevelPrizeClaims::SendKept(*client);
    Settle();
    std::vector<Received> claims = ReceivedOf("claimlevelprize.php");
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_EQ(claims[1].body["prizeId"], 1);
    EXPECT_EQ(ServerScore(client), start + prize) << "paid once";
    EXPECT_TRUE(LevelPrizeClaims::Kept().empty()) << "answered without a score: settled";
    LevelPrizeClaims::SendKept(*client);
    Settle();
    EXPECT_EQ(Count("claimlevelprize.php"), 2) << "nothing left to send";
}

TEST_F(LevelPrizeClaimTest, AClaimCutOffByARestartIsSentAtTheNextLogin) {
    RedPacketData* client = LoggedIn();
    Cleared(client, 1);
    client->SendGetLevePrizeRequest(0);
    Settle();
    const int prize = LevelRedData::GetPrize(0, 1);
    // Copied now because the client object is destroyed before the restart, while the id is still
    // needed to find the account.
    const int playerId = client->playerId;
    const int64_t start = ServerScore(client);
    // Unlike ApplyThenFailNext, this drops the request before the server acts on it, so the
    // balance stays the same and the payment can come only from the repeat.
    server_->Switches().FailNext(1);
    client->SendClaimLevelPrizeRequest(1, 0);
    Settle();
    EXPECT_EQ(server_->Store()->FindById(playerId)->score, start) << "not carried out";

    // The app stops; the next start logs in with the same home.
    engine::Object::Destroy(client->gameObject());
    // The kept claim has to be read back from the home directory, as the old client is gone. The
    // login alone must send it: nothing in the test asks for it again.
    testsupport::RestartOnSameHome();
    RedPacketData* again = LoggedIn();
    ASSERT_EQ(again->playerId, playerId);
    // The failed first request never reached the endpoint: this is the one sent after the login.
    EXPECT_EQ(Count("claimlevelprize.php"), 1) << "sent again after the login";
    EXPECT_EQ(server_->Store()->FindById(playerId)->score, start + prize);
    EXPECT_EQ(again->score, start + prize);
    EXPECT_TRUE(LevelPrizeClaims::Kept().empty());
}

}  // namespace
