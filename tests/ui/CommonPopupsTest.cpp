// The reward, settings, app-quit and cross-promotion popups and the fireworks overlay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameMain.h"
#include "core/IRVManager.h"
#include "core/PlayerDataManager.h"
#include "core/SoundSFX.h"
#include "engine/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "core/Utils.h"
#include "monetization/LocalPush.h"
#include "monetization/PopupShopCoin.h"
#include "monetization/AppEventManager.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/XQ_main.h"
#include "tests/ui/UiFixture.h"
#include "monetization/ServicePopups.h"
#include "ui/UIOverlayEffectManager.h"
#include "screens/popups/PopupCombination.h"
#include "screens/popups/PopupRewardItems.h"
#include "screens/popups/PopupSetting.h"

namespace {

// Opens each popup through the popup manager on the UI fixture, presses its buttons or calls their
// handlers, and checks what the profile, the sound manager, the ad listener and the application
// state show afterwards. Much of that state is static and shared between tests, so SetUp and
// TearDown put the ad listener, push flag, promotion data and effects switch back. Time matters in
// many tests: frames have to run before opening effects, coin flights and closings can be
// observed.
class CommonPopupsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Registers the clips under their names so that effects can be found by name in the sound
        // manager's call log, which PlayedSfx reads.
        for (const auto& [index, clip] : SoundSFX::dicString) engine::SoundManager::RegisterClip(clip);
        OrvikAdManager::adsFinishListerner = nullptr;
        IOSLocalPushManager::isDevicePushEnabled = true;
        profile = PlayerDataManager::Instance();
        Frame();
    }
    void TearDown() override {
        OrvikAdManager::adsFinishListerner = nullptr;
        IOSLocalPushManager::isDevicePushEnabled = true;
        // The promotion fields are static, so one loaded by a test would otherwise still be on
        // offer in the next.
        XQ_main::isCrossPromotionSuceess = false;
        XQ_main::XQ_LageBanner = nullptr;
        XQ_main::TargetAppUrl.clear();
        engine::SoundManager::SetEffectsOn(true);
        UiTest::TearDown();
    }

    // The reward flow of an opener: grant, then open the reward popup over the others.
    PopupRewardItems* GrantAndShow(ServerItemIndex item, int value) {
        // The item is credited here, before the popup exists; SetData below only gives the popup
        // what to show. Tests that watch the balance therefore read it after this helper has
        // returned.
        profile->RewardServerItem(item, value, AppEventManager::ItemEarnedBy::Daily_Spin_Bonus, -1, true);
        // A popup that fails to open, or is of another type, gives null, which the callers assert
        // on.
        auto* popup = dynamic_cast<PopupRewardItems*>(
            popups->Open(PopupType::PopupRewardItems, true, nullptr, nullptr, nullptr, false, false, false, true));
        if (popup) popup->SetData(item, value);
        return popup;
    }
    // Counts the logged effect calls for one clip. With heard set, only calls that really played
    // count, which tells a muted click from an audible one.
    static int PlayedSfx(SFXIndex i, bool heard = false) {
        int n = 0;
        for (const auto& c : engine::SoundManager::Calls())
            if (c.kind == engine::SoundCall::Kind::Effect && c.name == *SoundSFX::ClipName(i) && (!heard || c.played))
                ++n;
        return n;
    }
    static UIOverlayEffectManager* Overlay() { return UIOverlayEffectManager::instance.Get(); }

    PlayerDataManager* profile = nullptr;
};

// ---- reward popup ----

TEST_F(CommonPopupsTest, RewardRowIsCentredByTheNumberOfSlots) {
    auto* popup = GrantAndShow(ServerItemIndex::Coin, 1);
    ASSERT_NE(popup, nullptr);
    struct Case {
        size_t n;
        float x;
        int shown;
    };
    const RewardItemData r(ServerItemIndex::BoosterHammer, 2);
    // The row moves 100 to the left for each slot after the first: 1 slot gives 0, 2 give -100, 3
    // give -200. Five rewards still show three slots, so the offset stays at -200.
    for (Case c : {Case{3, -200, 3}, Case{2, -100, 2}, Case{1, 0, 1}, Case{5, -200, 3}}) {
        SCOPED_TRACE(c.n);
        popup->SetData(std::vector<RewardItemData>(c.n, r));
        EXPECT_FLOAT_EQ(popup->gridRoot->localPosition().x, c.x);
        int shown = 0;
        for (const auto& item : popup->items) shown += item->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.shown);
    }
    // No rows: the row keeps its place.
    popup->SetData(std::vector<RewardItemData>{});
    // The last case left the row at -200, so the same value here means that the empty list did not
    // move it.
    EXPECT_FLOAT_EQ(popup->gridRoot->localPosition().x, -200);
}

TEST_F(CommonPopupsTest, CoinRewardShowsItsCountFireworksAndCoinsThenClaimReleasesTheLabels) {
    auto* popup = GrantAndShow(ServerItemIndex::Coin, 250);
    ASSERT_NE(popup, nullptr);
    // The coin labels are held from the moment the popup opens, so the balance on screen does not
    // jump ahead of the reward.
    EXPECT_TRUE(UIManager::holdOnUpdateCoin);
    EXPECT_EQ(popup->TextRewardValue[0]->GetText(), "x 250");
    EXPECT_EQ(popup->rewardItemIndex[0], ServerItemIndex::Coin);
    EXPECT_EQ(popup->RewardCount[0], 250);
    // Drops the sounds logged while opening, so the counts below start with the popup's first
    // frame.
    engine::SoundManager::ClearCalls();
    Frame();
    EXPECT_EQ(PlayedSfx(SFXIndex::DailyBonusGet), 1);
    EXPECT_EQ(PlayedSfx(SFXIndex::ZoomPopupShow), 0);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(Overlay()->gameObject()->activeSelf());
    EXPECT_EQ(popup->textClaim->GetText(), "Claim");
    EXPECT_EQ(popup->textDouble->GetText(), "Double It!");
    // By now all ten coins of the flight have started, one sound each, while the fireworks are
    // still running; 0.3 s later the overlay has switched itself off.
    RunFor(3.1);
    EXPECT_EQ(PlayedSfx(SFXIndex::GetCoinStart), 10);
    EXPECT_TRUE(Overlay()->gameObject()->activeSelf());
    RunFor(0.3);
    EXPECT_FALSE(Overlay()->gameObject()->activeSelf());

    // Input stays off until the flight ends, 1 s after its last coin started.
    EXPECT_EQ(engine::EventSystem::current(), nullptr);
    RunFor(0.5);
    EXPECT_NE(engine::EventSystem::current(), nullptr);
    // Raised again by hand, so that the false after the click can only come from the claim and not
    // from the end of the flight.
    UIManager::holdOnUpdateCoin = true;
    Click(Child(popup, "ButtonClaim"));
    EXPECT_FALSE(popups->IsOpenPopupNow());
    EXPECT_FALSE(UIManager::holdOnUpdateCoin);
}

TEST_F(CommonPopupsTest, BoosterRewardFliesNoCoins) {
    auto* popup = GrantAndShow(ServerItemIndex::BoosterHammer, 2);
    ASSERT_NE(popup, nullptr);
    engine::SoundManager::ClearCalls();
    Frame();
    // A booster gets the same sound and fireworks as coins do. Only the coin flight is left out,
    // and with it the time without input.
    EXPECT_EQ(PlayedSfx(SFXIndex::DailyBonusGet), 1);
    EXPECT_TRUE(Overlay()->gameObject()->activeSelf());
    RunFor(3.0);
    EXPECT_EQ(PlayedSfx(SFXIndex::GetCoinStart), 0);
    EXPECT_NE(engine::EventSystem::current(), nullptr);
}

TEST_F(CommonPopupsTest, DoubleByVideoGrantsOnceAndClosesItsOwnPopup) {
    auto* popup = GrantAndShow(ServerItemIndex::Coin, 50);
    ASSERT_NE(popup, nullptr);
    RunFor(3.5);
    // Read after the first grant, so the difference below is the doubling alone.
    int coins = profile->coin;
    Click(Child(popup, "ButtonDouble"));
    ASSERT_TRUE(OrvikAdManager::adsFinishListerner);
    // A notice opened over it meanwhile stays.
    popups->Open(PopupType::PopupCommonInfo);
    // Copied out of the static so that it can be called twice, even if the first call clears or
    // replaces the listener. The second call stands for a video that reports its end again, and
    // the balance must rise by 50, not by 100.
    auto completion = OrvikAdManager::adsFinishListerner;
    completion();
    completion();
    EXPECT_EQ(profile->coin, coins + 50);
    EXPECT_FALSE(UIManager::holdOnUpdateCoin);
    // The reward popup has closed itself and not simply the topmost one: the notice opened after
    // it is the one that remains.
    EXPECT_EQ(popups->listOpenedPopupObject.size(), 1u);
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupCommonInfo);
}

TEST_F(CommonPopupsTest, AVideoThatEndsAfterThePopupClosedGrantsNothing) {
    auto* popup = GrantAndShow(ServerItemIndex::Coin, 50);
    ASSERT_NE(popup, nullptr);
    Frame();
    popup->OnPressDoubleRewardForWatchAD();
    // Kept before the claim, since closing the popup may drop the listener. Calling it later plays
    // the case of a video that outlasts its popup.
    auto completion = OrvikAdManager::adsFinishListerner;
    popup->OnPressClaim();
    // Taken after the claim, so any change below could only come from the late completion.
    int coins = profile->coin;
    RunFor(0.1);
    completion();
    EXPECT_EQ(profile->coin, coins);
    // An unfinished video leaves the popup open.
    popup = GrantAndShow(ServerItemIndex::Coin, 50);
    Frame();
    popup->OnPressDoubleRewardForWatchAD();
    RunFor(1.0);
    EXPECT_EQ(popups->CurrentPopup(), popup);
}

// ---- settings ----

TEST_F(CommonPopupsTest, OptionButtonOpensSettingsForItsScreen) {
    std::string error;
    auto t = engine::Resources::LoadTemplate("Prefabs/UIOptionButton");
    ASSERT_TRUE(t);
    for (auto type : {UIOptionButton::OptionMenuType::Lobby, UIOptionButton::OptionMenuType::Game}) {
        SCOPED_TRACE(static_cast<int>(type));
        engine::GameObject* go = engine::Instantiate(t);
        ASSERT_NE(go, nullptr);
        go->GetComponent<UIOptionButton>()->optionMenuType = type;
        int cancelled = 0;
        // The handler captures a local of this loop pass by reference, so it is removed again
        // right after the press.
        auto h = ui->eventCancelBooster.Add([&] { ++cancelled; });
        go->GetComponent<UIOptionButton>()->OnPressMainButton();
        ui->eventCancelBooster.Remove(h);
        EXPECT_EQ(cancelled, 0);  // no play session
        auto* setting = dynamic_cast<PopupSetting*>(popups->CurrentPopup());
        ASSERT_NE(setting, nullptr);
        // The popup adapts to the button that opened it: quit shows for the Game type and is
        // hidden for Lobby, while the home button stays hidden for both.
        EXPECT_EQ(setting->buttonQuit->activeSelf(), type == UIOptionButton::OptionMenuType::Game);
        EXPECT_FALSE(setting->buttonHome->activeSelf());
        EXPECT_EQ(setting->title->GetText(), "Settings");
        EXPECT_EQ(setting->textPush->GetText(), "Notifications");
        EXPECT_TRUE(setting->DebugBuildVersion->transform()->parent()->gameObject()->activeSelf());
        // rfind with position 0 can match only at the start, so this checks the prefix and leaves
        // the version number open.
        EXPECT_EQ(setting->DebugBuildVersion->GetText().rfind("Version", 0), 0u);
        popups->CloseAllPopup(false);
        engine::Object::Destroy(go);
        Frame();
    }
}

TEST_F(CommonPopupsTest, SettingsShowOnlyTheTailOfTheDeviceIdAndCopyNothing) {
    const std::string id = PlayerDataManager::GetDeviceID();
    // The id must be longer than the six characters shown, or the tail would be the whole id and
    // the test would prove nothing.
    ASSERT_GT(id.size(), 6u);
    auto* setting = dynamic_cast<PopupSetting*>(popups->Open(PopupType::PopupSetting));
    setting->SetPopup(UIOptionButton::OptionMenuType::Lobby);
    EXPECT_EQ(setting->deviceID->GetText(), id.substr(id.size() - 6));
    setting->OnPressCopyToClipboard();
    // The text kept for copying holds the same six characters as the label, so the full id does
    // not leave through this button either.
    EXPECT_EQ(setting->lastCopyText, "DeviceID : " + id.substr(id.size() - 6));
    // An id shorter than six characters is shown whole. Taking size - 6 on an unsigned length of 3
    // would wrap around instead of giving a start position.
    EXPECT_EQ(PopupSetting::ShownDeviceId("abc"), "abc");
}

TEST_F(CommonPopupsTest, SoundTogglesShowOnWhileTheirSoundIsOff) {
    profile->IsOnSoundBGM = false;
    profile->IsOnSoundEffect = true;
    auto* setting = dynamic_cast<PopupSetting*>(popups->Open(PopupType::PopupSetting));
    ASSERT_NE(setting, nullptr);
    // The toggles are inverted: isOn means that the sound is off. With music off and effects on,
    // the first is on and the second is not.
    EXPECT_TRUE(setting->ToggleSoundBGMButton->isOn());
    EXPECT_FALSE(setting->ToggleSoundEffectButton->isOn());
    RunFor(1.0);
    Click(setting->ToggleSoundBGMButton->gameObject());
    EXPECT_TRUE(profile->IsOnSoundBGM);
    EXPECT_FLOAT_EQ(engine::SoundManager::MusicVolume(), 1.0f);
    // The default of -1 tells a key that was never written from a stored 0, so this proves that
    // the click saved the setting.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SoundBGM", -1), 1);

    // Turning effects off: that click is silent; turning them on is heard.
    engine::SoundManager::ClearCalls();
    Click(setting->ToggleSoundEffectButton->gameObject());
    EXPECT_FALSE(profile->IsOnSoundEffect);
    EXPECT_FALSE(engine::SoundManager::EffectsOn());
    // Only heard clicks are counted: the switch takes effect before the click sound, so turning
    // effects off is silent and turning them on is audible.
    EXPECT_EQ(PlayedSfx(SFXIndex::ButtonClick, true), 0);
    Click(setting->ToggleSoundEffectButton->gameObject());
    EXPECT_TRUE(profile->IsOnSoundEffect);
    EXPECT_EQ(PlayedSfx(SFXIndex::ButtonClick, true), 1);
}

// The switches act on the sound manager at once (the music goes on silently, the effects that
// play stop) and a new run starts with them as they were left.
TEST_F(CommonPopupsTest, SoundSwitchesActAtOnceAndAreKeptAcrossARestart) {
    profile->IsOnSoundBGM = true;
    profile->IsOnSoundEffect = true;
    // Starts from both sounds on and saved, so that the state found after the restart can only
    // come from the two clicks.
    profile->SaveOptionSound();
    engine::SoundManager::PlayMusic("Lobby");
    // A looping effect is kept running so that the switch can be seen to stop a sound already
    // playing, besides refusing new ones.
    auto loop = engine::SoundManager::PlaySFXLoop(*SoundSFX::ClipName(SFXIndex::RainbowBombLoop));
    ASSERT_NE(loop, nullptr);
    auto* setting = dynamic_cast<PopupSetting*>(popups->Open(PopupType::PopupSetting));
    ASSERT_NE(setting, nullptr);
    RunFor(1.0);
    Click(setting->ToggleSoundBGMButton->gameObject());
    EXPECT_FLOAT_EQ(engine::SoundManager::MusicVolume(), 0.0f);
    EXPECT_EQ(engine::SoundManager::CurrentMusic(), "Lobby") << "muted, not stopped";
    Click(setting->ToggleSoundEffectButton->gameObject());
    EXPECT_FALSE(engine::SoundManager::EffectsOn());
    EXPECT_FALSE(loop->isPlaying());
    // With effects off no voice is handed out, so callers have to expect null from Play.
    EXPECT_EQ(SoundSFX::Play(SFXIndex::BlockSwap), nullptr);

    Restart();
    engine::SoundManager::Reset();  // a new process: the manager starts with its defaults
    // The profile member was fetched in SetUp, before the restart, so the instance is asked for
    // again here.
    PlayerDataManager* next = PlayerDataManager::Instance();
    Frame();
    EXPECT_FALSE(next->IsOnSoundBGM);
    EXPECT_FALSE(next->IsOnSoundEffect);
    EXPECT_FLOAT_EQ(engine::SoundManager::MusicVolume(), 0.0f);
    EXPECT_FALSE(engine::SoundManager::EffectsOn());
    engine::SoundManager::PlayMusic("Lobby");  // as the lobby starts its set
    EXPECT_FLOAT_EQ(engine::SoundManager::MusicVolume(), 0.0f) << "the switch holds for the set a scene starts";
    next->IsOnSoundBGM = true;
    next->IsOnSoundEffect = true;
    // Saving also hands the flags to the sound manager: volume and effects are back right after
    // this call, without another frame.
    next->SaveOptionSound();
    EXPECT_FLOAT_EQ(engine::SoundManager::MusicVolume(), 1.0f);
    EXPECT_TRUE(engine::SoundManager::EffectsOn());
}

TEST_F(CommonPopupsTest, NotificationRowFlipsTheSwitchOrLeavesForTheSystemSettings) {
    auto* setting = dynamic_cast<PopupSetting*>(popups->Open(PopupType::PopupSetting));
    ASSERT_NE(setting, nullptr);
    RunFor(1.0);
    EXPECT_FALSE(PopupSetting::IsLocalPushEnabled());
    EXPECT_FALSE(setting->checkPushLab->activeSelf());
    EXPECT_TRUE(setting->PanelPush->activeSelf());
    // Each click flips the stored switch and the check mark together, and the second click brings
    // both back to off.
    Click(setting->PanelPush.Get());
    EXPECT_TRUE(PopupSetting::IsLocalPushEnabled());
    EXPECT_TRUE(setting->checkPushLab->activeSelf());
    Click(setting->PanelPush.Get());
    EXPECT_FALSE(PopupSetting::IsLocalPushEnabled());
    EXPECT_FALSE(setting->checkPushLab->activeSelf());

    // With push turned off on the device, the row cannot switch anything itself: the popup closes
    // and the stored switch stays as it was.
    IOSLocalPushManager::isDevicePushEnabled = false;
    Click(setting->PanelPush.Get());
    EXPECT_FALSE(popups->IsOpenPopupNow());
    EXPECT_FALSE(PopupSetting::IsLocalPushEnabled());
}

TEST_F(CommonPopupsTest, QuitButtonOnlyInTheGame) {
    auto* setting = dynamic_cast<PopupSetting*>(popups->Open(PopupType::PopupSetting));
    setting->SetPopup(UIOptionButton::OptionMenuType::Game);
    // Outside the game scene the button does nothing.
    scenes->CurrentSceneType = SceneType::Lobby;
    setting->OnPressGameQuit();
    EXPECT_EQ(popups->CurrentPopup(), setting);
    EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_F(CommonPopupsTest, QuitButtonLeavesALevelOnlyOnceItsFirstBoardIsSet) {
    scenes->CurrentSceneType = SceneType::Game;
    // A bare GameMain without a level is enough, since the test only needs its isFirstBoardSetting
    // flag.
    GameMain* game = engine::GameObject::Create("GameMain")->AddComponent<GameMain>();
    for (bool settingUp : {true, false}) {
        SCOPED_TRACE(settingUp);
        auto* setting = dynamic_cast<PopupSetting*>(popups->Open(PopupType::PopupSetting));
        ASSERT_NE(setting, nullptr);
        setting->SetPopup(UIOptionButton::OptionMenuType::Game);
        game->isFirstBoardSetting = settingUp;
        setting->OnPressGameQuit();
        // Checks both directions in one line: while the first board is being set the quit popup
        // must stay away, and once the flag is false it must open.
        EXPECT_EQ(popups->CurrentPopupType == PopupType::PopupGameQuit, !settingUp);
        popups->CloseAllPopup(false);
    }
}

TEST_F(CommonPopupsTest, TheServicesPopupsOpenThroughThePopupLayerAsTheAppWiresThem) {
    // The hooks are what the service code calls to reach the popup layer. An unset one would fail
    // when called, so all three are checked first.
    ASSERT_TRUE(servicePopupHooks.askYesNo && servicePopupHooks.showReward && servicePopupHooks.isGameOverShown);
    std::vector<bool> answers;
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        // The callback writes into a local list. Comparing that list at the end checks the order
        // of the answers and also that each box answered exactly once.
        ASSERT_TRUE(servicePopupHooks.askYesNo("Title", "A question?", [&](bool a) { answers.push_back(a); }));
        Frame();
        auto* box = dynamic_cast<PopupCommon*>(popups->CurrentPopup());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupCommonYesNo);
        EXPECT_EQ(box->TextMessage->GetText(), "A question?");
        if (yes) box->OnEventOK();
        else box->OnEventNegative();
        RunFor(1.0);
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_FALSE(servicePopupHooks.isGameOverShown());
    servicePopupHooks.showReward(ServerItemIndex::Coin, 40);
    Frame();
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupRewardItems);
}

TEST_F(CommonPopupsTest, SocialButtonOfflineOpensConnectionLost) {
    auto* setting = dynamic_cast<PopupSetting*>(popups->Open(PopupType::PopupSetting));
    IRVManager::status = IRVManager::Offline;
    setting->OnPressButtonFacebook();
    // Put back before the expectation, as the status is static and this fixture's TearDown does
    // not reset it. The popup was already chosen during the press.
    IRVManager::status = IRVManager::NetworkVerified;
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupConnectionLost);
}

// ---- app quit and cross promotion ----

TEST_F(CommonPopupsTest, AppQuitPopupQuitsOrKeepsPlaying) {
    Popup* quit = popups->Open(PopupType::PopupAppQuit);
    ASSERT_NE(quit, nullptr);
    Frame();
    // The frame's first text is the title from the language table.
    auto* frame = Child(quit, "PopupCombinationBG");
    ASSERT_NE(frame, nullptr);
    // The frame has to be the first child; the search for its first text below then yields the
    // title.
    EXPECT_EQ(frame->transform()->GetSiblingIndex(), 0);
    EXPECT_FALSE(frame->GetComponentInChildren<engine::Text>()->GetText().empty());
    EXPECT_FALSE(dynamic_cast<PopupAppQuit*>(quit)->TextDesc->GetText().empty());
    quit->OnEventNegative();
    EXPECT_FALSE(popups->IsOpenPopupNow());
    EXPECT_FALSE(engine::Application::quitRequested());

    // The negative answer closed the first popup, so each way of leaving it gets a newly opened
    // one.
    quit = popups->Open(PopupType::PopupAppQuit);
    RunFor(1.0);
    // The frame's close button closes it.
    Click(Child(quit, "PopupCombinationBG/ButtonClose"));
    EXPECT_FALSE(popups->IsOpenPopupNow());
    quit = popups->Open(PopupType::PopupAppQuit);
    Frame();
    quit->OnEventOK();
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(CommonPopupsTest, QuittingOffersTheLoadedPromotionWhenAllowed) {
    struct Case {
        // The offer needs both conditions: the server table must allow it and a promotion must be
        // loaded. Either one missing lets the app quit directly.
        bool allowed, loaded, offers;
    };
    for (Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.allowed) + std::to_string(c.loaded));
        // Clears the quit request of the previous case. Without this, a case that expects no quit
        // could see an older one.
        engine::Application::Reset();
        ServerDataTable::Instance()->EnableAndroidAppQuitCrossPromotionPopup = c.allowed;
        XQ_main::isCrossPromotionSuceess = c.loaded;
        XQ_main::XQ_LageBanner = engine::Sprite::Named("Art/UI/Popup/popup_inner");
        Popup* quit = popups->Open(PopupType::PopupAppQuit);
        Frame();
        dynamic_cast<PopupAppQuit*>(quit)->OnEventAppQuitByBackButton();
        EXPECT_EQ(popups->CurrentPopupType == PopupType::PopupAppQuitCrossPromotion, c.offers);
        // The back button leads to exactly one result, either the promotion popup or the quit
        // request.
        EXPECT_EQ(engine::Application::quitRequested(), !c.offers);
        popups->CloseAllPopup(false);
        Frame();
    }
    // The table is a shared instance that TearDown leaves alone, so the flag is switched off here.
    ServerDataTable::Instance()->EnableAndroidAppQuitCrossPromotionPopup = false;
}

TEST_F(CommonPopupsTest, CrossPromotionWithoutAPromotionLeavesNothingBehind) {
    popups->Open(PopupType::PopupVantrelCrossPromotion);
    // With nothing loaded the popup closes itself within two frames, and the input blocker must go
    // with it or the screen would stay locked.
    Frames(2);
    EXPECT_FALSE(popups->IsOpenPopupNow());
    EXPECT_FALSE(Blocker()->activeSelf());
}

TEST_F(CommonPopupsTest, CrossPromotionOpensOnlyStoreAndHttpsLinks) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme decides: https and market links pass, while plain http, script, file and empty
    // links are refused.
    for (Case c : {Case{"https://example.org/app", true}, Case{"market://details?id=x", true},
                   Case{"http://example.org/app", false}, Case{"javascript:alert(1)", false},
                   Case{"file:///etc/passwd", false}, Case{"", false}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(PopupCrossPromotion::IsOpenableLink(c.url), c.opens);
    }
    // Flag and banner are both set so that the popup stays open long enough to be confirmed;
    // without a promotion it would close by itself.
    XQ_main::isCrossPromotionSuceess = true;
    XQ_main::XQ_LageBanner = engine::Sprite::Named("Art/UI/Popup/popup_inner");
    XQ_main::TargetAppUrl = "http://example.org/app";
    Popup* promo = popups->Open(PopupType::PopupVantrelCrossPromotion);
    Frame();
    ASSERT_TRUE(popups->IsOpenPopupNow());
    promo->OnEventOK();
    EXPECT_FALSE(popups->IsOpenPopupNow());
    // Confirming still closes the popup, but the refused http address must not have reached the
    // application's open call.
    EXPECT_NE(engine::Application::lastOpenedUrl(), "http://example.org/app");
}

// ---- coin shop ----

TEST_F(CommonPopupsTest, CoinShopListsTheShownPackagesAndWithoutAStoreABuyStartsNothing) {
    // Loads the shipped table explicitly, since the expected number of rows comes from it.
    ServerDataTable::Instance()->LoadTableFromLocalFile();
    auto* shop = dynamic_cast<PopupShopCoin*>(popups->Open(PopupType::PopupShopCoin));
    ASSERT_NE(shop, nullptr);
    Frame();
    // The shipped table shows five of its six packages, in table order.
    ASSERT_EQ(shop->listCoinItemIndex.size(), 5u);
    const auto& table = ServerDataTable::Instance()->m_dicTableCoin;
    for (size_t i = 0; i < shop->listCoinItemIndex.size(); ++i) {
        const PacketDataSpecCoin& package = table.at(shop->listCoinItemIndex[i]);
        EXPECT_NE(package.view, 0);
        // Row names carry the position in the list, so this ties each row to its package and
        // checks the order along with the coin amount.
        auto* label = Child(shop, ("Row" + std::to_string(i) + "/Text_Price2").c_str())->GetComponent<engine::Text>();
        EXPECT_EQ(label->GetText(), Utils::GetCurrencyNumberString(package.coin));
    }
    // The coin bar's canvas is raised to 30 while the shop is open and returns to 0 on closing,
    // which the end of the test checks.
    EXPECT_EQ(ui->canvasCoin->sortingOrder, 30);
    RunFor(1.5);
    // No store on this platform: the press has no visible effect.
    Click(Child(shop, "Row2/Button_Buy"));
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupShopCoin);
    shop->OnEventClose();
    EXPECT_FALSE(popups->IsOpenPopupNow());
    EXPECT_EQ(ui->canvasCoin->sortingOrder, 0);
}

// ---- fireworks ----

TEST_F(CommonPopupsTest, OverlappingFireworksKeepTheOverlayUntilTheLastEnds) {
    UIOverlayEffectManager* overlay = UIOverlayEffectManager::Instance();
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    overlay->ShowEffectRibbonFireworks();
    RunFor(1.0);
    overlay->ShowEffectRibbonFireworks();
    // The overlay counts running shows and switches itself off when the count returns to 0, so a
    // second start must add to the count rather than replace the first.
    EXPECT_EQ(overlay->showObjCount, 2);
    // The first show, started at 0 s, is over by now, but the second began at 1.0 s and has run
    // for 3.1 s. At 4.3 s it has run for 3.3 s and is over too, so one show lasts between 3.1 and
    // 3.3 s.
    RunFor(3.1);  // 4.1 s in
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    RunFor(0.2);  // 4.3 s in
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    EXPECT_EQ(overlay->showObjCount, 0);
}

}  // namespace
