// The flying reward box and the flying red packet on the fixed-step clock with a seeded
// random source: when the box comes, its two legs, what a tap pays through the bonus reward
// view, the day's 50 boxes, and the packet's weave, turns and tap; the red-packet main view;
// then the box's points against the local reward server, once across a lost reply and a
// restart of the app.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "activities/BeastMgr.h"
#include "activities/BuffTimeMgr.h"
#include "activities/RandomMgr.h"
#include "core/PlayerDataManager.h"
#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/FlyRedpack.h"
#include "redpacket/FlyResBox.h"
#include "redpacket/LevelRedData.h"
#include "redpacket/OverseasUIShopMainView.h"
#include "redpacket/RainRedpackRewardView.h"
#include "sdk/AdMediationSdk.h"
#include "tests/core/RewardSessionFixture.h"
#include "tests/ui/ViewLayerFixture.h"
#include "tools/reward-server/Endpoints.h"
#include "tools/reward-server/RewardBounds.h"
#include "tests/support/ViewLayerTest.h"

namespace {

using engine::Json;

// The box and packet tests drive the game objects on stepped time with a fake ads SDK. Most tests
// pin down chance first, by seeding the random source or by writing the static rate table, and
// then step time and read the static box, the wait buffs and the top view.
class FlyingRewardsTest : public ViewLayerTest {
protected:
    void SetUp() override {
        ViewLayerTest::SetUp();
        engine::GameObject* host = engine::GameObject::Create("RedPacketData");
        host->SetActive(false);  // no session: nothing is sent
        data = host->AddComponent<RedPacketData>();
        // Code under test reaches the data through this static, so it is set by hand here and
        // cleared again in TearDown.
        RedPacketData::Instance = data;
        RedPacketData::SetDefaultAdsList();
        data->advInterstitialRate = 0;
        ads = std::make_shared<sdk::FakeAdMediationSdk>();
        sdk::AdMediationSdk::Install(ads);
        engine::GameObject::Create("OrvikAdManager")->AddComponent<OrvikAdManager>();
        // Tests overwrite the static box rates, so each one starts from freshly set-up tables.
        RandomMgr::InitConfig();
        Frames(2);
        ads->SetRewardedAvailable(true);
        // Messages gathered during the setup are dropped, so that Errors() in a failed check shows
        // what the test itself caused.
        errors.clear();
    }
    // The statics pointing at this test's objects and listeners are cleared before the base
    // teardown. The fake ads SDK is taken out last, once the layer has been torn down.
    void TearDown() override {
        RedPacketData::Instance = nullptr;
        OrvikAdManager::adsFinishListerner = nullptr;
        ViewLayerTest::TearDown();
        sdk::AdMediationSdk::Install(nullptr);
    }
    // A container of that width inside the layer.
    engine::RectTransform* Container(float width, float height = 1136) {
        engine::GameObject* go = engine::GameObject::CreateUI("Flyers", layer->bottomContainer.Get());
        engine::RectTransform* rt = go->rectTransform();
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        rt->SetSizeDelta({width, height});
        return rt;
    }
    // Appends a task and leaves earlier ones in the list, so a test that needs another state
    // clears taskLisk first. The task counts as finished when finished reaches count, as in 50 of
    // 50.
    void FlyBoxTask(int prize, int count, int finished) {
        RedPacketTaskModel t;
        t.taskId = 52012;
        t.prize = prize;
        t.taskCount = count;
        t.taskFinishCount = finished;
        t.target.targetId = 2012;
        data->taskLisk.push_back(t);
    }
    // Gives null both before a box comes and after it is gone, which is how the tests see a box
    // leave. Fetch it again after time has run rather than keeping the pointer.
    static FlyResBox* Box() {
        engine::GameObject* go = FlyResBox::flyResBox.Get();
        return go ? go->GetComponent<FlyResBox>() : nullptr;
    }
    // Gives 0 when there is no such buff, so a check for 0 means that no wait is running.
    static int Wait(BuffTimeEnum kind) {
        std::shared_ptr<BuffTimeItem> buff = BuffTimeMgr::GetInstance().GetBuffItem(kind);
        return buff ? buff->remainSeconds : 0;
    }
    // Looks at the top view alone: null when the layer is empty or when another kind of view lies
    // on top.
    RainRedpackRewardView* Reward() const {
        return layer->views.empty() ? nullptr : layer->views.back()->GetComponent<RainRedpackRewardView>();
    }
    // The box the next draw gives, opened by a tap.
    RainRedpackRewardView* TapABox() {
        // Create leaves a box that is already flying in place, so in that case the tap goes to the
        // old one. No wait has to end first, because Create is called directly.
        FlyResBox::Create();
        FlyResBox* box = Box();
        if (!box) return nullptr;
        box->ButtonClick();
        Frame();
        return Reward();
    }
    // Draws that always give this kind (the red-packet row stays first, as the draw expects).
    void OnlyRow(ServerItemIndex kind) {
        // The packet needs its own table: the general form below would list RedpackScore twice,
        // once at 0 and once at 1.
        if (kind == ServerItemIndex::RedpackScore)
            RandomMgr::flyBoxRates = {{1.0f, kind}, {0.0f, ServerItemIndex::Coin}};
        else
            RandomMgr::flyBoxRates = {{0.0f, ServerItemIndex::RedpackScore}, {1.0f, kind}};
    }

    RedPacketData* data = nullptr;
    // Shared with the installed SDK, so a test can decide whether a video is available and how it
    // ends.
    std::shared_ptr<sdk::FakeAdMediationSdk> ads;
};

TEST_F(FlyingRewardsTest, TheFirstBoxComesAfterTwoThreeOrFourSeconds) {
    engine::RectTransform* container = Container(640);
    std::set<int> waits;
    // Twelve fixed seeds make the run repeatable and are enough for all three waits to turn up in
    // the set checked at the end.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        engine::Random::InitState(seed);
        // InitWork keeps a wait that is still running, so the old one must go before each seed can
        // draw a new one.
        BuffTimeMgr::GetInstance().RemoveBuffItem(BuffTimeEnum::FlyBox);
        // Destroyed at once rather than at the end of the frame, otherwise Box() would still find
        // the last seed's box and the loop below would end at t = 0.
        if (engine::GameObject* old = FlyResBox::flyResBox.Get()) engine::Object::DestroyImmediate(old);
        FlyResBox::InitWork(container);
        const int wait = Wait(BuffTimeEnum::FlyBox);
        ASSERT_GE(wait, 2);
        ASSERT_LE(wait, 4);
        waits.insert(wait);
        double t = 0;
        // The limit of 6 s lies above the longest wait of 4 s, so a box that fails to come ends
        // the loop and trips the check below instead of hanging the test.
        while (!Box() && t < 6) {
            RunFor(0.1);
            t += 0.1;
        }
        ASSERT_NE(Box(), nullptr) << "seed " << seed;
        // Time moves in steps of 0.1 s, so the box may be noticed one step late; 0.15 allows for
        // that.
        EXPECT_NEAR(t, wait, 0.15) << "the box comes when the wait ends";
        EXPECT_EQ(FlyResBox::flyResBox->transform()->parent(), container);
    }
    EXPECT_EQ(waits, (std::set<int>{2, 3, 4}));
    // A running wait is kept when the lobby starts the cycle again.
    BuffTimeMgr::GetInstance().AddBuffTime(BuffTimeEnum::FlyBox, 40);
    // 40 lies far outside the 2 to 4 s of a fresh draw, so a restarted wait would show at once.
    FlyResBox::InitWork(container);
    EXPECT_EQ(Wait(BuffTimeEnum::FlyBox), 40);
}

TEST_F(FlyingRewardsTest, AWideContainerGivesLegsOfFifteenPointFourSecondsAndAnUntappedBoxWaitsAMinute) {
    FlyResBox::InitWork(Container(1080));
    // Without the wait that InitWork started, the 60 s found at the end can come from nothing but
    // this box leaving.
    BuffTimeMgr::GetInstance().RemoveBuffItem(BuffTimeEnum::FlyBox);
    FlyResBox::Create();
    FlyResBox* box = Box();
    ASSERT_NE(box, nullptr) << Errors();
    // For a container of 1080 x 1136, 770 is half the width plus 230 and 568 is half the height.
    // The leg time equals 2 x 770 / 100 = 15.4 s, and the start lies 80 beyond the left limit and
    // 100 below the upper one.
    EXPECT_FLOAT_EQ(box->parentWidth, 770);
    EXPECT_FLOAT_EQ(box->parentHeight, 568);
    EXPECT_FLOAT_EQ(box->LegSeconds(), 15.4f);
    engine::RectTransform* rt = box->gameObject()->rectTransform();
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, -850);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 468);
    RunFor(15.3);
    EXPECT_EQ(box->Leg(), 1);
    // At 15.3 s a tenth of a second of the leg is left, so the box should be about 10 short of
    // 770. The tolerance of 2.5 covers the step size and a speed slightly off 100 a second.
    EXPECT_NEAR(rt->anchoredPosition().x, 770 - 100 * 0.1, 2.5);
    RunFor(0.2);
    EXPECT_EQ(box->Leg(), 2);
    EXPECT_NEAR(box->transform()->localEulerAngles().z, 30, 0.01);
    FlyResBox::Create();
    EXPECT_EQ(Box(), box) << "one box at a time";
    // The clock now stands at 15.5 + 14.9 = 30.4 s, just short of the two legs' 30.8 s. The next
    // 0.6 s carries it to 31.0 s, past the end.
    RunFor(14.9);
    ASSERT_NE(Box(), nullptr);
    RunFor(0.6);
    EXPECT_EQ(Box(), nullptr) << "gone after its second leg";
    EXPECT_EQ(Wait(BuffTimeEnum::FlyBox), 60);
    EXPECT_EQ(BeastMgr::GetBoxTimes(), 50) << "an untapped box uses none of the day's";
}

TEST_F(FlyingRewardsTest, APacketOfTheTaskPrizeRangesFromHalfToOneAndAHalfOfItsBase) {
    struct Case {
        int prize;
        float r;
        int want;
    };
    // The wanted values fit a third of the prize cut to a whole number before the factor is
    // applied: 1000 gives 333, and 333 x 1.5 = 499.5 becomes 499. Multiplying first would give
    // 500. The prize of 1001 also has 333 as its base.
    for (Case c : {Case{1000, 0.5f, 166}, Case{1000, 1.5f, 499}, Case{1000, 1.0f, 333}, Case{0, 1.5f, 0}, Case{1001, 1.5f, 499}})
        EXPECT_EQ(FlyResBox::ScoreFor(c.prize, c.r), c.want) << c.prize << " x " << c.r;
    // Through the tap: the view shows a score in the range and offers doubling.
    FlyBoxTask(1000, 50, 0);
    OnlyRow(ServerItemIndex::RedpackScore);
    FlyResBox::InitWork(Container(640));
    // The factor is drawn at random, so several boxes are opened and each score is held to the
    // range of 166 to 499.
    for (int i = 0; i < 8; ++i) {
        RainRedpackRewardView* view = TapABox();
        ASSERT_NE(view, nullptr) << Errors();
        EXPECT_GE(view->score, 166);
        EXPECT_LE(view->score, 499);
        EXPECT_TRUE(view->isDouble);
        EXPECT_TRUE(view->doubleObj->activeSelf());
        // Points and items use different video keys: RainReward here, FlyResBox for the item boxes
        // in the tests below.
        EXPECT_EQ(view->rewardVideoKey, "RainReward");
        view->CloseView();
        Frame();
    }
}

TEST_F(FlyingRewardsTest, WithTheFlyBoxTaskFinishedOnlyTheFiveItemRowsAreDrawn) {
    std::map<ServerItemIndex, int> drawn;
    engine::Random::InitState(3);
    for (int i = 0; i < 1200; ++i) ++drawn[RandomMgr::GetRandomSelectType(RandomType::FlyBox, true).rewardType];
    // count is used because reading through [] would insert the kind into the map.
    EXPECT_EQ(drawn.count(ServerItemIndex::RedpackScore), 0u);
    // With the packet row out, the remaining rates add up to 0.4 + 4 x 0.05 = 0.6. Coins should
    // therefore take about 800 of the 1200 draws and each booster about 100.
    EXPECT_NEAR(drawn[ServerItemIndex::Coin] / 1200.0, 0.4 / 0.6, 0.05);
    for (ServerItemIndex booster : {ServerItemIndex::BoosterHBomb, ServerItemIndex::BoosterVBomb,
                                    ServerItemIndex::BoosterHammer, ServerItemIndex::BoosterCandyPack})
        EXPECT_NEAR(drawn[booster] / 1200.0, 0.05 / 0.6, 0.03);
    // The draw must leave the shared table as it found it, with all six rows and the packet first,
    // since later draws use the same table.
    EXPECT_EQ(RandomMgr::flyBoxRates.size(), 6u);
    EXPECT_EQ(RandomMgr::flyBoxRates.front().rewardType, ServerItemIndex::RedpackScore) << "the row is back in place";

    // A finished task (or none) leaves the packet out of the box's draw.
    struct Case {
        bool task;
        int finished;
    };
    for (Case c : {Case{true, 50}, Case{false, 0}}) {
        // Empties the list so that the second case really runs without a task and doesn't see the
        // finished one from the first.
        data->taskLisk.clear();
        if (c.task) FlyBoxTask(1000, 50, c.finished);
        // At even odds, ten coin boxes in a row would be a chance of 1 in 1024 if the packet were
        // still in the draw.
        RandomMgr::flyBoxRates = {{0.5f, ServerItemIndex::RedpackScore}, {0.5f, ServerItemIndex::Coin}};
        FlyResBox::InitWork(Container(640));
        for (int i = 0; i < 10; ++i) {
            RainRedpackRewardView* view = TapABox();
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->cTextPoint->text, "Coins X1") << "an item, never points";
            EXPECT_EQ(view->rewardVideoKey, "FlyResBox");
            view->CloseView();
            Frame();
        }
    }
}

TEST_F(FlyingRewardsTest, AnItemBoxGrantsTheRateAndRestsAMinute) {
    OnlyRow(ServerItemIndex::Coin);
    FlyResBox::InitWork(Container(640));
    PlayerDataManager* player = PlayerDataManager::Instance();
    const int before = player->Coin();
    // Clears the wait started by InitWork, so the check for 0 after the tap speaks for the tap
    // alone.
    BuffTimeMgr::GetInstance().RemoveBuffItem(BuffTimeEnum::FlyBox);
    RainRedpackRewardView* view = TapABox();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Wait(BuffTimeEnum::FlyBox), 0) << "the wait starts when the view closes";
    view->ClickDoubleRate();
    EXPECT_EQ(OrvikAdManager::instance->adPlaceName, "FlyResBox");
    // The finished video both doubles the item and closes the view, so no CloseView call is
    // needed: one coin becomes two and the minute's wait starts.
    ads->FinishRewarded(true);
    Frame();
    EXPECT_EQ(Reward(), nullptr);
    EXPECT_EQ(player->Coin(), before + 2) << "doubled by the video";
    EXPECT_EQ(Wait(BuffTimeEnum::FlyBox), 60);
}

TEST_F(FlyingRewardsTest, FiftyTapsUseTheDayAndTheNextWaitFindsNone) {
    OnlyRow(ServerItemIndex::Coin);
    FlyResBox::InitWork(Container(640));
    // The day as a player taps it: each box as soon as it comes, its reward taken at once.
    for (int i = 0; i < 50; ++i) {
        double waited = 0;
        // 62 s leaves room for the full minute plus a few of the half-second steps, and still ends
        // the loop if no box comes.
        while (!Box() && waited < 62) {
            RunFor(0.5);
            waited += 0.5;
        }
        ASSERT_NE(Box(), nullptr) << "box " << i + 1;
        // The first box follows the short wait of 2 to 4 s from InitWork, so the minute is checked
        // from the second one on.
        if (i > 0) {
            EXPECT_NEAR(waited, 60, 0.6) << "a minute after the last reward";
        }
        Box()->ButtonClick();
        Frame();
        ASSERT_NE(Reward(), nullptr);
        Reward()->CloseView();
        Frame();
    }
    EXPECT_EQ(BeastMgr::GetBoxTimes(), 0);
    // Closing the view starts the wait without regard to the boxes left. The day's count matters
    // when that wait ends, which is why the count of 0 and a wait of 60 stand side by side here.
    EXPECT_EQ(Wait(BuffTimeEnum::FlyBox), 60) << "the fiftieth reward still starts its wait";
    RunFor(61);
    EXPECT_EQ(Box(), nullptr) << "the wait's end finds no box left";
    EXPECT_EQ(Wait(BuffTimeEnum::FlyBox), 0);
    // Two more minutes would be enough for another full wait and its box, so this also shows that
    // the cycle has stopped and isn't merely late.
    RunFor(120);
    EXPECT_EQ(Box(), nullptr) << "and none comes that day";
}

TEST_F(FlyingRewardsTest, AnUntappedBoxWithNoneLeftAndAViewDestroyedWithoutItsCallbackStartNoWait) {
    FlyResBox::InitWork(Container(640));
    BuffTimeMgr::GetInstance().RemoveBuffItem(BuffTimeEnum::FlyBox);
    FlyResBox::Create();
    ASSERT_NE(Box(), nullptr);
    // The day's boxes are used up elsewhere while this one flies.
    BeastMgr::GetBoxTimes();
    // Written after the count has been read once, so that a first read which sets up the day's
    // count cannot replace this 0.
    engine::PlayerPrefs::SetInt(BeastMgr::FLY_RES_BOX_KEY, 0);
    // LegSeconds is read while the box still exists; both legs and a little more then pass, and
    // the box leaves by itself.
    RunFor(2 * Box()->LegSeconds() + 0.2);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(Wait(BuffTimeEnum::FlyBox), 0);

    // Boxes again; the reward view goes with the layer, not through its close.
    engine::PlayerPrefs::SetInt(BeastMgr::FLY_RES_BOX_KEY, 10);
    OnlyRow(ServerItemIndex::Coin);
    RainRedpackRewardView* view = TapABox();
    ASSERT_NE(view, nullptr);
    // Closing through the layer skips the view's own CloseView, which is where the callback that
    // starts the next wait would run.
    layer->CloseView(view->gameObject());
    Frame();
    EXPECT_EQ(Reward(), nullptr);
    EXPECT_EQ(Wait(BuffTimeEnum::FlyBox), 0) << "no callback, no next box";
}

// ---- the flying red packet ----

TEST_F(FlyingRewardsTest, ThePacketTurnsPastHalfTheWidthAndEightyAndLeavesAtATurnAfterFifteenSeconds) {
    engine::Random::InitState(5);
    engine::RectTransform* holder = Container(400);
    data->isBan = data->isBanLogin = false;
    // A rest left over from before would stand in the way of the 5 s wait checked next.
    BuffTimeMgr::GetInstance().RemoveBuffItem(BuffTimeEnum::FlyPackRest);
    FlyRedpack::InitWork(holder);
    EXPECT_EQ(Wait(BuffTimeEnum::FlyPackRest), 5);
    RunFor(5.1);
    EXPECT_EQ(holder->childCount(), 0) << "no level-up prize waits";
    LevelRedData::UpdateLevelRedData(Json::array({Json::object({{"type", 0}, {"prizeId", 5}, {"level", 5}, {"prize", 2500}, {"status", 1}})}));
    // The first wait ended without a packet, so the cycle has to be started again now that a prize
    // is there; another 5 s must pass.
    FlyRedpack::GuideFinshWork();
    RunFor(5.1);
    ASSERT_EQ(holder->childCount(), 1) << Errors();
    FlyRedpack* packet = holder->GetChild(0)->gameObject()->GetComponent<FlyRedpack>();
    ASSERT_NE(packet, nullptr);
    // Half of the container's 400 plus 80 gives the turning limit of 280.
    EXPECT_FLOAT_EQ(packet->parentWidth, 280);
    // The Ref turns false once the packet is destroyed, while the raw pointer would dangle. The
    // loop therefore tests it right after each frame, before reading the position or direction.
    engine::Ref<FlyRedpack> alive(packet);
    engine::RectTransform* rt = packet->gameObject()->rectTransform();
    float lastDir = packet->dir;
    std::vector<double> turns;
    double t = 0;
    while (alive && t < 40) {
        Frame();
        t += 1.0 / 50;
        if (!alive) break;
        // The packet turns after it has crossed the limit, so one step of overshoot is allowed: 4
        // x 18 / 50 = 1.44 at 50 frames a second, plus 0.01 for rounding.
        EXPECT_LE(std::fabs(rt->anchoredPosition().x), 280 + 4 * 18 / 50.0f + 0.01f) << "turns once past 280";
        if (packet->dir != lastDir) {
            // A turn is noticed as a change of dir and noted with the packet's own clock. The turn
            // at which it leaves isn't noted, because the packet is gone by then and the loop has
            // ended.
            turns.push_back(packet->nowTime);
            lastDir = packet->dir;
        }
    }
    EXPECT_FALSE(alive) << "it leaves";
    ASSERT_FALSE(turns.empty());
    for (double at : turns) EXPECT_LE(at, 15.0 + 0.05) << "no turn after 15 s before it left";
    // Passing 15 s doesn't remove the packet on the spot; it flies on to its next turn. The 40 s
    // limit of the loop leaves ample room for that.
    EXPECT_GT(t, 15.0);
    EXPECT_EQ(Wait(BuffTimeEnum::FlyPackRest), 120);
}

TEST_F(FlyingRewardsTest, ATappedPacketStaysWhereItIsAndNeverLeaves) {
    engine::RectTransform* container = Container(400);
    // Setting the container and the started flag by hand lets Create run without the 5 s wait or a
    // level-up prize.
    FlyRedpack::container = container;
    FlyRedpack::isWorkInit = true;
    FlyRedpack::Create();
    ASSERT_EQ(container->childCount(), 1);
    engine::Ref<FlyRedpack> packet(container->GetChild(0)->gameObject()->GetComponent<FlyRedpack>());
    RunFor(2.0);
    packet->ButtonClick();
    const engine::Vector2 at = packet->gameObject()->rectTransform()->anchoredPosition();
    // 30 s is twice the time after which an untapped packet looks for its way out, so one that
    // ignored the tap would have moved or left. The position is compared exactly, since no drift
    // is allowed.
    RunFor(30.0);
    ASSERT_TRUE(packet);
    EXPECT_TRUE(packet->isPause);
    EXPECT_EQ(packet->gameObject()->rectTransform()->anchoredPosition().x, at.x);
    EXPECT_EQ(packet->gameObject()->rectTransform()->anchoredPosition().y, at.y);
}

// ---- the red-packet main view ----

TEST_F(FlyingRewardsTest, TheMainViewShowsTheBalanceInMoneyAndLeadsToTheCashOut) {
    data->score = 1234567;
    layer->CreateView(ENUM_VIEWS::MAIN_SHOP_CITY);
    Frame();
    auto* view = layer->views.empty() ? nullptr : layer->views.back()->GetComponent<ShopCity::OverseasUIShopMainView>();
    ASSERT_NE(view, nullptr) << Errors();
    // 10000 points show as one dollar: 1234567 gives 123.4567, and 20000 further down gives 2 with
    // no trailing zeros.
    EXPECT_EQ(view->labMyScoreValue->text, "≈ $123.4567");
    EXPECT_EQ(view->labMyScoreKey->text, "My Points");
    ASSERT_EQ(view->labBtnList.size(), 2u);
    EXPECT_EQ(view->labBtnList[0]->text, "Cash Out");
    EXPECT_EQ(view->labBtnList[1]->text, "Earn Points");
    EXPECT_EQ(view->labSignTitle->text, "Daily Check-in");
    EXPECT_EQ(view->labTitle->text, "Cash Rewards");
    EXPECT_FALSE(OrvikAdManager::IsBannerForbidden()) << "the banner shows with it";
    // A refresh after a balance change.
    data->score = 20000;
    // The label is brought up to date by this call, which reaches the open view through its enum
    // value.
    ViewContoller::RefreshView(ENUM_VIEWS::MAIN_SHOP_CITY);
    EXPECT_EQ(view->labMyScoreValue->text, "≈ $2");
    view->ButtonClick(7);
    EXPECT_EQ(layer->views.size(), 1u) << "an unbound index does nothing";
    view->ButtonClick(0);
    Frame();
    ASSERT_EQ(layer->views.size(), 2u) << Errors();
    EXPECT_EQ(layer->views.back()->GetComponent<UIBaseView>()->eNUM_, ENUM_VIEWS::WITH_DRAWAL);
    // The cash-out view lies on top and is closed first, so the banner check below concerns the
    // main view alone.
    layer->CloseView(layer->views.back().Get());
    view->CloseView();
    Frame();
    EXPECT_TRUE(OrvikAdManager::IsBannerForbidden()) << "and goes with it";
}

// ---- against the local reward server ----

class FlyBoxServerTest : public RewardSessionTest {
protected:
    void SetUp() override {
        RewardSessionTest::SetUp();
        // The listener is static and could still be set from an earlier test.
        OrvikAdManager::adsFinishListerner = nullptr;
        // The real player event: it checks the bounded rewards.
        rewardserver::EndpointTable own;
        rewardserver::RegisterTaskEndpoints(own);
        // The handler is copied into the lambda because the endpoint table is local and gone when
        // SetUp returns. The player is looked up by device id on every call before the handler
        // runs.
        ScriptEndpoint("event.php", [event = own.Find("event.php")->handler](rewardserver::EndpointCall& call) {
            call.player = call.store.FindByDevice(call.body.value("deviceId", ""));
            return event(call);
        });
    }
    // Reads the server's own record rather than the client's copy, so a credit is seen even when
    // its reply got lost. The player must exist, as the result is used unchecked.
    int64_t ServerScore(int playerId) { return server_->Store()->FindById(playerId)->score; }
    // The box's report of this rate and score, as its view's close sends it.
    static void Report(int rate, int score) { RedPacketData::SendPlayerEvent(100, 2012, rate * score, 1); }
};

TEST_F(FlyBoxServerTest, ABoxScoreIsCreditedOnceAlsoWhenItsReplyIsLostAndAcrossARestart) {
    RedPacketData* client = LoggedIn();
    // Kept apart from the client, which is destroyed before the restart; the later checks still
    // need the id.
    const int playerId = client->playerId;
    // What the login paid (its task), before any box.
    const int64_t base = ServerScore(playerId);
    // A tapped box of the fly-box task's points, doubled by the view's video.
    auto ads = std::make_shared<sdk::FakeAdMediationSdk>();
    sdk::AdMediationSdk::Install(ads);
    engine::GameObject::Create("OrvikAdManager")->AddComponent<OrvikAdManager>();
    Advance(0.1);
    ads->SetRewardedAvailable(true);
    RedPacketTaskModel task;
    task.taskId = 52012;
    task.prize = 1000;
    task.taskCount = 50;
    task.target.targetId = 2012;
    // The task goes into the client's list by hand, unfinished, so the packet stays in the draw
    // and its prize of 1000 sets the score range.
    client->taskLisk.push_back(task);
    RandomMgr::flyBoxRates = {{1.0f, ServerItemIndex::RedpackScore}, {0.0f, ServerItemIndex::Coin}};
    engine::GameObject* holder = engine::GameObject::CreateUI("Flyers", ViewContoller::_instance->transform());
    holder->rectTransform()->SetSizeDelta({640, 1136});
    FlyResBox::InitWork(holder->transform());
    FlyResBox::Create();
    ASSERT_NE(FlyResBox::flyResBox.Get(), nullptr);
    FlyResBox::flyResBox->GetComponent<FlyResBox>()->ButtonClick();
    Advance(0.1);
    auto* view = ViewContoller::_instance->views.empty()
                     ? nullptr
                     : ViewContoller::_instance->views.back()->GetComponent<RainRedpackRewardView>();
    ASSERT_NE(view, nullptr);
    // Copied now because the view closes when the video ends, and every later sum builds on this
    // score.
    const int score = view->score;
    EXPECT_GE(score, 166);
    EXPECT_LE(score, 499);
    view->ClickDoubleRate();
    ads->FinishRewarded(true);
    Advance(0.1);
    // With a score of 300, for example, the server should now hold base + 600, and the client must
    // show the same balance.
    EXPECT_EQ(ServerScore(playerId), base + 2 * score) << "the doubled box";
    EXPECT_EQ(client->score, base + 2 * score);
    std::vector<Received> events = ReceivedOf("event.php");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().body["targetId"], 2012);
    EXPECT_EQ(events.back().body["targetExtra"], 2 * score);
    // The rates are static and outlast this test, so the tables are set up again before the next
    // one uses them.
    RandomMgr::InitConfig();
    sdk::AdMediationSdk::Install(nullptr);

    // Carried out, the reply lost: the next login shows the one credit.
    server_->Switches().ApplyThenFailNext(1);
    Report(1, score);
    Settle();
    EXPECT_EQ(ServerScore(playerId), base + 3 * score);
    // The old client goes before the restart, so the new login has to work from what was saved on
    // the device.
    engine::Object::Destroy(client->gameObject());
    testsupport::RestartOnSameHome();
    RedPacketData* again = LoggedIn();
    // The sums below make sense only if the restarted app logs in as the same player.
    ASSERT_EQ(again->playerId, playerId);
    // Gives a report that was kept for sending again the time to reach the server. If it were
    // credited twice, the balance would be base + 4 x score.
    Settle();
    EXPECT_EQ(again->score, base + 3 * score) << "credited once";
    EXPECT_EQ(ServerScore(playerId), base + 3 * score) << "a report sent again pays nothing more";
}

}  // namespace
