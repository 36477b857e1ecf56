// The bonus drops on the fixed-step clock with a seeded random source: their amounts, the
// bubble panel's release and re-drop rule, the bonus reward view driven through the view
// layer, the daily spin's draw and turns, and the drops' points against the local server
// under lost replies, bans and a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TaskServerFixture.h"
#include "activities/AchievementMgr.h"
#include "activities/BonusDrops.h"
#include "activities/BuffTimeMgr.h"
#include "activities/DailySpinRules.h"
#include "activities/PlayerEventOutbox.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/platform/DateTime.h"
#include "engine/ui/Text.h"
#include "monetization/FunctionLimitData.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/CommutilMethod.h"
#include "redpacket/GainViews.h"
#include "redpacket/RainRedpackRewardView.h"
#include "screens/hud/PanelBubble.h"
#include "screens/popups/PopupDailySpinReward.h"
#include "sdk/AdMediationSdk.h"
#include "tests/ui/ViewLayerFixture.h"
#include "ui/PopupManager.h"

namespace {

using Step = bonusdrops::BubbleDropState::Step;

// Makes a task of target type 100, the event type that the drops report. The target id links a
// reported event to its task, and status 0 means still open.
RedPacketTaskModel BonusTask(int id, int prize, int count, int finished, int target, int status = 0) {
    RedPacketTaskModel t;
    t.taskId = id;
    t.prize = prize;
    t.taskCount = count;
    t.taskFinishCount = finished;
    t.status = status;
    t.target.targetType = 100;
    t.target.targetId = target;
    return t;
}

// ---- amounts and rules ----

TEST(BonusDropAmounts, TheDrawEndsGiveTheRangesOfEachDrop) {
    // The random factor is passed in, so both ends of a range can be checked exactly. A bubble
    // pays a third of the prize times the factor: 300 / 3 = 100, giving 50 at 0.5 and 150 at 1.5.
    // The timed rain starts from half the prize in whole numbers, so 1001 gives 500, and 0.8 of
    // that is 400. The surprise pack uses the full prize.
    struct Case {
        const char* what;
        int (*score)(int, float);
        int prize;
        float r;
        int expected;
    } cases[] = {
        {"bubble low: base 100 of 300", bonusdrops::BubbleRedpackScore, 300, 0.5f, 50},
        {"bubble high", bonusdrops::BubbleRedpackScore, 300, 1.5f, 150},
        {"bubble without a task", bonusdrops::BubbleRedpackScore, 0, 1.5f, 0},
        {"surprise low", bonusdrops::SurpriseScore, 1000, 0.75f, 750},
        {"surprise high", bonusdrops::SurpriseScore, 1000, 1.0f, 1000},
        {"timed rain low: 0.8 of 500", bonusdrops::AutoRainScore, 1001, 0.8f, 400},
        {"timed rain high", bonusdrops::AutoRainScore, 1001, 1.0f, 500},
    };
    for (const Case& c : cases) EXPECT_EQ(c.score(c.prize, c.r), c.expected) << c.what;
}

// Tries sixty seeds, since one lucky draw would not show that the rule holds. The panel tests rely
// on it when they look for a bubble of a given kind.
TEST(BubbleDropRule, TheFirstReleaseAlwaysHoldsACoinAndARedPacket) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        engine::Random::InitState(seed);
        bonusdrops::BubbleDropState state;
        ASSERT_EQ(state.Release([](int n) { return engine::Random::Range(0, n); }), Step::FirstDrop);
        int coins = 0, packets = 0;
        // The condition picks which of the two counters goes up, so a kind other than the coin
        // counts as a packet.
        for (int kind : state.resultList) (kind == bonusdrops::kCoinBubble ? coins : packets) += 1;
        EXPECT_GE(coins, 1) << seed;
        EXPECT_GE(packets, 1) << seed;
    }
}

// Walks the state through a first drop, waiting releases and a re-drop, with fixed draws in place
// of the random source.
TEST(BubbleDropRule, ReleasesWhileAllAreShownOnlyCountAndSeveralGiveOneRedrop) {
    bonusdrops::BubbleDropState state;
    auto first = [](int) { return 0; };
    ASSERT_EQ(state.Release(first), Step::FirstDrop);
    // DropStarted marks the drop as running. Until DropFinished is called, a release is only
    // counted.
    state.DropStarted(Step::FirstDrop, first);
    EXPECT_EQ(state.Release(first), Step::Nothing) << "the first drop is not down yet";
    state.DropFinished();
    EXPECT_EQ(state.Release(first), Step::Nothing) << "every bubble shown: the release only counts";
    EXPECT_EQ(state.Release(first), Step::Nothing);
    // One release came during the drop and two after it, and all three are waiting.
    EXPECT_EQ(state.remainSurpriseNum, 3);
    // Taking bubbles makes the room that a re-drop needs. A waiting release alone is not enough.
    state.Taken(1);
    state.Taken(4);
    ASSERT_EQ(state.ContinerDropNewBall(), Step::Redrop) << "the reward taken brings the re-drop";
    // A draw of 1 replaces the earlier 0, so a changed kind in slot 1 proves that the slot was
    // drawn again and did not keep its old result.
    state.DropStarted(Step::Redrop, [](int) { return 1; });
    EXPECT_EQ(state.remainSurpriseNum, 0) << "three releases, one re-drop";
    EXPECT_EQ(state.resultList[1], bonusdrops::kRedpackBubble) << "the re-dropped bubble drew its kind anew";
    EXPECT_FALSE(state.CheckRemainSpaceToDropBall());
    // There is room again, but the counter is 0. A re-drop needs both a free place and a waiting
    // release.
    state.Taken(2);
    EXPECT_EQ(state.ContinerDropNewBall(), Step::Nothing) << "no release waits";
}

// The pairs sit on both sides of the slot borders. Slot 0 has weight 1 and wins only at draw 0;
// slot 1 has weight 2 and wins at 1 and 2; slot 2 has weight 120 and wins from 3 to 122.
TEST(DailySpinRule, TheFirstSlotWhoseRunningSumExceedsTheDrawWins) {
    EXPECT_EQ(dailyspin::TotalWeight(), 1000);
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {122, 2}, {123, 3}, {152, 3}, {153, 4},
                                         {372, 4}, {373, 5}, {402, 5}, {403, 6}, {919, 6}, {920, 7}, {999, 7}};
    for (auto [r, slot] : cases) EXPECT_EQ(dailyspin::SlotAt(r), slot) << "r " << r;
    // Goes through all 1000 draws once. Each slot must win exactly as often as its weight, so no
    // draw is lost or counted twice.
    int counts[dailyspin::MaxItem] = {};
    for (int r = 0; r < 1000; ++r) counts[dailyspin::SlotAt(r)] += 1;
    for (int i = 0; i < dailyspin::MaxItem; ++i) EXPECT_EQ(counts[i], dailyspin::Slots()[i].prob) << "slot " << i;
    // Ten full turns and six slots of 45 degrees: 10 * 360 + 6 * 45 = 3870. One tick per 45
    // degrees makes 3870 / 45 = 86.
    EXPECT_EQ(dailyspin::StopDegrees(6, 10), 3870);
    EXPECT_EQ(dailyspin::TickCount(6, 10), 86);
}

// ---- the bonus reward view ----

class BonusViewTest : public ViewLayerTest {
protected:
    // Builds what a reward view needs around it: player task data without a session, and an ad
    // manager that talks to a scripted ad SDK.
    void SetUp() override {
        ViewLayerTest::SetUp();
        engine::GameObject* host = engine::GameObject::Create("RedPacketData");
        host->SetActive(false);  // no session: nothing is sent
        data = host->AddComponent<RedPacketData>();
        // The static pointer is set by hand to this test's object. TearDown clears it, so no later
        // test reads a dead one.
        RedPacketData::Instance = data;
        RedPacketData::SetDefaultAdsList();
        // A rate of 0 keeps interstitials out, leaving the rewarded videos that the tests count
        // and finish.
        data->advInterstitialRate = 0;
        ads = std::make_shared<sdk::FakeAdMediationSdk>();
        // The fake goes in before the ad manager is created, so the manager starts up against it
        // and not against the SDK that was there before.
        sdk::AdMediationSdk::Install(ads);
        engine::GameObject::Create("OrvikAdManager")->AddComponent<OrvikAdManager>();
        Frames(2);
        ads->SetRewardedAvailable(true);
        // The buff list is a singleton that outlives a test, so a rain cooldown left by an earlier
        // one is dropped here.
        BuffTimeMgr::GetInstance().RemoveBuffItem(BuffTimeEnum::RedPackRain);
        // Messages from building the scene do not count; tests that check errors start from an
        // empty list.
        errors.clear();
    }
    void TearDown() override {
        RedPacketData::Instance = nullptr;
        // This listener is static and could still hold a callback into a view of the finished
        // test.
        OrvikAdManager::adsFinishListerner = nullptr;
        ViewLayerTest::TearDown();
        // The fake is removed last, after the base has taken down the views that may still use it.
        sdk::AdMediationSdk::Install(nullptr);
    }
    // Gives the top view if it is a reward view. Null means that no view is open or that another
    // kind lies on top.
    RainRedpackRewardView* Reward() const {
        return layer->views.empty() ? nullptr : layer->views.back()->GetComponent<RainRedpackRewardView>();
    }
    // An unset reference counts as hidden.
    static bool ShownObj(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

    RedPacketData* data = nullptr;
    std::shared_ptr<sdk::FakeAdMediationSdk> ads;
};

// Opens the view with different parameters and checks three results: whether doubling is offered,
// whether the rain cooldown starts, and the rate handed to closeCallback, which is 1 for a plain
// close and 2 after a finished video.
TEST_F(BonusViewTest, WhatTheViewShowsStartsAndHandsBack) {
    struct Case {
        const char* what;
        bool rain;
        int rainLeft;  // drops left of task 52009; -1: no task
        bool isDouble;
        bool watch;
        bool item;
        bool cooldown;
        int rate;
    } cases[] = {
        {"the last drop of the day", true, 1, true, false, false, false, 1},
        {"a drop with more to come", true, 4, true, false, false, true, 1},
        {"a drop without the rain task", true, -1, false, false, false, true, 1},
        {"points doubled by the video", false, 4, true, true, false, false, 2},
        {"no doubling offered", false, 4, false, false, false, false, 1},
        {"an item, doubled", false, 4, true, true, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first three cases differ in whether a cooldown starts, so one left by the case
        // before would hide the result.
        BuffTimeMgr::GetInstance().RemoveBuffItem(BuffTimeEnum::RedPackRain);
        data->taskLisk.clear();
        // rainLeft becomes a finished count out of five. With 4 left one is finished and the
        // cooldown starts; with 1 left four are finished, this drop is the last and no cooldown
        // follows.
        if (c.rainLeft >= 0) data->taskLisk.push_back(BonusTask(52009, 1000, 5, 5 - c.rainLeft, 2010));
        // The view hands back 1 or 2, so 0 means that the callback has not run.
        int handed = 0;
        ViewParams params{{"rewardNumScore", 700},
                          {"closeCallback", std::function<void(int)>([&handed](int rate) { handed = rate; })}};
        // A flag that is off is left out and not passed as false, so the view has to cope with the
        // missing key.
        if (c.rain) params["isRain"] = true;
        if (c.isDouble) params["isDouble"] = true;
        if (c.item) params["rewardKey"] = static_cast<int>(ServerItemIndex::Coin);
        layer->CreateView(ENUM_VIEWS::RainRedpackRewardView, params);
        Frame();
        RainRedpackRewardView* view = Reward();
        ASSERT_NE(view, nullptr) << Errors();
        EXPECT_EQ(ShownObj(view->doubleObj), c.isDouble);
        EXPECT_EQ(BuffTimeMgr::GetInstance().GetBuffItem(BuffTimeEnum::RedPackRain) != nullptr, c.cooldown);
        if (c.cooldown) {
            // The wait before the next rain drop is two minutes.
            EXPECT_EQ(BuffTimeMgr::GetInstance().GetBuffItem(BuffTimeEnum::RedPackRain)->remainSeconds, 120);
        }
        if (c.item) {
            EXPECT_EQ(view->cTextPoint->text, LocalizeUtil::GetItemName(ServerItemIndex::Coin) + " X1");
            EXPECT_EQ(view->cTextAboutMoney->text, "");
        }
        // The fake keeps its calls across cases, so the check below compares against the count at
        // this point.
        const int videos = ads->CountOf("ShowRewardedVideo");
        if (c.watch) {
            // The close and the second press come while the first video is still running. Neither
            // may hand out a rate or start another video.
            view->ClickDoubleRate();
            view->CloseView();
            view->ClickDoubleRate();
            EXPECT_EQ(handed, 0) << "both buttons wait for the video";
            EXPECT_EQ(ads->CountOf("ShowRewardedVideo"), videos + 1) << "one video for two presses";
            ads->FinishRewarded(true);
        } else {
            view->CloseView();
        }
        Frame();
        EXPECT_EQ(handed, c.rate);
    }
}

// A video broken off earns nothing, but it must also not lock the view: the player can still close
// it and get the plain reward.
TEST_F(BonusViewTest, AnUnfinishedVideoLeavesTheViewOpenAtRateOne) {
    int handed = 0;
    layer->CreateView(ENUM_VIEWS::RainRedpackRewardView,
                      ViewParams{{"rewardNumScore", 300},
                                 {"isDouble", true},
                                 {"closeCallback", std::function<void(int)>([&handed](int rate) { handed = rate; })}});
    Frame();
    RainRedpackRewardView* view = Reward();
    ASSERT_NE(view, nullptr);
    view->ClickDoubleRate();
    ads->FinishRewarded(false);
    Frames(2);
    EXPECT_EQ(Reward(), view) << "still open";
    // The waiting flag blocks the close button while a video runs. If it stayed set after a failed
    // video, the close below would do nothing.
    EXPECT_FALSE(view->IsWaitingVideo());
    view->CloseView();
    EXPECT_EQ(handed, 1);
}

// Runs four rounds of the timed rain: 30 seconds of waiting, three seconds of shower, then the
// reward view. Closing the reward starts the wait for the next round.
TEST_F(BonusViewTest, TheTimedRainOpensItsRewardReportsTheRateAndArmsTheNextWhileItsTaskLasts) {
    data->taskLisk.push_back(BonusTask(52011, 1001, 10, 0, 2011));
    engine::GameObject* shower = engine::GameObject::Create("Shower");
    shower->SetActive(false);
    PopupManager::Instance()->hongbaoyu = shower;
    PopupManager::Instance()->InitShowHongBaoYu(30);
    RunFor(29.5);
    EXPECT_TRUE(layer->views.empty()) << "not before the interval";
    std::set<int> scores;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // The first round has already waited 29.5 seconds, so 0.6 takes it to 30.1. Later rounds
        // wait the full interval from the close of the last reward.
        RunFor(round == 0 ? 0.6 : 30.1);
        // The shower began about 0.1 seconds ago, so this stops near 2.8 seconds, just short of
        // its end. The 0.4 that follows takes it past three.
        RunFor(2.7);
        EXPECT_TRUE(layer->views.empty()) << "the shower lasts three seconds";
        EXPECT_TRUE(shower->activeSelf());
        RunFor(0.4);
        EXPECT_FALSE(shower->activeSelf());
        RainRedpackRewardView* view = Reward();
        ASSERT_NE(view, nullptr) << Errors();
        EXPECT_TRUE(view->isDouble);
        // Half of the prize 1001 is 500 in whole numbers, and the factor runs from 0.8 to 1, hence
        // 400 to 500.
        EXPECT_GE(view->score, 400);
        EXPECT_LE(view->score, 500);
        const int score = view->score;
        scores.insert(score);
        // Without a session no event is sent, so they stay in the outbox and each round must add
        // exactly one.
        const size_t kept = PlayerEventOutbox::Kept().size();
        // Rounds 0 and 2 watch the video and rounds 1 and 3 just close, so both rates are seen
        // while the rain goes on.
        const bool watch = round % 2 == 0;
        if (watch) {
            view->ClickDoubleRate();
            ads->FinishRewarded(true);
        } else {
            view->CloseView();
        }
        Frame();
        const std::vector<KeptPlayerEvent> events = PlayerEventOutbox::Kept();
        ASSERT_EQ(events.size(), kept + 1);
        EXPECT_EQ(events.back().targetId, 2011);
        // The event carries the points after doubling: a score of 450 is reported as 900 with the
        // video and as 450 without.
        EXPECT_EQ(events.back().targetExtra, (watch ? 2 : 1) * score);
    }
    // Four rounds must give at least two different scores, which shows that the amount is drawn
    // again for each shower.
    EXPECT_GT(scores.size(), 1u);
    // Ten of ten are now finished. The 40 seconds below would be enough for one more wait of 30
    // and its shower of three.
    data->taskLisk.back().taskFinishCount = 10;
    RunFor(40);
    EXPECT_TRUE(layer->views.empty()) << "the task has no finishes left: the rain stops";
}

// The first button is chosen when the draw is not above the rate. A draw of 0 passes even at rate
// 0, while 0.001 does not.
TEST(BonusViewCloseButtons, TheRateAndTheDrawChooseTheButton) {
    const struct {
        float rate, draw;
        bool first;
    } cases[] = {{1, 0, true}, {1, 1, true}, {0, 0, true}, {0, 0.001f, false}, {0, 1, false}};
    for (const auto& c : cases) {
        FunctionLimitData::normalCloseRate = c.rate;
        EXPECT_EQ(CommutilMethod::IsFirstCloseButton(c.draw), c.first) << c.rate << " " << c.draw;
    }
    // The rate is static, so it is set to 1 again for the tests that follow.
    FunctionLimitData::normalCloseRate = 1;
}

// ---- the bubble panel ----

class BubblePanelTest : public BonusViewTest {
protected:
    // Builds the panel in code: hidden bubbles with an image and a button each, then the panel
    // component on their parent.
    void SetUp() override {
        BonusViewTest::SetUp();
        engine::GameObject* root = engine::GameObject::CreateUI("PanelBubble", layer->transform());
        for (int i = 0; i < bonusdrops::kBubbles; ++i) {
            engine::GameObject* bubble = engine::GameObject::CreateUI("Bubble" + std::to_string(i), root->transform());
            bubble->AddComponent<engine::Image>();
            bubble->AddComponent<engine::Button>();
            bubble->SetActive(false);
            bubbles.push_back(bubble);
        }
        panel = root->AddComponent<PanelBubble>();
        // The list is filled before the first frame, so the panel has its bubbles when it first
        // runs.
        for (engine::GameObject* b : bubbles) panel->bubbleList.emplace_back(b);
        Frame();
    }
    // Releases the first drop and waits until every bubble is down.
    void FirstDrop() {
        panel->InitWork();
        RunFor(1.0);
        // A failed ASSERT here leaves only this helper and not the test that called it.
        ASSERT_TRUE(panel->state.isLastJumpFinish);
    }
    // IsShown counts as 0 or 1, so the sum is the number of visible bubbles.
    int Shown() const {
        int n = 0;
        for (int i = 0; i < bonusdrops::kBubbles; ++i) n += panel->IsShown(i);
        return n;
    }
    // Searches only the reward bubbles. The first release holds at least one coin and one red
    // packet, so after FirstDrop both kinds are found; otherwise the result is -1.
    int IndexOf(int kind) const {
        for (int i = 0; i < bonusdrops::kRewardBubbles; ++i)
            if (panel->state.resultList[i] == kind) return i;
        return -1;
    }

    PanelBubble* panel = nullptr;
    std::vector<engine::GameObject*> bubbles;
};

// Follows one red packet from the tap to its re-drop. With a prize of 300 the share is 100 times
// 0.5 to 1.5, so the score lies between 50 and 150.
TEST_F(BubblePanelTest, ARedPacketBubblePaysItsShareOnceAndBringsTheWaitingRedrop) {
    data->taskLisk.push_back(BonusTask(52011, 300, 10, 0, 2011));
    FirstDrop();
    EXPECT_EQ(Shown(), 5);
    // Nothing has been taken yet, so this second release cannot drop anything and is kept for
    // later.
    panel->InitWork();
    EXPECT_EQ(panel->state.remainSurpriseNum, 1) << "all shown: the release waits";
    const int index = IndexOf(bonusdrops::kRedpackBubble);
    ASSERT_GE(index, 0);
    panel->ClickBubble(index);
    // The second tap comes in the same frame, before the reward view has had a chance to cover the
    // panel. The bubble must already count as taken.
    panel->ClickBubble(index);
    Frame();
    ASSERT_EQ(layer->views.size(), 1u) << "a second tap of the taken bubble opens nothing";
    RainRedpackRewardView* view = Reward();
    ASSERT_NE(view, nullptr);
    EXPECT_GE(view->score, 50);
    EXPECT_LE(view->score, 150);
    EXPECT_TRUE(view->isDouble);
    EXPECT_FALSE(panel->IsShown(index));
    // Closing the reward is what lets the waiting release drop. The second that follows gives the
    // bubble time to land.
    view->CloseView();
    RunFor(1.0);
    EXPECT_EQ(panel->state.remainSurpriseNum, 0);
    EXPECT_TRUE(panel->IsShown(index)) << "re-dropped after the reward";
}

// A coin bubble pays as many coins as the rate, so the finished video gives 2 and not 1. It needs
// no task, and none is set here.
TEST_F(BubblePanelTest, ACoinBubbleGrantsTheRateInCoins) {
    FirstDrop();
    PlayerDataManager* player = PlayerDataManager::Instance();
    const int before = player->coin;
    panel->ClickBubble(IndexOf(bonusdrops::kCoinBubble));
    Frame();
    RainRedpackRewardView* view = Reward();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->rewardVideoKey, "FlyResBox");
    view->ClickDoubleRate();
    ads->FinishRewarded(true);
    Frame();
    EXPECT_EQ(player->coin, before + 2);
}

// Presses the same pack three times with different tasks. Only an open task leads to a reward, and
// the first two presses must leave the pack in place for the third.
TEST_F(BubblePanelTest, TheSurprisePackWaitsForItsTaskAndPaysThreeQuartersToAll) {
    FirstDrop();
    const struct {
        const char* what;
        int status;  // -1: no task
        bool opens;
    } cases[] = {{"no surprise task", -1, false}, {"the task finished", 1, false}, {"the task open", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data->taskLisk.clear();
        // Task 52003 with target 2005 is the surprise pack's own task. Status 1 means finished, so
        // it refuses the press just like a missing task.
        if (c.status >= 0) data->taskLisk.push_back(BonusTask(52003, 1000, 20, 0, 2005, c.status));
        panel->ClickSurprisePack(PanelBubble::kSurpriseIndex);
        Frame();
        EXPECT_TRUE(panel->IsShown(PanelBubble::kSurpriseIndex)) << "the pack stays until paid";
        GainRedpackView* gain = layer->views.empty() ? nullptr : layer->views.back()->GetComponent<GainRedpackView>();
        EXPECT_EQ(gain != nullptr, c.opens);
        if (gain) {
            // The factor runs from 0.75 to 1 on the full prize of 1000.
            EXPECT_GE(gain->score, 750);
            EXPECT_LE(gain->score, 1000);
            // The click only starts the video. The pack disappears once the video has been watched
            // to the end.
            gain->RewardClick();
            ads->FinishRewarded(true);
            Frame();
            EXPECT_FALSE(panel->IsShown(PanelBubble::kSurpriseIndex)) << "paid after its video";
        }
    }
}

// The reward view holds a callback into the panel that opened it. When the level takes the panel
// away first, closing the view must not reach into it.
TEST_F(BubblePanelTest, APanelGoneWithItsLevelIsNotCalledBack) {
    FirstDrop();
    panel->ClickBubble(0);
    Frame();
    RainRedpackRewardView* view = Reward();
    ASSERT_NE(view, nullptr);
    // The panel has to be gone before the next line closes the view, so it is destroyed at once.
    engine::Object::DestroyImmediate(panel->gameObject());
    view->CloseView();
    Frame();
    EXPECT_TRUE(errors.empty()) << Errors();
}

// ---- the daily spin ----

class DailySpinTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        BuildUiRoots();
        player = PlayerDataManager::Instance();
        Frame();  // the profile loads at its start; the tests' coins come after
        // A fixed seed makes the drawn slot the same on each run.
        engine::Random::InitState(3);
        errors.clear();
    }
    // Returns null if the popup did not open or is of another class, so callers check it before
    // use.
    PopupDailySpinReward* Open() {
        return dynamic_cast<PopupDailySpinReward*>(PopupManager::Instance()->Open(PopupType::PopupEventDailySpinReward));
    }
    // The free spin depends on the day of the last one: a stamp from yesterday leaves today's spin
    // free, a stamp of now uses it up.
    void FreeToday(bool free) {
        player->lastRecvDailyBonusDateTime = free ? engine::DateTime::Now().AddDays(-1) : engine::DateTime::Now();
    }
    PlayerDataManager* player = nullptr;
};

// Follows a paid spin from the press through the turn to the prize, and checks that the popup is
// locked for just that time.
TEST_F(DailySpinTest, APaidSpinTakesExactlyFiveCoinsTurnsOntoTheDrawnSlotAndGrantsIt) {
    FreeToday(false);
    // Exactly the price of one spin, so the balance of 0 shows both the amount taken and that a
    // second press took nothing more.
    player->coin = 5;
    const int spins = AchievementMgr::GetAchieveProgress(AchievementEnum::Spin);
    PopupDailySpinReward* spin = Open();
    ASSERT_NE(spin, nullptr) << Errors();
    Frame();
    spin->OnPressSpin();
    EXPECT_EQ(player->coin, 0);
    EXPECT_FALSE(spin->enableButton);
    EXPECT_TRUE(spin->DisableBackKey) << "the back key is inert while turning";
    EXPECT_FALSE(spin->objCloseButton->activeSelf());
    EXPECT_EQ(AchievementMgr::GetAchieveProgress(AchievementEnum::Spin), spins + 1);
    spin->OnPressSpin();
    EXPECT_EQ(player->coin, 0) << "a press during the turn does nothing";
    // The slot index is read only after about a second of the turn and kept, so the end position
    // can be compared with it.
    RunFor(1.05);
    const int slot = spin->selectedRewardItemDataIndex;
    ASSERT_GE(slot, 0);
    RunFor(5.0);
    // Adding ten full turns before the remainder keeps it positive if the angle is negative. Slots
    // are 45 degrees apart, so slot 6 has to stop at 270.
    EXPECT_NEAR(std::fmod(spin->rouletteBody->localEulerAngles().z + 3600.0f, 360.0f), slot * 45.0f, 0.5f);
    RunFor(0.6);
    EXPECT_EQ(spin->ticksPlayed, dailyspin::TickCount(slot, 10));
    const dailySpinItemData prize = dailyspin::Slots()[slot];
    // The spin took the last coins, so the balance is the prize alone when the slot pays in coins.
    if (prize.rewardIndex == ServerItemIndex::Coin) {
        EXPECT_EQ(player->coin, prize.rewardCount);
    }
    EXPECT_TRUE(spin->enableButton);
    EXPECT_FALSE(spin->DisableBackKey);
    EXPECT_TRUE(PopupManager::Instance()->IsOpendPopupObject(PopupType::PopupRewardItems));
}

// One coin short of the price: the press must leave the balance alone and keep the button usable.
TEST_F(DailySpinTest, BelowFiveCoinsThePressOpensTheShopAndSpinsNothing) {
    FreeToday(false);
    player->coin = 4;
    PopupDailySpinReward* spin = Open();
    ASSERT_NE(spin, nullptr);
    Frame();
    spin->OnPressSpin();
    EXPECT_EQ(player->coin, 4);
    EXPECT_TRUE(spin->enableButton);
    // Either of the two coin shops may be the one that opens.
    EXPECT_TRUE(PopupManager::Instance()->IsOpendPopupObject(PopupType::PopupShopCoin) ||
                PopupManager::Instance()->IsOpendPopupObject(PopupType::PopupCoinDoubleShop));
}

// The press falls just before midnight and the turn ends on the next day. The spin was paid for,
// so its end must not mark the new day's free spin as used.
TEST_F(DailySpinTest, APaidSpinAcrossMidnightKeepsTheNewDaysFreeSpin) {
    // The clock takes milliseconds, hence the factor of 1000. It is set before FreeToday, which
    // stamps the last free spin with the time it reads.
    engine::DateTime::SetClock(engine::DateTime::Parse("2026-03-04 23:59:58")->ToUnixSeconds() * 1000);
    FreeToday(false);
    player->coin = 20;
    PopupDailySpinReward* spin = Open();
    ASSERT_NE(spin, nullptr);
    Frame();
    spin->OnPressSpin();
    engine::DateTime::SetClock(engine::DateTime::Parse("2026-03-05 00:00:05")->ToUnixSeconds() * 1000);
    // Long enough for the whole turn, so the code that runs at its end sees the new day.
    RunFor(7.0);
    EXPECT_TRUE(PopupDailySpinReward::IsFreeSpinAvailable()) << "only a spin free at its press marks the day";
    // The clock is shared, so later tests would otherwise keep the set time.
    engine::DateTime::ResetClock();
}

// Coins are taken at the press, before the turn starts. If the wheel then cannot turn, 9 - 5 = 4
// has to become 9 again and the popup must be usable.
TEST_F(DailySpinTest, ASpinThatCannotTurnRefundsItsCoins) {
    FreeToday(false);
    player->coin = 9;
    PopupDailySpinReward* spin = Open();
    ASSERT_NE(spin, nullptr);
    Frame();
    // Taking away a part that the turn needs makes it fail after the price has been paid.
    spin->selectBar = nullptr;
    spin->OnPressSpin();
    RunFor(1.5);
    EXPECT_EQ(player->coin, 9);
    EXPECT_TRUE(spin->enableButton);
    EXPECT_TRUE(spin->objCloseButton->activeSelf());
    EXPECT_FALSE(errors.empty()) << "one line says why";
}

// ---- the drops' points against the local server ----

struct BonusMoneyCase {
    const char* name;
    int target;
    int points;  // what the drop reports (the doubled bubble: twice its score)
};

class BonusMoneyTest : public TaskServerTest {
protected:
    // Reads how often the server has credited an event of type 100 for this target. The answer is
    // "none" before the first one, which has to become 0 because stoi would throw on it.
    int Credited(const std::string& device, int target) {
        const std::string v = ServerValue(device, "eventCount:100:" + std::to_string(target));
        return v == "none" ? 0 : std::stoi(v);
    }
};

// The local server's tasks: the rain drop of 52009 (300), a bubble packet of 52011 (500:
// base 166, at most 249, doubled 498), a surprise pack of 52003 (1000).
const BonusMoneyCase kBonusDrops[] = {
    {"lobby rain drop", 2010, 280},
    {"doubled bubble packet", 2011, 2 * 249},
    {"surprise pack", 2005, 800},
};

// Runs three drops through four kinds of trouble on one device. After the client comes back, the
// drop must be paid exactly once and nothing may be left in the outbox.
TEST_F(BonusMoneyTest, EachDropIsCreditedOnceAcrossALostReplyAFailureABanAndARestart) {
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->IsLogin());
    const std::string device = client->deviceID;
    for (const BonusMoneyCase& c : kBonusDrops) {
        for (const std::string how : {"failNext", "applyThenFail", "ban", "restart"}) {
            SCOPED_TRACE(std::string(c.name) + " under " + how);
            // Score and count carry over from one round to the next, so each round is measured
            // against the values at its start.
            const int64_t before = ServerScore(device);
            const int count = Credited(device, c.target);
            // The ban needs a restart before the drop, so that the client has no login when it
            // reports. The event then has to wait in the outbox.
            if (how == "ban") {
                server_->Switches().SetBan(true);
                client = Restart(client);
                ASSERT_FALSE(client->IsLogin());
            }
            if (how == "failNext" || how == "restart") server_->Switches().FailNext(1);
            // Here the server books the event but the reply fails. The client sends it again, and
            // the server must not pay a second time.
            if (how == "applyThenFail") server_->Switches().ApplyThenFailNext(1);
            RedPacketData::SendPlayerEvent(100, c.target, c.points, 1);
            Settle();
            // The ban is lifted only after the report has settled; otherwise the event could go
            // through at once and nothing would be tested.
            if (how == "ban") server_->Switches().SetBan(false);
            if (how == "ban" || how == "restart") {
                // After a ban or a restart a new client has to find the kept event again. In the
                // other cases the same client logs in once more and sends it.
                client = Restart(client);
            } else {
                client->InitLogin(false);
                Settle();
            }
            ASSERT_TRUE(client->IsLogin());
            EXPECT_EQ(Credited(device, c.target), count + 1);
            EXPECT_EQ(ServerScore(device), before + c.points);
            EXPECT_TRUE(PlayerEventOutbox::Kept().empty());
            // One more login with an empty outbox must not bring the points a second time.
            client->InitLogin(false);
            Settle();
            EXPECT_EQ(ServerScore(device), before + c.points) << "a later login pays nothing more";
        }
    }
}

// The server checks the reported points against the task's prize and the number of drops against
// its daily count.
TEST_F(BonusMoneyTest, AForgedAmountOrADropPastTheDaysCountPaysNothing) {
    RedPacketData* client = LoggedIn();
    const std::string device = client->deviceID;
    const int64_t before = ServerScore(device);
    RedPacketData::SendPlayerEvent(100, 2010, 301, 1);       // above one drop's prize
    RedPacketData::SendPlayerEvent(100, 2011, 1001, 1);      // above a doubled packet
    RedPacketData::SendPlayerEvent(100, 2005, 1001, 1);      // above the surprise prize
    Settle();
    EXPECT_EQ(ServerScore(device), before) << "forged amounts pay nothing";
    // Eleven honest drops are sent and ten are paid, 1000 points in all. The refused report for
    // the same target above did not use up one of the ten.
    for (int i = 0; i < 11; ++i) RedPacketData::SendPlayerEvent(100, 2010, 100, 1);
    Settle();
    EXPECT_EQ(ServerScore(device), before + 10 * 100) << "the rain task's ten drops a day";
}

}  // namespace
