// The level-up offer, its result, the gain, score, surprise and reborn views and the
// score-video and balance buttons, opened through the view layer, with the fake ad SDK paying
// the videos through the ad manager.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/RedPacketData.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/FunctionLimitData.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/GainViews.h"
#include "redpacket/LevelPrizeClaims.h"
#include "redpacket/LevelRedData.h"
#include "redpacket/LevelUpRedViews.h"
#include "redpacket/RewardButtons.h"
#include "redpacket/UILoginReward.h"
#include "sdk/AdMediationSdk.h"
#include "tests/support/IdleRedPacketData.h"
#include "tests/ui/ViewLayerFixture.h"

namespace {

using engine::Json;

// Adds to the view-layer fixture an idle data object, a fake ad SDK and an ad manager. A test
// opens a view, presses its button, and then ends the video itself with FinishRewarded: true for a
// paid video, false for an unpaid one.
class RewardViewsTest : public ViewLayerTest {
protected:
    void SetUp() override {
        ViewLayerTest::SetUp();
        data = testsupport::InstallIdleRedPacketData();
        RedPacketData::SetDefaultAdsList();
        data->advInterstitialRate = 0;
        // The balance texts below derive from this: 123456 / 10000 is 12.3456, or 12.35 in two
        // decimals.
        data->score = 123456;
        ads = std::make_shared<sdk::FakeAdMediationSdk>();
        // The fake goes in before the ad manager is created, so whatever the manager asks of the
        // SDK while starting reaches the fake.
        sdk::AdMediationSdk::Install(ads);
        engine::GameObject::Create("OrvikAdManager")->AddComponent<OrvikAdManager>();
        Frames(2);
        ads->SetRewardedAvailable(true);
        // Cleared last, so that messages from the set-up are not mixed with those a test prints
        // through Errors().
        errors.clear();
    }
    void TearDown() override {
        // The mode is static and several tests turn it on, so it is switched off for the next one.
        RedPacketData::SetChineseRedPacket(false);
        testsupport::RemoveIdleRedPacketData();
        ViewLayerTest::TearDown();
        // The SDK is taken away after the base fixture has torn the views down, so it is still
        // there while they go.
        sdk::AdMediationSdk::Install(nullptr);
    }
    // Looks just at the last view in the layer. The result is null both when no view is open and
    // when the last one lacks a V, which is how the tests check that a view has closed or has not
    // opened yet.
    template <class V>
    V* Top() {
        if (layer->views.empty()) return nullptr;
        return layer->views.back()->GetComponent<V>();
    }
    // Runs one frame after creating the view, so timings measured afterwards start one frame into
    // its life.
    void Open(ENUM_VIEWS id, ViewParams params = {}) {
        layer->CreateView(id, params);
        Frame();
    }
    // Gives the level data a single prize of type 0 with id and level 5. The claim tests meet it
    // again as the pair {5, 0}.
    void LevelUpPrize(int prize) {
        LevelRedData::UpdateLevelRedData(Json::array({Json::object({{"type", 0}, {"prizeId", 5}, {"level", 5}, {"prize", prize}, {"status", 1}})}));
    }
    // Appends to the task list without replacing an earlier entry of the same id. A view that
    // draws its prize from a task needs this call before it is opened.
    void Task(int id, int prize, int status = 0) {
        RedPacketTaskModel t;
        t.taskId = id;
        t.prize = prize;
        t.status = status;
        data->taskLisk.push_back(t);
    }
    // Brings the angle into 0 to 360. fmod keeps the sign, so a turn to -99 degrees is read as
    // 261.
    static float Z(engine::Transform* t) {
        float z = std::fmod(t->localEulerAngles().z, 360.0f);
        return z < 0 ? z + 360 : z;
    }
    static std::string Placement() { return OrvikAdManager::instance ? OrvikAdManager::instance->adPlaceName : ""; }
    // False for a missing object as well as a hidden one.
    static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeSelf(); }

    RedPacketData* data = nullptr;
    std::shared_ptr<sdk::FakeAdMediationSdk> ads;
};

TEST_F(RewardViewsTest, TheOfferShowsTheAmountTurnsItsLightAndClaimsOnceAfterTheVideo) {
    LevelUpPrize(30);
    Open(ENUM_VIEWS::LevelRedpack, {{"afKey", std::string("FLY_Pack")}});
    auto* offer = Top<OverSeasUILevelUpRedView>();
    ASSERT_NE(offer, nullptr) << Errors();
    // The prize of 30 points would be $0.003; the floor of 100 points gives 100 / 10000 = $0.01.
    EXPECT_EQ(offer->_TextMoney->text, "+$0.01") << "the shown amount is at least 100 points";
    EXPECT_EQ(offer->_TextTitle->text, "Congratulations!");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IS_FIRST_LEVEL_OPEN", 0), 1);
    EXPECT_TRUE(Shown(offer->closeBtn1)) << "close rate 1";
    EXPECT_FALSE(Shown(offer->closeBtn2));

    engine::Transform* light = offer->circleLight.Get();
    ASSERT_NE(light, nullptr);
    // The light turns 90 degrees a second and starts over after 3 s: 1.5 s gives 135 and 2.9 s
    // gives 261. At 3.1 s it is about 9 degrees into the next turn, where a turn that simply went
    // on would be at 279.
    RunFor(1.5);
    EXPECT_NEAR(Z(light), 135, 3);
    RunFor(1.4);
    EXPECT_NEAR(Z(light), 261, 3);
    RunFor(0.2);
    EXPECT_LT(Z(light), 20) << "the turn starts again";

    offer->ShowReward();
    EXPECT_EQ(ads->CountOf("ShowRewardedVideo"), 1);
    data->isBanLogin = false;  // the claim is sent
    ads->FinishRewarded(true);
    Frame();
    EXPECT_EQ(Top<OverSeasUILevelUpRedView>(), nullptr) << "closed";
    EXPECT_EQ(LevelPrizeClaims::Kept(), (std::vector<std::pair<int, int>>{{5, 0}})) << "claimed once, kept until answered";
    // A second paid ending, after the offer has closed, must not add another claim.
    ads->FinishRewarded(true);
    EXPECT_EQ(LevelPrizeClaims::Kept().size(), 1u);
    // Settles the claim so that none is left for other tests; the next one expects Kept() to be
    // empty.
    LevelPrizeClaims::Settle(5, 0);
}

TEST_F(RewardViewsTest, TheOfferByItsVideoKeyAndItsCloseButtons) {
    LevelUpPrize(2500);
    struct Case {
        float rate;
        bool first;
    };
    // The two extreme rates pin the button: at 1 each draw shows the first, at 0 a draw above zero
    // shows the second.
    for (Case c : {Case{1, true}, Case{0, false}}) {
        FunctionLimitData::normalCloseRate = c.rate;
        Open(ENUM_VIEWS::LevelRedpack, {{"afKey", std::string("LevelRed")}});
        auto* offer = Top<OverSeasUILevelUpRedView>();
        ASSERT_NE(offer, nullptr) << Errors();
        // 2500 / 10000 is 0.25, above the floor, so the prize is shown as it is.
        EXPECT_EQ(offer->_TextMoney->text, "+$0.25");
        EXPECT_EQ(Shown(offer->closeBtn1), c.first);
        EXPECT_EQ(Shown(offer->closeBtn2), !c.first);
        offer->ShowReward();
        // The key given when the view was opened is the one the ad manager gets as its placement.
        EXPECT_EQ(Placement(), "LevelRed");
        // Takes both ways out without a reward in one pass, an unpaid video and then the close
        // button. The check after the loop covers both passes.
        ads->FinishRewarded(false);
        offer->CloseViewWithIntersititialAd();
        Frame();
        EXPECT_EQ(Top<OverSeasUILevelUpRedView>(), nullptr);
    }
    EXPECT_TRUE(LevelPrizeClaims::Kept().empty()) << "closing claims nothing";
}

TEST_F(RewardViewsTest, TheChineseOfferBringsItsCloseButtonBackAfterASecond) {
    // The mode has to be set before opening: the same view id then brings up UILevelUpRedView in
    // place of the overseas view.
    RedPacketData::SetChineseRedPacket(true);
    LevelUpPrize(2500);
    Open(ENUM_VIEWS::LevelRedpack);
    auto* offer = Top<UILevelUpRedView>();
    ASSERT_NE(offer, nullptr) << Errors();
    EXPECT_EQ(offer->_TextRed->text, "2500");
    EXPECT_EQ(offer->_TextCur->text, "My points: 123456");
    EXPECT_FALSE(Shown(offer->CloseBtn));
    // 0.9 s and then 0.2 s more put one check on each side of the one-second mark.
    RunFor(0.9);
    EXPECT_FALSE(Shown(offer->CloseBtn));
    RunFor(0.2);
    EXPECT_TRUE(Shown(offer->CloseBtn));
}

// The Chinese offer and first-login reward draw every text in the CJK face, and the reward's
// packet shows the Chinese packet picture.
TEST_F(RewardViewsTest, TheChineseOfferAndLoginRewardDrawInTheCjkFace) {
    RedPacketData::SetChineseRedPacket(true);
    LevelUpPrize(2500);
    // The login reward opens on top of the offer, which is not closed first; Top() picks the
    // newest, so each pass checks its own view.
    for (ENUM_VIEWS id : {ENUM_VIEWS::LevelRedpack, ENUM_VIEWS::OpenRedpack}) {
        SCOPED_TRACE(static_cast<int>(id));
        Open(id);
        UIBaseView* view = Top<UIBaseView>();
        ASSERT_NE(view, nullptr) << Errors();
        // Counted because a view without texts would pass the loop with nothing checked. The
        // search includes inactive children, so hidden texts need the font as well.
        int texts = 0;
        for (engine::Text* t : view->GetComponentsInChildren<engine::Text>(true)) {
            EXPECT_EQ(t->font, "CJK") << t->gameObject()->name();
            ++texts;
        }
        EXPECT_GT(texts, 0);
    }
    Frame();
    auto* reward = Top<UILoginReward>();
    ASSERT_NE(reward, nullptr);
    ASSERT_TRUE(reward->img1 && reward->img1->sprite);
    EXPECT_EQ(reward->img1->sprite->name, "redpacket_icon_redpacket_cn");
    EXPECT_NE(reward->img1->sprite->file.find("Art/RedPacket/Icons/redpacket_icon_redpacket_cn."), std::string::npos)
        << "the picture ships: " << reward->img1->sprite->file;
}

TEST_F(RewardViewsTest, TheResultShowsTheAmountTheBalanceAndTheFirstCashOutOnOffer) {
    // The reply leaves out type 1, so the first amount on offer is 200, and the cash-out text must
    // follow the reply, not the shipped table that starts at 100.
    data->SetRedpacketData(Json::parse(R"([{"type": 2, "amount": 200, "score": 2000000, "count": 1, "adcount": 0},
                                             {"type": 3, "amount": 300, "score": 3000000, "count": 1, "adcount": 0}])"));
    Open(ENUM_VIEWS::OverSeasLvRewardResultView, {{"rewardNum", std::string("2500")}});
    auto* result = Top<OverSeasLvRewardResultView>();
    ASSERT_NE(result, nullptr) << Errors();
    EXPECT_EQ(result->TextRewardNum->text, "+$0.25");
    // This view rounds to two decimals, 12.3456 to 12.35, while the gain view prints all four.
    EXPECT_EQ(result->TextBalance->text, "Balance: $12.35");
    EXPECT_EQ(result->TextWithdrwal->text, "Cash out at $200");
    EXPECT_EQ(result->TextOk->text, "OK");
}

TEST_F(RewardViewsTest, TheGainViewDefaultsAndAmountsInBothModes) {
    struct Case {
        bool chinese;
        const char* amount;
        const char* balance;
    };
    // One view class serves both modes and just the texts change. The overseas texts give money,
    // 2500 points as $0.25; the Chinese ones give points, with the money value beside the balance.
    for (Case c : {Case{false, "You got $0.25!", "Balance: $12.3456"},
                   Case{true, "You got 2500 points!", "Balance: 123456 points (≈ $12.3456)"}}) {
        RedPacketData::SetChineseRedPacket(c.chinese);
        Open(ENUM_VIEWS::GainRedpack, {{"score", std::string("2500")}});
        auto* gain = Top<GainRedpackView>();
        ASSERT_NE(gain, nullptr) << Errors();
        EXPECT_EQ(gain->jiText1->text, c.amount);
        EXPECT_EQ(gain->jiText2->text, c.balance);
        EXPECT_EQ(gain->btnText->text, "Double It!");
        // No key was passed in, so this is the view's default, and the click below hands it on to
        // the ad manager.
        EXPECT_EQ(gain->VideoKey, "4XRandomRed");
        gain->RewardClick();
        EXPECT_EQ(Placement(), "4XRandomRed");
        ads->FinishRewarded(true);
        Frame();
        EXPECT_EQ(Top<GainRedpackView>(), nullptr);
    }
}

TEST_F(RewardViewsTest, TheGainViewsActionsRunAtMostOnceOnThePathTaken) {
    // Each counter belongs to one way out: taken to the paid video, closed to the close button.
    // The view gets both actions on each opening, so a wrong path would show in the other counter.
    int taken = 0, closed = 0;
    auto open = [&] {
        Open(ENUM_VIEWS::GainRedpack, {{"score", 100},
                                       {"btnAction", std::function<void()>([&] { ++taken; })},
                                       {"closeAction", std::function<void()>([&] { ++closed; })},
                                       {"VideoKey", std::string("TenPassPack")}});
        return Top<GainRedpackView>();
    };
    GainRedpackView* gain = open();
    ASSERT_NE(gain, nullptr);
    gain->RewardClick();
    ads->FinishRewarded(false);
    Frame();
    EXPECT_EQ(taken, 0) << "no video, no action";
    // Two presses with no frame between them, as in a quick double tap; the close action must run
    // on the first alone.
    gain->CloseClick();
    gain->CloseClick();
    EXPECT_EQ(closed, 1);
    RunFor(1.0);
    ads->SetRewardedAvailable(true);
    gain = open();
    ASSERT_NE(gain, nullptr);
    // The fake's count still includes the video from the first round, so the second is measured
    // against it. The assert below stops the test if no new video came up, since the paid ending
    // would then prove nothing.
    const int shown = ads->CountOf("ShowRewardedVideo");
    gain->RewardClick();
    ASSERT_EQ(ads->CountOf("ShowRewardedVideo"), shown + 1) << Errors();
    ads->FinishRewarded(true);
    Frame();
    EXPECT_EQ(taken, 1);
    // Still 1 from the first round: leaving through the paid video does not run the close action.
    EXPECT_EQ(closed, 1);
}

TEST_F(RewardViewsTest, TheScoreViewAndTheRebornView) {
    Open(ENUM_VIEWS::GainScore, {{"score", 4500}});
    auto* score = Top<GainScoreView>();
    ASSERT_NE(score, nullptr) << Errors();
    EXPECT_EQ(score->valueLab->text, "You got 4500 points!");
    EXPECT_EQ(score->priseLab->text, "Balance: 123456 points (≈ $12.3456)");
    score->CloseClick();
    Frame();

    Open(ENUM_VIEWS::RedpacketReborn, {{"score", 3000}});
    auto* reborn = Top<UIReborn>();
    ASSERT_NE(reborn, nullptr) << Errors();
    EXPECT_EQ(reborn->_TextRed->text, "3000");
    // 3000 / 10000 is 0.3, and the trailing zeros are dropped.
    EXPECT_EQ(reborn->_TextMoney->text, "≈ $0.3");
    // The close button stays hidden for the first second; the checks at 0.9 s and 1.1 s sit on
    // either side of it.
    EXPECT_FALSE(reborn->CloseBtn->gameObject()->activeSelf());
    RunFor(0.9);
    EXPECT_FALSE(reborn->CloseBtn->gameObject()->activeSelf());
    RunFor(0.2);
    EXPECT_TRUE(reborn->CloseBtn->gameObject()->activeSelf());
}

TEST_F(RewardViewsTest, TheSurprisePacketOpensByItselfAndOffersItsTasksPrize) {
    // The prize must be in the list before the view opens. The score offered later is drawn from
    // 75 to 100 percent of it, here 750 to 1000.
    Task(52003, 1000);
    Open(ENUM_VIEWS::Surprise);
    auto* surprise = Top<UISurpriseReward>();
    ASSERT_NE(surprise, nullptr) << Errors();
    Frame();
    EXPECT_TRUE(surprise->isClickRedpack) << "opened after 0 s";
    engine::Transform* packet = surprise->img1->transform();
    // On opening, the packet starts from a small scale and has grown to full size 0.6 s later. The
    // gain view follows after a further pause, within the next 0.45 s.
    EXPECT_LT(packet->localScale().x, 0.2f);
    RunFor(0.6);
    EXPECT_NEAR(packet->localScale().x, 1, 0.02);
    EXPECT_EQ(Top<GainRedpackView>(), nullptr) << "the pause";
    RunFor(0.45);
    auto* gain = Top<GainRedpackView>();
    ASSERT_NE(gain, nullptr);
    EXPECT_GE(gain->score, 750);
    EXPECT_LE(gain->score, 1000);
    EXPECT_EQ(gain->VideoKey, "SurprisePack");
    EXPECT_EQ(gain->btnText->text, "Claim");
    EXPECT_EQ(Top<UISurpriseReward>(), nullptr);
    gain->CloseClick();
    Frame();

    // Same view with its task gone. The wait of 1.2 s is longer than the 1.05 s in which the gain
    // view appeared above, so an empty layer means that nothing is still to come.
    data->taskLisk.clear();
    Open(ENUM_VIEWS::Surprise);
    RunFor(1.2);
    EXPECT_TRUE(layer->views.empty()) << "without task 52003 it closes and nothing follows";
}

TEST_F(RewardViewsTest, TheScoreVideoButtonCountsDownAndPaysOnce) {
    Task(52004, 5000);
    // The button is a prefab, not a view, so it is placed straight into the view container. Its
    // score is already drawn when this returns, before a frame has run.
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/ScoreVideoButton"), ViewContoller::GetContainer(), false);
    ASSERT_NE(go, nullptr) << Errors();
    auto* button = go->GetComponent<ScoreVideoButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_GE(button->score, 4000);
    EXPECT_LE(button->score, 5000);
    EXPECT_EQ(button->value->text, "Up to $" + Format("{0}", RedPacketData::GetRMB(button->score)));
    Frame();
    // The bar shows the seconds left out of 15: full at the start, 14/15 after one second and 1/15
    // after fourteen. At fifteen the button hides itself.
    EXPECT_FLOAT_EQ(button->pro->fillAmount, 1.0f);
    RunFor(1.0);
    EXPECT_NEAR(button->pro->fillAmount, 14.0f / 15, 1e-4);
    RunFor(13.0);
    EXPECT_NEAR(button->pro->fillAmount, 1.0f / 15, 1e-4);
    EXPECT_TRUE(go->activeSelf());
    RunFor(1.0);
    EXPECT_FALSE(go->activeSelf()) << "gone at 15 s";

    go->SetActive(true);
    // Read after the button is shown again, because each showing draws a new score. The value from
    // before would not match the amount paid.
    const int offered = button->score;
    button->Click();
    EXPECT_EQ(Placement(), "RandomRed");
    ads->FinishRewarded(true);
    Frame();
    auto* score = Top<GainScoreView>();
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->valueLab->text, "You got " + std::to_string(offered) + " points!");
    EXPECT_FALSE(go->activeSelf());
}

// In the Chinese mode the offer is in points, drawn in the CJK face: no money sign.
TEST_F(RewardViewsTest, TheChineseScoreVideoOfferShowsItsPoints) {
    // Set before the prefab is created, since the text is already written when Instantiate
    // returns.
    RedPacketData::SetChineseRedPacket(true);
    Task(52004, 5000);
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/ScoreVideoButton"), ViewContoller::GetContainer(), false);
    ASSERT_NE(go, nullptr) << Errors();
    auto* button = go->GetComponent<ScoreVideoButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->value->text, "最高" + std::to_string(button->score) + "积分");
    EXPECT_EQ(button->value->font, "CJK");
}

// The offer is drawn afresh each time the button shows: between 80 and 100 percent of task
// 52004's prize, spread over that range, and shown as the amount drawn.
TEST_F(RewardViewsTest, TheScoreVideoOfferIsDrawnFrom80To100PercentOfItsTask) {
    Task(52004, 5000);
    // 24 seeds with two showings each make 48 draws. A set drops repeats, so more than 30
    // different values cannot come from one draw per seed; the second showing must draw anew.
    std::set<int> drawn;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        // Fixed seeds make the draws, and with them the spread checked at the end, the same on
        // each run.
        engine::Random::InitState(seed);
        engine::GameObject* go =
            engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/ScoreVideoButton"), ViewContoller::GetContainer(), false);
        ASSERT_NE(go, nullptr) << Errors();
        auto* button = go->GetComponent<ScoreVideoButton>();
        EXPECT_GE(button->score, 4000) << "seed " << seed;
        EXPECT_LE(button->score, 5000) << "seed " << seed;
        EXPECT_EQ(button->value->text, "Up to $" + Format("{0}", RedPacketData::GetRMB(button->score))) << "seed " << seed;
        drawn.insert(button->score);
        // Shown again, it draws again.
        go->SetActive(false);
        go->SetActive(true);
        EXPECT_GE(button->score, 4000) << "seed " << seed << ", shown again";
        EXPECT_LE(button->score, 5000) << "seed " << seed << ", shown again";
        drawn.insert(button->score);
        engine::Object::Destroy(go);
    }
    EXPECT_GT(drawn.size(), 30u) << "one draw per showing";
    // The range is 4000 to 5000, so these two checks ask for a draw in its lowest quarter and one
    // in its highest.
    EXPECT_LT(*drawn.begin(), 4250) << "the low end is reached";
    EXPECT_GT(*drawn.rbegin(), 4750) << "the high end is reached";
}

TEST_F(RewardViewsTest, TheScoreVideoButtonHidesWithoutItsTask) {
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/ScoreVideoButton"), ViewContoller::GetContainer(), false);
    ASSERT_NE(go, nullptr) << Errors();
    // No frame is run first: without task 52004 the button is hidden as soon as it is created.
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(RewardViewsTest, TheBalanceButton) {
    data->score = 12345;
    // Both ban flags change together, so the button is tested with both set and with neither, not
    // with one alone. The balance text is filled in either way: 12345 / 10000 is 1.2345.
    for (bool open : {false, true}) {
        data->isBan = !open;
        data->isBanLogin = !open;
        engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/PackButtonGame"), ViewContoller::GetContainer(), false);
        ASSERT_NE(go, nullptr) << Errors();
        auto* button = go->GetComponent<PackButtonGame>();
        Frame();
        EXPECT_EQ(button->packBtn->activeSelf(), open);
        EXPECT_EQ(button->labMoney->text, "$1.2345");
        engine::Object::Destroy(go);
    }
}

}  // namespace
