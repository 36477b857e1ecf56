// The lobby's red-packet hub, made by the lobby from its template and pressed as a player
// presses it: its money buttons by the state of the red-packet feature, every entry's sound
// and what it opens, the rain with its cooldown, video and reward, the cycling packet icon,
// the small-cash button of the Chinese mode and the balance label.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/BuffTimeMgr.h"
#include "activities/ChallengeMgr.h"
#include "activities/ScoreCenterManager.h"
#include "activities/ScratchCardData.h"
#include "core/CommonHelper.h"
#include "core/ReplyMap.h"
#include "core/RedPacketData.h"
#include "core/SoundSFX.h"
#include "core/TimerItem.h"
#include "engine/Instantiate.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SoundManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/FunctionLimitData.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/ServicePopups.h"
#include "redpacket/ButtonRedPacket.h"
#include "redpacket/LevelUpRedViews.h"
#include "redpacket/PrizeCenterMgr.h"
#include "redpacket/ProfitDataMgr.h"
#include "redpacket/RainRedpackRewardView.h"
#include "redpacket/RedPacketIconData.h"
#include "screens/views/UIMessageTip.h"
#include "sdk/AdMediationSdk.h"
#include "tests/screens/lobby/LobbyFixture.h"
#include "ui/ViewContoller.h"

namespace {

// Fixture for pressing the hub's buttons with the network and ad side replaced. SetUp builds the
// view layer, a red-packet store on an inactive object and a fake ad SDK. Each test then fills the
// store and switches and calls OpenHub, because the hub is made along with the lobby and takes its
// mode and entry state at that moment. Results are read back from the layer's view list, the popup
// manager, the played sounds, the log lines and the fake SDK's call counts. The stores are
// process-wide statics, so the values a test depends on must be set before the hub opens.
class LobbyHubTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        // The fixed seed makes whatever draws from engine::Random repeat from run to run.
        engine::Random::InitState(11);
        // These switches and lists are static or belong to singletons, so a value left by an
        // earlier test would otherwise carry over into this one.
        FunctionLimitData::normalCloseRate = 1;
        ScratchCardData::scratchEnabled = false;
        ChallengeMgr::challengeEnabled = false;
        ChallengeMgr::activityItemList.clear();
        PrizeCenterMgr::getInstance().isDataBack = false;
        engine::GameObject* layerObject = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/[Canvas]ShopCity"));
        // A fatal failure here ends SetUp, and gtest then skips the test body but still runs
        // TearDown, which is why TearDown never touches layer.
        ASSERT_NE(layerObject, nullptr);
        layer = layerObject->GetComponent<ViewContoller>();
        // The singleton is assigned by hand, as is RedPacketData::Instance below, and TearDown
        // sets both back to null so that they don't point at this test's objects.
        ViewContoller::_instance = layer;
        engine::GameObject* host = engine::GameObject::Create("RedPacketData");
        host->SetActive(false);  // no session: nothing is sent
        data = host->AddComponent<RedPacketData>();
        RedPacketData::Instance = data;
        RedPacketData::SetDefaultAdsList();
        data->advInterstitialRate = 0;
        ads = std::make_shared<sdk::FakeAdMediationSdk>();
        // The fake goes in before the ad manager is created, so the manager finds it in place from
        // its first frame. Rewarded video is reported as available after two frames have run.
        sdk::AdMediationSdk::Install(ads);
        engine::GameObject::Create("OrvikAdManager")->AddComponent<OrvikAdManager>();
        Frames(2);
        ads->SetRewardedAvailable(true);
    }
    // The hub's own statics are put back first, then the base scene goes, and the fake SDK is
    // removed last so that code running during the base teardown still finds it installed.
    void TearDown() override {
        RedPacketData::SetChineseRedPacket(false);
        RedPacketData::Instance = nullptr;
        ViewContoller::_instance = nullptr;
        ScratchCardData::scratchEnabled = false;
        ChallengeMgr::challengeEnabled = false;
        ChallengeMgr::activityItemList.clear();
        OrvikAdManager::adsFinishListerner = nullptr;
        LobbyTest::TearDown();
        sdk::AdMediationSdk::Install(nullptr);
    }

    // The lobby at a level with the red-packet feature open or closed when the hub is made.
    ButtonRedPacket* OpenHub(int level, bool entryOpen) {
        // Both ban flags follow entryOpen only while the lobby loads. They are set to true again
        // right after, so a test that opens the entry still runs its presses with the store
        // banned.
        data->isBan = !entryOpen;
        data->isBanLogin = !entryOpen;
        // No flying box crosses the buttons the tests press.
        BuffTimeMgr::GetInstance().AddBuffTime(BuffTimeEnum::FlyBox, 100000);
        // An ASSERT that fails inside OpenLobby returns from OpenLobby alone and this method
        // carries on, so the result can be null and callers check it before use.
        OpenLobby(level);
        // Closed again, so a report the hub starts is not sent anywhere.
        data->isBan = data->isBanLogin = true;
        // Loading noise is dropped here, so a later check of errors covers only what happened
        // after the hub was made.
        errors.clear();
        return ButtonRedPacket::instance.Get();
    }
    // Adds a row and never replaces one, so a test that changes a task between passes clears
    // taskLisk first. The drops left are count minus finished: 5 and 3 leave two, 5 and 5 leave
    // none.
    void Task(int id, int prize, int count, int finished) {
        RedPacketTaskModel t;
        t.taskId = id;
        t.prize = prize;
        t.taskCount = count;
        t.taskFinishCount = finished;
        data->taskLisk.push_back(t);
    }
    // Uses the state in the hierarchy, so a button under a hidden parent counts as not shown, and
    // so does a null reference. Checks that need the button's own flag read activeSelf instead.
    static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }
    // The placeholder turns a missing label into a readable failed comparison instead of a null
    // access.
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }
    // Tests that expect an exact number clear the sound calls before the press, so the count
    // belongs to that press alone.
    int Clicks() const { return Played(*SoundSFX::ClipName(SFXIndex::ButtonClick)); }
    // The last entry of views is the one on top. Null means either an empty layer or a top object
    // without a UIBaseView.
    UIBaseView* TopView() const {
        return layer->views.empty() ? nullptr : layer->views.back()->GetComponent<UIBaseView>();
    }
    // Zero stands for no view, which is why the case tables use 0 where a press should open none.
    int TopViewId() const { return TopView() ? static_cast<int>(TopView()->eNUM_) : 0; }
    // Reads the text only when the top view is a message tip, so a message hidden beneath another
    // view gives the placeholder and fails the comparison.
    std::string MessageText() const {
        UIMessageTip* tip = layer->views.empty() ? nullptr : layer->views.back()->GetComponent<UIMessageTip>();
        return tip && tip->textMessage ? tip->textMessage->text : "<no message view>";
    }
    // Closes from the top down. The loop ends only because CloseView takes the closed view out of
    // the list. The two frames let the closing settle before the next press.
    void CloseEverything() {
        while (!layer->views.empty()) layer->CloseView(layer->views.back().Get());
        popups->CloseAllPopup();
        Frames(2);
    }
    // Sprites are compared as shared pointers, so equality with Icon means the same sprite object,
    // not merely the same look.
    std::shared_ptr<const engine::Sprite> IconShown(ButtonRedPacket* hub) const { return hub->imgIcon->sprite; }
    static std::shared_ptr<const engine::Sprite> Icon(int id) { return RedPacketIconData::Shipped().GetIcon(id); }

    ViewContoller* layer = nullptr;
    RedPacketData* data = nullptr;
    std::shared_ptr<sdk::FakeAdMediationSdk> ads;
};

TEST_F(LobbyHubTest, MadeWithTheEntryClosedItKeepsItsMoneyButtonsHiddenAndSetsItsCaptionsByMode) {
    struct Case {
        bool chinese;
    };
    // Added once, before the loop: the store outlives both lobbies, so each mode's hub finds the
    // same offer.
    Task(52004, 5000, 10, 0);
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.chinese ? "chinese" : "overseas");
        // The mode must be set before OpenHub, since it decides which template the hub is made
        // from, as the object name below shows.
        RedPacketData::SetChineseRedPacket(c.chinese);
        ButtonRedPacket* hub = OpenHub(40, false);
        ASSERT_NE(hub, nullptr) << Errors();
        EXPECT_EQ(hub->gameObject()->name(), c.chinese ? "RedPacketHubCn" : "RedPacketHub");
        for (auto* money : {&hub->btnShop, &hub->panelGift, &hub->btnRain, &hub->btnPhone, &hub->btnChallenge})
            EXPECT_FALSE(Shown(*money));
        EXPECT_EQ(TextOf(hub->labLottery), "Lucky Wheel");
        EXPECT_EQ(TextOf(hub->labSign), "Check-in");
        EXPECT_EQ(TextOf(hub->labCard), "Scratch");
        EXPECT_EQ(TextOf(hub->labChallenge), "Challenge");
        EXPECT_EQ(Shown(hub->yiyuan), c.chinese);
        EXPECT_EQ(Shown(hub->btnBuff), c.chinese);
        EXPECT_TRUE(Shown(hub->btnLottery));
        EXPECT_TRUE(Shown(hub->scoreVideo)) << "the score-video offer of task 52004";
        EXPECT_TRUE(Shown(hub->levelRedBtn));
        EXPECT_TRUE(Shown(hub->btnMonthSign));
        EXPECT_FALSE(Shown(hub->redImg));
        EXPECT_FALSE(Shown(hub->yaoyiyao));
        EXPECT_EQ(Shown(hub->profit), c.chinese);
        EXPECT_EQ(hub->btnAchievement.Get(), lobby->btnAchievement.Get()) << "the lobby's own button";
        // A second lobby would make a second hub: the next case starts clean.
        engine::Object::DestroyImmediate(lobby->gameObject());
        Frame();
    }
}

// The two directions are not mirror images. True shows the money buttons on a hub that was made
// with its entry closed, while false switches off the whole hub object and leaves the lobby alone.
// Without a hub the call still writes its log line.
TEST_F(LobbyHubTest, SetActiveButtonShowsTheMoneyButtonsOrHidesTheHubAndDoesNothingWithoutOne) {
    ButtonRedPacket::SetActiveButton(false);  // no hub yet
    EXPECT_TRUE(Logged("SetActiveButton flag = False"));
    ButtonRedPacket* hub = OpenHub(40, false);
    ASSERT_NE(hub, nullptr);
    ButtonRedPacket::SetActiveButton(true);
    EXPECT_TRUE(Shown(hub->btnShop));
    EXPECT_TRUE(Shown(hub->btnRain));
    EXPECT_TRUE(Shown(hub->panelGift));
    EXPECT_TRUE(Logged("SetActiveButton flag = True"));
    ButtonRedPacket::SetActiveButton(false);
    EXPECT_FALSE(hub->gameObject()->activeSelf()) << "the whole hub goes";
    EXPECT_TRUE(lobby->gameObject()->activeSelf());
}

TEST_F(LobbyHubTest, TheGiftShowsUpToLevel600) {
    // 600 is the last level with the gift and 601 the first without. The surrounding panelGift
    // stays shown in both cases, so only the button inside it depends on the level.
    for (auto [level, shown] : {std::pair{600, true}, std::pair{601, false}}) {
        ButtonRedPacket* hub = OpenHub(level, true);
        ASSERT_NE(hub, nullptr);
        EXPECT_TRUE(Shown(hub->panelGift));
        EXPECT_EQ(Shown(hub->btnGift), shown) << level;
        engine::Object::DestroyImmediate(lobby->gameObject());
        Frame();
    }
}

TEST_F(LobbyHubTest, EveryEntryPlaysItsSoundAndOpensItsViewOrPopup) {
    // Mode, switches and activity list are set before the hub is made. The ASSERT on the four
    // optional buttons then stops the test early if one of them did not take effect.
    RedPacketData::SetChineseRedPacket(true);  // the Chinese hub carries every entry
    ScratchCardData::scratchEnabled = true;
    ChallengeMgr::challengeEnabled = true;
    ChallengeMgr::activityItemList = {ActivityItem{101, "2026-12-29 00:00:00", "", 0}};
    PrizeCenterMgr::getInstance().isDataBack = true;
    ButtonRedPacket* hub = OpenHub(40, true);
    ASSERT_NE(hub, nullptr) << Errors();
    for (auto* go : {&hub->btnLottery, &hub->btnGuaGuaKa, &hub->btnChallenge, &hub->btnPhone}) ASSERT_TRUE(Shown(*go));
    struct Case {
        const char* path;
        bool click;
        int view;        // the view on top, or 0
        int popup;       // the popup on top, or -1
        const char* log;  // a line said instead, or ""
    };
    // A row names a view, a popup or a log line as the result of the press. View and popup are
    // checked on each row, so an entry that opens the wrong kind fails even if something did
    // appear.
    const Case cases[] = {
        {"Top/btnShop", true, 1, -1, ""},  // the Chinese main view
        {"Left/panelGift/btnGift", true, 50, -1, ""},
        {"Right/levelRedBtn", true, 14, -1, ""},
        {"Pills/btnLottery", true, 0, -1, "the activity hub is not there yet"},
        {"Right/btnShare", true, 6, -1, ""},  // the commission records
        {"Right/btnBuff", true, 9, -1, ""},
        {"Left/yiyuan", true, 17, -1, ""},  // the voucher
        {"Pills/btnMonthSign", true, 0, -1, "no server date before the first login"},
        {"Right/btnSign", false, 0, static_cast<int>(PopupType::PopupBoosterPackHammer), ""},
        {"Pills/btnGuaGuaKa", true, 34, -1, ""},  // the scratch-card main view
        {"Pills/packStarPack", true, 0, static_cast<int>(PopupType::PopupStarterPack), ""},
        {"Pills/btnPhone", true, 56, -1, ""},
        {"Pills/btnChallenge", true, 52, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::GameObject* button = Child(hub, c.path);
        ASSERT_NE(button, nullptr);
        // Log and sound calls are emptied per row, so a message or click left by the previous
        // entry cannot satisfy this one.
        lines.clear();
        engine::SoundManager::ClearCalls();
        Click(button);
        Frame();
        // The sign entry, with click set to false, is the one row that must stay silent. The
        // others play the click exactly once.
        EXPECT_EQ(Clicks(), c.click ? 1 : 0);
        EXPECT_EQ(TopViewId(), c.view);
        EXPECT_EQ(static_cast<int>(popups->CurrentPopupType), c.popup);
        if (*c.log) {
            EXPECT_TRUE(Logged(c.log));
        }
        // Without this the view on top for the next row could be the one this row opened, and rows
        // expecting 0 would fail.
        CloseEverything();
    }
    // The level-up offer from the hub plays its video under the hub's key, and its mark goes.
    EXPECT_FALSE(Shown(hub->levelRed));
    // Entries the template keeps hidden, pressed as their bindings would.
    struct Hidden {
        // A pointer to member lets the handler be called directly, because a hidden button cannot
        // be pressed. The ShowRandRedpack row expects the click sound but neither a view nor a
        // popup.
        void (ButtonRedPacket::*press)();
        int view;
        int popup;
        const char* log;
    };
    for (Hidden h : {Hidden{&ButtonRedPacket::ShowProfit, 25, -1, ""},
                     Hidden{&ButtonRedPacket::ShowThree, 40, -1, ""},  // the small cash the hub offers
                     Hidden{&ButtonRedPacket::ClickAchievement, 51, -1, ""},
                     Hidden{&ButtonRedPacket::ShowRandRedpack, 0, -1, ""},
                     Hidden{&ButtonRedPacket::OnPressVip, 0, static_cast<int>(PopupType::PopopVip), ""}}) {
        lines.clear();
        engine::SoundManager::ClearCalls();
        (hub->*h.press)();
        Frame();
        EXPECT_EQ(Clicks(), 1);
        EXPECT_EQ(TopViewId(), h.view);
        EXPECT_EQ(static_cast<int>(popups->CurrentPopupType), h.popup);
        if (*h.log) {
            EXPECT_TRUE(Logged(h.log)) << h.log;
        }
        CloseEverything();
    }
    // The scratch store traces the clock it reads ("nowTime:") at error level, as the system does.
    std::erase_if(errors, [](const std::string& line) { return line.find("nowTime:") != std::string::npos; });
    EXPECT_TRUE(errors.empty()) << Errors();
}

TEST_F(LobbyHubTest, TheLevelPacketOpensTheOfferWithTheHubsVideoKey) {
    // The level packet's data has to be there before the press, since the offer is opened from it.
    LevelRedData::UpdateLevelRedData(engine::Json::array({{{"type", 0}, {"prizeId", 5}, {"level", 5}, {"prize", 2500}, {"status", 1}}}));
    ButtonRedPacket* hub = OpenHub(40, true);
    ASSERT_NE(hub, nullptr);
    Click(Child(hub, "Right/levelRedBtn"));
    Frame();
    auto* offer = layer->views.empty() ? nullptr : layer->views.back()->GetComponent<OverSeasUILevelUpRedView>();
    ASSERT_NE(offer, nullptr) << Errors();
    // Called on the offer itself, without a press. The ad place name then proves that the hub
    // handed its own key to the view it opened.
    offer->ShowReward();
    EXPECT_EQ(OrvikAdManager::instance->adPlaceName, "FLY_Pack");
    EXPECT_FALSE(Shown(hub->levelRed));
    CloseEverything();

    // The balance opens the overseas main view; the lottery the activity hub's panel.
    Click(hub->btnShop.Get());
    Frame();
    EXPECT_EQ(TopViewId(), 1);
    CloseEverything();
    // The activity hub is created only now. Before that a lottery press merely logs that it is not
    // there, as the entries test checks.
    engine::GameObject* host = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/ScoreCenterManager"), layer->bottomContainer.Get());
    ASSERT_NE(host, nullptr);
    ScoreCenterManager* centre = host->GetComponent<ScoreCenterManager>();
    ASSERT_NE(centre, nullptr);
    engine::GameObject* panel = centre->_TransformMain.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    Click(hub->btnLottery.Get());
    EXPECT_TRUE(panel->activeSelf()) << "the template's main panel";
    panel->SetActive(false);
    // The manager still exists but has lost its main panel, which is a different case from having
    // no manager and has its own log message.
    centre->_TransformMain = nullptr;
    lines.clear();
    Click(hub->btnLottery.Get());
    EXPECT_TRUE(Logged("the activity hub has no main panel yet"));
}

TEST_F(LobbyHubTest, TheChallengeWithoutAnActivityToastsAndTheBuffTipSaysHowToEarnMore) {
    ChallengeMgr::challengeEnabled = true;
    // One item has an empty date text and the other a date without a time of day, and the press
    // opens no view. In the entries test the item dated "2026-12-29 00:00:00" opens view 52.
    ChallengeMgr::activityItemList = {ActivityItem{101, "", "", 0}, ActivityItem{102, "2026-12-29", "", 0}};
    ButtonRedPacket* hub = OpenHub(40, true);
    ASSERT_NE(hub, nullptr);
    Click(Child(hub, "Pills/btnChallenge"));
    EXPECT_EQ(TopViewId(), 0);
    ASSERT_NE(layer->labTip.Get(), nullptr);
    EXPECT_EQ(layer->labTip->text, "This event hasn't started yet. Stay tuned!");
    hub->ShowBuffTip();
    Frame();
    EXPECT_EQ(MessageText(), "Watch videos to switch on boosts and earn even more cash!");
}

// ---- the rain ----

TEST_F(LobbyHubTest, RainClickSaysWhyWhenNoDropIsLeftOrACooldownRuns) {
    // The first two cases show that used-up drops win over a cooldown: 5 of 5 gives the same
    // message with 30 seconds running as with none. In the third, 2 of 5 leaves drops, so the
    // cooldown is the reason given.
    struct Case {
        int count, finished, cooldown;
        const char* message;
    };
    for (Case c : {Case{5, 5, 30, "You've caught all of today's cash rain. Come back tomorrow!"},
                   Case{5, 5, 0, "You've caught all of today's cash rain. Come back tomorrow!"},
                   Case{5, 2, 1, "The next cash rain is on its way. Please wait a moment!"}}) {
        data->taskLisk.clear();
        Task(52009, 1000, c.count, c.finished);
        // The buff manager outlives the pass, so the 30 seconds of the first case would still be
        // running in the second.
        BuffTimeMgr::GetInstance().RemoveBuffItem(BuffTimeEnum::RedPackRain);
        if (c.cooldown > 0) BuffTimeMgr::GetInstance().AddBuffTime(BuffTimeEnum::RedPackRain, c.cooldown);
        // The hub is made on the first pass and reused later. In the third case no scene load
        // therefore lies between adding the one-second cooldown and the press.
        ButtonRedPacket* hub = ButtonRedPacket::instance ? ButtonRedPacket::instance.Get() : OpenHub(40, true);
        ASSERT_NE(hub, nullptr);
        Click(hub->btnRain.Get());
        Frame();
        EXPECT_EQ(MessageText(), c.message);
        EXPECT_EQ(ads->CountOf("ShowRewardedVideo"), 0) << "no video";
        CloseEverything();
    }
}

TEST_F(LobbyHubTest, TheRainLabelCountsTheCooldownDownEachSecondAndSwitchesAtZero) {
    for (bool dropsLeft : {true, false}) {
        SCOPED_TRACE(dropsLeft ? "drops left" : "none left");
        data->taskLisk.clear();
        Task(52009, 1000, 5, dropsLeft ? 3 : 5);
        ButtonRedPacket* hub = ButtonRedPacket::instance ? ButtonRedPacket::instance.Get() : OpenHub(40, true);
        ASSERT_NE(hub, nullptr);
        BuffTimeMgr::GetInstance().AddBuffTime(BuffTimeEnum::RedPackRain, 3);
        // Called directly to start the label and its timer from the cooldown just added. Three
        // seconds read as 00:03.
        hub->RainPackWork();
        EXPECT_EQ(TextOf(hub->labRain), "Free today 00:03");
        EXPECT_NE(hub->timerItem.Get(), nullptr);
        for (int left = 2; left >= 1; --left) {
            RunFor(1.0);
            std::shared_ptr<BuffTimeItem> buff = BuffTimeMgr::GetInstance().GetBuffItem(BuffTimeEnum::RedPackRain);
            ASSERT_NE(buff, nullptr);
            // The expected text is built from the buff's own remaining seconds, so a tick that
            // lands slightly early or late does not break the comparison. The bound on left still
            // proves that the time goes down.
            EXPECT_EQ(TextOf(hub->labRain), "Free today " + CommonHelper::ConvertToTime(buff->remainSeconds, 0));
            EXPECT_LE(buff->remainSeconds, left);
        }
        // Together with the two seconds of the loop this makes four, safely past the three-second
        // cooldown. The label then depends on the drops left, two in the first pass and none in
        // the second.
        RunFor(2.0);
        EXPECT_EQ(TextOf(hub->labRain), dropsLeft ? "Free today" : "Back tomorrow");
        EXPECT_EQ(hub->timerItem.Get(), nullptr) << "the timer is gone";
        EXPECT_TRUE(Shown(hub->rain));
    }
}

TEST_F(LobbyHubTest, TheRainVideoRainsThreeSecondsAndOpensTheRewardFromEightyToAHundredPercent) {
    Task(52009, 1000, 5, 1);
    ButtonRedPacket* hub = OpenHub(40, true);
    ASSERT_NE(hub, nullptr);
    std::vector<int> rewards;
    // Several rounds sample the random reward more than once. Six rounds run against four drops
    // left, which works only while opening and closing the reward leaves the task's finished count
    // unchanged.
    for (int round = 0; round < 6; ++round) {
        // A cooldown left by the previous round would answer the press with the waiting message
        // instead of a video.
        BuffTimeMgr::GetInstance().RemoveBuffItem(BuffTimeEnum::RedPackRain);
        Click(hub->btnRain.Get());
        EXPECT_EQ(OrvikAdManager::instance->adPlaceName, "hongbaoyu");
        EXPECT_FALSE(Shown(hub->hongbao2));
        ads->FinishRewarded(true);
        Frame();
        EXPECT_TRUE(Shown(hub->hongbao2)) << "the overseas rain";
        EXPECT_FALSE(Shown(hub->hongbao));
        // Counted after this round's video has finished, so an unchanged number after the second
        // press means that no new one was requested.
        const int videos = ads->CountOf("ShowRewardedVideo");
        Click(hub->btnRain.Get());
        EXPECT_EQ(ads->CountOf("ShowRewardedVideo"), videos) << "a press during the rain starts nothing";
        // 2.9 and then 0.2 seconds straddle the three-second end of the rain: no view just before
        // it, the reward just after.
        RunFor(2.9);
        EXPECT_EQ(TopViewId(), 0) << "still raining";
        RunFor(0.2);
        EXPECT_FALSE(Shown(hub->hongbao2));
        auto* reward = layer->views.empty() ? nullptr : layer->views.back()->GetComponent<RainRedpackRewardView>();
        ASSERT_NE(reward, nullptr) << Errors();
        EXPECT_TRUE(reward->isRain);
        rewards.push_back(reward->score);
        CloseEverything();
    }
    for (int r : rewards) {
        // The task's prize is 1000, so 80 percent gives 800 and 100 percent gives 1000, both ends
        // included.
        EXPECT_GE(r, 800);
        EXPECT_LE(r, 1000);
    }
    EXPECT_GE(ads->CountOf("ShowRewardedVideo"), 6);
}

// The lobby is destroyed one second into the three-second rain, and 2.5 more seconds pass the end
// at 3.5 in total. The reward must therefore not depend on anything that dies with the hub.
TEST_F(LobbyHubTest, LeavingTheLobbyDuringTheRainStillOpensTheReward) {
    Task(52009, 1000, 5, 1);
    ButtonRedPacket* hub = OpenHub(40, true);
    ASSERT_NE(hub, nullptr);
    Click(hub->btnRain.Get());
    ads->FinishRewarded(true);
    RunFor(1.0);
    // The hub goes with the lobby (destroyed, as a lobby that is not kept would be).
    engine::Object::DestroyImmediate(lobby->gameObject());
    EXPECT_EQ(ButtonRedPacket::instance.Get(), nullptr);
    RunFor(2.5);
    auto* reward = layer->views.empty() ? nullptr : layer->views.back()->GetComponent<RainRedpackRewardView>();
    ASSERT_NE(reward, nullptr) << "the watched video still pays";
    EXPECT_GE(reward->score, 800);
    EXPECT_LE(reward->score, 1000);
}

// ---- the icon, the store events, the small cash and the balance ----

TEST_F(LobbyHubTest, TheIconCyclesEveryThreeSecondsAndStartsAgainAtTheFirstOnAShow) {
    ButtonRedPacket* hub = OpenHub(40, true);
    ASSERT_NE(hub, nullptr);
    // Restart the cycle at a known moment.
    hub->gameObject()->SetActive(false);
    // Showing the hub again puts the icon back to 1001, which gives the loop below a known start.
    hub->gameObject()->SetActive(true);
    Frame();
    // Each icon is checked before its three seconds are spent, so the loop leaves after 27
    // seconds, just as the cycle wraps from 1009 to 1001.
    for (int id = 1001; id <= 1009; ++id) {
        EXPECT_EQ(IconShown(hub), Icon(id)) << id;
        RunFor(3.0);
    }
    EXPECT_EQ(IconShown(hub), Icon(1001)) << "back to the first after nine";
    RunFor(3.0);
    EXPECT_EQ(IconShown(hub), Icon(1002));
    hub->gameObject()->SetActive(false);
    // Four seconds is longer than one step, so a cycle still running while hidden would have
    // changed the icon.
    RunFor(4.0);
    EXPECT_EQ(IconShown(hub), Icon(1002)) << "hidden: no cycle";
    hub->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(IconShown(hub), Icon(1001));
    // Without this the comparisons above would also pass if the two ids gave the same picture or
    // none at all.
    EXPECT_NE(Icon(1001), Icon(1002));
}

TEST_F(LobbyHubTest, StoreEventsAfterTheHubHidesChangeNothing) {
    RedPacketData::SetChineseRedPacket(true);
    ButtonRedPacket* hub = OpenHub(40, true);
    ASSERT_NE(hub, nullptr);
    ScratchCardData::scratchEnabled = true;
    // Raised while the hub is shown, to prove that it listens. Otherwise the unchanged state after
    // hiding would prove nothing.
    ScratchCardData::ScratchRefresh.Raise();
    EXPECT_TRUE(Shown(hub->btnGuaGuaKa)) << "shown: it follows";
    // Hiding the lobby hides the hub beneath it, and from here each store changes and raises its
    // event with the hub out of view.
    lobby->gameObject()->SetActive(false);
    ScratchCardData::scratchEnabled = false;
    ScratchCardData::ScratchRefresh.Raise();
    ChallengeMgr::challengeEnabled = true;
    ChallengeMgr::ChallengeRefresh.Raise();
    ProfitDataMgr::getInstance().gainsPerPoint = 0.25f;
    ProfitDataMgr::getInstance().ViewRefresh.Raise();
    PrizeCenterMgr::getInstance().AnalysisGetPrizeData(ReplyMap(engine::Json{{"activityStatus", 1}}));
    ASSERT_TRUE(PrizeCenterMgr::getInstance().isDataBack);
    const std::string rainBefore = TextOf(hub->labRain);
    Task(52009, 1000, 5, 5);
    data->TaskRefresh.Raise();
    // Showing the lobby again does not make the hub read the stores afresh: the checks below still
    // find the old state, and a button or label changes only with its next event.
    lobby->gameObject()->SetActive(true);
    EXPECT_TRUE(hub->btnGuaGuaKa->activeSelf()) << "unchanged while hidden";
    EXPECT_FALSE(hub->btnChallenge->activeSelf());
    EXPECT_FALSE(hub->btnPhone->activeSelf());
    EXPECT_EQ(TextOf(hub->moneyText), "+0");
    EXPECT_EQ(TextOf(hub->labRain), rainBefore);
    // Shown again: the next events reach it.
    ProfitDataMgr::getInstance().ViewRefresh.Raise();
    EXPECT_EQ(TextOf(hub->moneyText), "+0.25");
    data->TaskRefresh.Raise();
    EXPECT_EQ(TextOf(hub->labRain), "Back tomorrow");
    PrizeCenterMgr::getInstance().AnalysisGetPrizeData(ReplyMap(engine::Json{{"activityStatus", 1}}));
    EXPECT_TRUE(hub->btnPhone->activeSelf());
    // TearDown does not restore this singleton value, so it is reset here for the tests that
    // follow.
    ProfitDataMgr::getInstance().gainsPerPoint = 0;
}

TEST_F(LobbyHubTest, TheSmallCashButtonShowsTheFirstOptionLeftInTheChineseModeOnly) {
    // Option 11 has a count of 0 and is skipped, so option 12 with 2 left is the first that can be
    // offered. It is second in the list, hence moneySprites[1], and its score of 5000 appears in
    // the label.
    data->SetRedpacketData(engine::Json::parse(R"([{"type": 11, "amount": 0.3, "score": 3000, "count": 0, "adcount": 0},
                                                     {"type": 12, "amount": 0.5, "score": 5000, "count": 2, "adcount": 0}])"));
    for (bool chinese : {true, false}) {
        SCOPED_TRACE(chinese ? "chinese" : "overseas");
        RedPacketData::SetChineseRedPacket(chinese);
        ButtonRedPacket* hub = OpenHub(40, true);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(Shown(hub->pointThreeYuan), chinese);
        if (chinese) {
            auto* image = hub->pointThreeYuan->GetComponentInChildren<engine::Image>(true);
            auto* label = hub->pointThreeYuan->GetComponentInChildren<engine::Text>(true);
            ASSERT_NE(image, nullptr);
            ASSERT_NE(label, nullptr);
            ASSERT_GE(hub->moneySprites.size(), 2u);
            EXPECT_EQ(image->sprite, hub->moneySprites[1]) << "option 12's picture";
            EXPECT_EQ(label->text, "5000层提现");
        }
        engine::Object::DestroyImmediate(lobby->gameObject());
        Frame();
    }
}

TEST_F(LobbyHubTest, TheStarterPackOfferGoesOnceThePackIsBought) {
    ButtonRedPacket* hub = OpenHub(40, true);
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(Shown(hub->packStarPack));
    // The stored flag and the hook do different jobs. The hook makes the living hub drop the
    // offer, while the flag is what remains for a hub made later, as the second half checks.
    engine::PlayerPrefs::SetInt("StarterPack_BUY", 1);
    ASSERT_TRUE(servicePopupHooks.starterPackBought) << "the app's wiring";
    servicePopupHooks.starterPackBought();
    EXPECT_FALSE(Shown(hub->packStarPack));
    // A later lobby makes its hub without it.
    engine::Object::DestroyImmediate(lobby->gameObject());
    Frame();
    hub = OpenHub(40, true);
    ASSERT_NE(hub, nullptr);
    EXPECT_FALSE(Shown(hub->packStarPack));
}

TEST_F(LobbyHubTest, TheBalanceLabelFollowsTheScore) {
    // Ten thousand points make one dollar, with four decimals kept: 12345 reads $1.2345 and
    // 1234567 reads $123.4567.
    data->score = 12345;
    ButtonRedPacket* hub = OpenHub(40, true);
    ASSERT_NE(hub, nullptr);
    Frame();
    EXPECT_EQ(TextOf(hub->labShop), "$1.2345");
    data->score = 1234567;
    // No event is raised after the change. One frame is enough, so the label follows the score by
    // itself.
    Frame();
    EXPECT_EQ(TextOf(hub->labShop), "$123.4567");
}

}  // namespace
