// The back key, pause and resume, the coin bar's "+" and the coin flight of the UI manager.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "board/GameMain.h"
#include "core/IRVManager.h"
#include "core/NetworkManager.h"
#include "core/PlayerDataManager.h"
#include "core/SoundSFX.h"
#include "monetization/AppEventManager.h"
#include "engine/Application.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "tests/ui/KitHooksGuard.h"
#include "tests/ui/UiFixture.h"
#include "screens/popups/PopupRewardItems.h"

namespace {

// Drives the UI manager through queued input, engine frames and direct calls, then reads the
// result from the popup stack, the preferences, the recorded sounds and the captured analytics
// events. UiTest builds the UI and sets the scene to Lobby; a test that needs another scene
// changes CurrentSceneType before it presses a key. Time moves only when a test runs frames or
// sets the clock, so a check after a press, a close or a flight depends on the frames run before
// it. Statics such as the network status and the analytics sink outlive a test and have to be put
// back.
class UIManagerTest : public UiTest {
protected:
    // The base set-up goes first because it prepares the engine that the clips are registered
    // with. The verified status lets "+" reach a shop; with Offline it opens PopupConnectionLost
    // instead.
    void SetUp() override {
        UiTest::SetUp();
        for (const auto& [index, clip] : SoundSFX::dicString) engine::SoundManager::RegisterClip(clip);
        IRVManager::status = IRVManager::NetworkVerified;
    }
    // The status is static, so the offline test would otherwise pass its value on to whatever runs
    // next.
    void TearDown() override {
        IRVManager::status = IRVManager::NetworkVerified;
        UiTest::TearDown();
    }
    // Searches by exact name over the whole scene, so coins are counted whatever parent they hang
    // from.
    static int CountNamed(const std::string& name) {
        int n = 0;
        for (engine::Transform* t : engine::Object::FindObjectsOfType<engine::Transform>(true))
            if (t->gameObject()->name() == name) ++n;
        return n;
    }
    engine::Button* Plus() const { return ui->AddCoinButton(); }
};

// ---- back key ----

TEST_F(UIManagerTest, BackKeyClosesTheTopPopupUnlessItRefuses) {
    int closed = 0;
    popups->Open(PopupType::PopupCommonAlarm);
    // The final true opens this popup with its back key disabled. That is why the first press
    // leaves both the popup and the close count untouched, until DisableBackKey is cleared below.
    popups->Open(PopupType::PopupCommonInfo, true, [&] { ++closed; }, nullptr, nullptr, false, false, false, false,
                 true);
    BackKey();
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupCommonInfo);
    EXPECT_EQ(closed, 0);
    popups->CurrentPopup()->DisableBackKey = false;
    BackKey();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupCommonAlarm);
    // The modal loading holds the key back.
    ui->IsModalLoading = true;
    BackKey();
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupCommonAlarm);
    ui->IsModalLoading = false;
    // In the lobby a press without a popup quits the game. The press that closes the last popup
    // must be used up by that close, so no quit may be requested here.
    BackKey();
    EXPECT_FALSE(popups->IsOpenPopupNow());
    EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_F(UIManagerTest, BackKeyDoesNothingWhileASceneLoads) {
    // Both halves matter in the lobby: with a popup the press would normally close it, without one
    // it would quit. The loading flag has to stop both.
    for (bool withPopup : {true, false}) {
        SCOPED_TRACE(withPopup);
        if (withPopup) popups->Open(PopupType::PopupCommonInfo);
        scenes->IsLoadingScene = true;
        BackKey();
        EXPECT_EQ(popups->IsOpenPopupNow(), withPopup);
        EXPECT_FALSE(engine::Application::quitRequested());
        scenes->IsLoadingScene = false;
        popups->CloseAllPopup(false);
    }
}

TEST_F(UIManagerTest, BackKeyQuitsInTheLobbyOnlyWithoutAPopup) {
    scenes->CurrentSceneType = SceneType::Lobby;
    popups->Open(PopupType::PopupCommonInfo);
    // BackKey sends the key down and up in separate frames, so one call is one press: the first
    // closes the popup and only the second quits.
    BackKey();
    EXPECT_FALSE(engine::Application::quitRequested());
    BackKey();
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(UIManagerTest, BackKeyInOtherScenesNeverQuits) {
    // No GameMain exists in this test, so even the Game scene has no running level to ask about,
    // and no popup may appear.
    for (SceneType scene : {SceneType::Game, SceneType::MapTool, SceneType::Message, SceneType::FirstLoad}) {
        SCOPED_TRACE(static_cast<int>(scene));
        scenes->CurrentSceneType = scene;
        BackKey();
        EXPECT_FALSE(engine::Application::quitRequested());
        EXPECT_FALSE(popups->IsOpenPopupNow());
    }
}

// The play session's side of the table: the back key asks to quit a running level only.
TEST_F(UIManagerTest, BackKeyInARunningLevelOpensTheQuitPopup) {
    scenes->CurrentSceneType = SceneType::Game;
    engine::GameObject* host = engine::GameObject::Create("GameMain");
    GameMain* game = host->AddComponent<GameMain>();
    struct Case {
        bool bonus, out, opens;
    };
    // Only a level that is neither in bonus time nor out of game opens the popup; either flag
    // alone is enough to suppress it.
    for (Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.bonus) + "/" + std::to_string(c.out));
        game->isBonusTime = c.bonus;
        game->outOfGame = c.out;
        BackKey();
        EXPECT_EQ(popups->CurrentPopupType == PopupType::PopupGameQuit, c.opens);
        // Closes whatever the press opened, so the next case starts from an empty stack.
        popups->CloseAllPopup(false);
    }
}

TEST_F(UIManagerTest, BackKeyWithABoosterSelectedCancelsItInsteadOfOpeningTheQuitPopup) {
    // kitHooks is shared state that the loop overwrites, so the guard is held for the whole test.
    KitHooksGuard guard;
    scenes->CurrentSceneType = SceneType::Game;
    engine::GameObject::Create("GameMain")->AddComponent<GameMain>();
    int cancelled = 0;
    engine::EventHandle h = ui->eventCancelBooster.Add([&] { ++cancelled; });
    struct Case {
        const char* name;
        std::function<bool()> selected;
        bool cancels;
    } cases[] = {
        {"selected", [] { return true; }, true},
        {"none selected", [] { return false; }, false},
        {"no game screen wired", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cancelled = 0;
        // The third case stores an empty std::function, and calling one throws. The UI manager
        // therefore has to test the hook first and treat an empty one as no booster selected.
        kitHooks.isBoosterSelected = c.selected;
        BackKey();
        EXPECT_EQ(cancelled, c.cancels ? 1 : 0);
        // The two outcomes exclude each other: a press either cancels the booster or opens the
        // quit popup.
        EXPECT_EQ(popups->CurrentPopupType == PopupType::PopupGameQuit, !c.cancels);
        popups->CloseAllPopup(false);
    }
    // The handler holds a reference to the local counter, so it must be gone before this test
    // returns.
    ui->eventCancelBooster.Remove(h);
}

// ---- pause and resume ----

TEST_F(UIManagerTest, ResumeStartsANewSessionAfterTheSessionTime) {
    struct Case {
        int minutes;
        bool newSession;
        int hoursAway;
    };
    auto sink = std::make_shared<CapturingAppEventSink>();
    AppEventSink::Install(sink);
    // Every video that paid out, ever: the session start's ad count.
    engine::PlayerPrefs::SetInt("_WATCH_AD_COUNT", 25);
    // The limit is ten minutes and inclusive: 9 keeps the session, 10 starts a new one. Hours away
    // are whole hours rounded down, so 10 minutes give 0 and 185 minutes (3 h 5 min) give 3.
    for (Case c : {Case{9, false, 0}, Case{10, true, 0}, Case{185, true, 3}}) {
        SCOPED_TRACE(c.minutes);
        sink->events.clear();
        PlayerDataManager* profile = PlayerDataManager::Instance();
        // The flag, the stored key and IsConnecting are reset on each pass, so that their values
        // afterwards come from this resume and not from the case before. A new session shows
        // itself by clearing IsFirstSession and writing the session end.
        profile->IsFirstSession = true;
        engine::PlayerPrefs::DeleteKey("SessionEndDateTime");
        NetworkManager::Instance()->IsConnecting = false;
        // SetClock takes milliseconds: the seconds are multiplied by 1000 and each minute adds
        // 60000, so the 9 minute case moves the clock on by 540000.
        int64_t now = engine::DateTime::UtcNow().ToUnixSeconds() * 1000;
        engine::Application::SetPaused(true);
        EXPECT_TRUE(ui->IsAppPause);
        engine::DateTime::SetClock(now + c.minutes * 60000LL);
        engine::Application::SetPaused(false);
        EXPECT_FALSE(ui->IsAppPause);
        EXPECT_EQ(profile->IsFirstSession, !c.newSession);
        EXPECT_EQ(engine::PlayerPrefs::HasKey("SessionEndDateTime"), c.newSession);
        EXPECT_FALSE(engine::PlayerPrefs::GetString("SessionStartDateTime", "").empty());
        // The resume request goes out either way.
        EXPECT_TRUE(NetworkManager::Instance()->IsConnecting);
        EXPECT_EQ(AppEventManager::m_TempBox().remotePushAs, AppEventEnums::SessionStartedAs::Resumed);
        std::vector<std::string> names;
        for (const auto& e : sink->events) names.push_back(e.name);
        if (!c.newSession) {
            EXPECT_TRUE(names.empty());
            continue;
        }
        // The order is part of the check. The assertion also stops the test before front() could
        // be called on an empty list.
        ASSERT_EQ(names, (std::vector<std::string>{"PLAYER_SESSION_START_M", "SEGMENT_UA_SOURCE_M"}));
        const AppEventParams& start = sink->events.front().parameters;
        // std::get throws when the parameter was stored with another type, so these lines check
        // the type as well as the value.
        EXPECT_EQ(std::get<std::string>(*start.Find("SESSION_STARTED_AS")), "Resumed");
        EXPECT_EQ(std::get<int>(*start.Find("PLAYER_HOURS_SINCE_LAST_SESSION_END")), c.hoursAway);
        EXPECT_EQ(std::get<int>(*start.Find("PLAYER_TOTAL_ADS_COUNT")), 25);
    }
    // Takes the sink out again, so later tests do not record into it.
    AppEventSink::Install(nullptr);
}

TEST_F(UIManagerTest, WithoutTheKitHooksAResumeStillStartsASessionButSendsNoAnalytics) {
    KitHooksGuard guard;
    // Default hooks leave the UI manager with nothing wired. The session bookkeeping must not
    // depend on them; only the analytics events do.
    kitHooks = KitHooks{};
    auto sink = std::make_shared<CapturingAppEventSink>();
    AppEventSink::Install(sink);
    PlayerDataManager* profile = PlayerDataManager::Instance();
    profile->IsFirstSession = true;
    engine::PlayerPrefs::DeleteKey("SessionEndDateTime");
    const int64_t now = engine::DateTime::UtcNow().ToUnixSeconds() * 1000;
    engine::Application::SetPaused(true);
    // An hour away is well past the ten minute limit, so the missing events cannot be put down to
    // a session that simply went on.
    engine::DateTime::SetClock(now + 60 * 60000LL);
    engine::Application::SetPaused(false);
    // The events stay readable after this, because the test keeps its own shared pointer to the
    // sink.
    AppEventSink::Install(nullptr);
    EXPECT_FALSE(ui->IsAppPause);
    EXPECT_FALSE(profile->IsFirstSession);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("SessionEndDateTime"));
    EXPECT_TRUE(sink->events.empty());
}

TEST_F(UIManagerTest, QuitStoresTheSessionEnd) {
    // No pause comes before the quit, so the quit itself has to write the key.
    engine::Application::NotifyQuit();
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("SessionEndDateTime"));
}

// ---- "+" ----

TEST_F(UIManagerTest, PlusOpensTheShopOnceAndComesBackHoweverTheShopLeaves) {
    // Puts the bar at sorting order 0, its place below the popups, before the real click.
    ui->SetCoinCurrencyMenuLayer(false);
    Click(Plus()->gameObject());
    ASSERT_EQ(popups->CurrentPopupType, PopupType::PopupShopCoin);
    EXPECT_FALSE(Plus()->interactable);
    // The shop lifts the bar over the popups; a second press is refused.
    Frames(30);
    // Thirty frames of 1/50 s make 0.6 s. The stack staying at one popup shows that the disabled
    // button swallowed the click.
    Click(Plus()->gameObject());
    EXPECT_EQ(popups->listOpenedPopupObject.size(), 1u);
    // Closed without its close action: "+" is back all the same.
    popups->CloseAllPopup(false);
    // The button is given back during a frame, not inside the close call, so one frame has to run
    // before the check.
    Frame();
    EXPECT_TRUE(Plus()->interactable);
    // By the shop's close button.
    ui->OnPopupShopCoin(Plus());
    Frames(30);
    Click(Child(popups->CurrentPopup(), "ButtonClose"));
    EXPECT_FALSE(popups->IsOpenPopupNow());
    Frame();
    EXPECT_TRUE(Plus()->interactable);
}

TEST_F(UIManagerTest, PlusOverACoinShopOnlyClicks) {
    for (PopupType shop : {PopupType::PopupShopCoin, PopupType::PopupCoinShop2, PopupType::PopupCoinDoubleShop}) {
        SCOPED_TRACE(static_cast<int>(shop));
        // A shop opened by another path (72 has no template: stand it in on the stack).
        Popup* top = popups->Open(PopupType::PopupShopCoin);
        ASSERT_NE(top, nullptr);
        // The popup and the manager each keep a type. Both are changed so that they agree,
        // whichever one the "+" handler reads.
        top->m_PopupType = shop;
        popups->CurrentPopupType = shop;
        engine::SoundManager::ClearCalls();
        ui->OnPopupShopCoin(Plus());
        EXPECT_EQ(popups->listOpenedPopupObject.size(), 1u);
        EXPECT_TRUE(Plus()->interactable);
        // The record was cleared just before the call, so exactly one click sound belongs to this
        // press.
        EXPECT_EQ(Played(*SoundSFX::ClipName(SFXIndex::ButtonClick)), 1);
        popups->CloseAllPopup(false);
        Frame();
    }
}

TEST_F(UIManagerTest, PlusOfflineOpensConnectionLost) {
    IRVManager::status = IRVManager::Offline;
    // No shop opens here, so the button must not be left disabled waiting for one to close.
    ui->OnPopupShopCoin(Plus());
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupConnectionLost);
    EXPECT_TRUE(Plus()->interactable);
}

TEST_F(UIManagerTest, PlusOpensTheDoubleShopWhenDoubleCoinsAreOn) {
    PlayerDataManager::Instance()->EnabledDoubleShopCoin = true;
    ui->OnPopupShopCoin(Plus());
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupCoinDoubleShop);
}

TEST_F(UIManagerTest, CoinBarOrderAndHiding) {
    ui->SetCoinCurrencyMenuLayer(true);
    EXPECT_EQ(ui->canvasCoin->sortingOrder, 30);
    ui->SetCoinCurrencyMenuLayer(false);
    EXPECT_EQ(ui->canvasCoin->sortingOrder, 0);
    // Hiding switches off the canvas's parent, not the canvas, so the checks look at the parent's
    // own active flag.
    ui->HideCoinCurrentMenuLayer();
    EXPECT_FALSE(ui->canvasCoin->transform()->parent()->gameObject()->activeSelf());
    // After the map tool the bar stays as it is.
    scenes->OldSceneType = SceneType::MapTool;
    ui->SetCoinCurrencyMenuLayer(true);
    EXPECT_FALSE(ui->canvasCoin->transform()->parent()->gameObject()->activeSelf());
}

// ---- coin flight ----

TEST_F(UIManagerTest, CoinsFlyByTheReward) {
    struct Case {
        int coins, flying;
    };
    // One coin flies for every ten in the reward, with at least one and at most ten: 9 gives 1, 55
    // gives 5, and 500 would give 50 but is capped at 10.
    for (Case c : {Case{9, 1}, Case{55, 5}, Case{500, 10}}) {
        SCOPED_TRACE(c.coins);
        ui->SetCoinCurrencyMenuLayer(false);
        engine::SoundManager::ClearCalls();
        // Set by hand so that the false at the end proves the flight released it.
        UIManager::holdOnUpdateCoin = true;
        int done = 0;
        engine::GameObject* from = engine::GameObject::CreateUI("From", *popups->ParentPopupGroup->gameObject());
        ui->ShowGetCoinEffect(from->transform(), engine::Vector2(0, 100), [&] { ++done; }, c.coins);
        // While coins fly there is no current event system, which is what blocks input; the bar is
        // raised to 30 for the same time.
        EXPECT_EQ(engine::EventSystem::current(), nullptr);
        EXPECT_EQ(ui->canvasCoin->sortingOrder, 30);
        EXPECT_EQ(CountNamed("GetCoinEffect1"), 1);
        // The flight has a lead of about 0.82 s, then 0.2 s per coin. For ten coins this runs 2.85
        // s, enough for all the start sounds; the next 1.5 s covers the last coin's one second in
        // the air.
        RunFor(0.85 + 0.2 * c.flying);
        EXPECT_EQ(Played(*SoundSFX::ClipName(SFXIndex::GetCoinStart)), c.flying);
        RunFor(1.5);
        EXPECT_EQ(Played(*SoundSFX::ClipName(SFXIndex::GetCoinEnd)), c.flying);
        EXPECT_EQ(done, 1);
        EXPECT_NE(engine::EventSystem::current(), nullptr);
        EXPECT_EQ(ui->canvasCoin->sortingOrder, 0);
        EXPECT_FALSE(UIManager::holdOnUpdateCoin);
        EXPECT_FALSE(ui->isWaitingToUpdateForEffect);
        // The coin objects outlive the callback a little, so they get another 0.6 s before the
        // count must be zero.
        RunFor(0.6);
        EXPECT_EQ(CountNamed("GetCoinEffect1") + CountNamed("GetCoinEffect2") + CountNamed("GetCoinEffect3"), 0);
        engine::Object::Destroy(from);
    }
}

TEST_F(UIManagerTest, OverlappingFlightsGiveInputBackWhenTheLastEnds) {
    ui->SetCoinCurrencyMenuLayer(false);
    engine::Transform* from = popups->ParentPopupGroup.Get();
    ui->ShowGetCoinEffect(from, engine::Vector2(0, 0), nullptr, 10);  // 0.817 + 0.2 + 1 s
    RunFor(1.0);
    ui->ShowGetCoinEffect(from, engine::Vector2(0, 0), nullptr, 30);  // 0.817 + 0.6 + 1 s
    RunFor(1.2);  // the first has ended
    // The clock stands at 2.2 s. The first flight ended at about 2.02 s, the second began at 1.0 s
    // and lasts until about 3.42 s. Input must stay blocked until that one ends, which the next
    // 1.4 s (to 3.6 s) covers.
    EXPECT_EQ(engine::EventSystem::current(), nullptr);
    EXPECT_EQ(ui->canvasCoin->sortingOrder, 30);
    RunFor(1.4);
    EXPECT_NE(engine::EventSystem::current(), nullptr);
    EXPECT_EQ(ui->canvasCoin->sortingOrder, 0);
    EXPECT_FALSE(ui->isWaitingToUpdateForEffect);
}

TEST_F(UIManagerTest, NoCoinsOnlyCallsBack) {
    int done = 0;
    // No frame runs before the checks, so the callback has to come inside the call itself, without
    // input ever being taken away.
    ui->ShowGetCoinEffect(popups->ParentPopupGroup.Get(), engine::Vector2(0, 0), [&] { ++done; }, 0);
    EXPECT_EQ(done, 1);
    EXPECT_NE(engine::EventSystem::current(), nullptr);
    EXPECT_EQ(CountNamed("GetCoinEffect1"), 0);
}

TEST_F(UIManagerTest, InputComesBackWhenTheRewardPopupClosesMidFlight) {
    ui->SetCoinCurrencyMenuLayer(false);
    PlayerDataManager::Instance()->RewardServerItem(ServerItemIndex::Coin, 500,
                                                    AppEventManager::ItemEarnedBy::Daily_Spin_Bonus, -1, true);
    auto* reward = dynamic_cast<PopupRewardItems*>(popups->Open(PopupType::PopupRewardItems, true, nullptr, nullptr,
                                                                nullptr, false, false, false, true));
    // The cast gives null for any other popup type, and the next line uses the pointer.
    ASSERT_NE(reward, nullptr);
    reward->SetData(ServerItemIndex::Coin, 500);
    engine::SoundManager::ClearCalls();
    Frame();
    EXPECT_EQ(engine::EventSystem::current(), nullptr);
    RunFor(1.3);  // three coins on their way
    popups->CloseAllPopup(false);
    // Long enough for the whole flight of about 3.82 s to have ended had it gone on. Fewer than
    // ten start sounds then show that closing the popup cut it short, and the state below must be
    // released all the same.
    RunFor(3.0);
    EXPECT_LT(Played(*SoundSFX::ClipName(SFXIndex::GetCoinStart)), 10);
    EXPECT_NE(engine::EventSystem::current(), nullptr);
    EXPECT_EQ(ui->canvasCoin->sortingOrder, 0);
    EXPECT_FALSE(UIManager::holdOnUpdateCoin);
    EXPECT_TRUE(errors.empty()) << Errors();
}

TEST_F(UIManagerTest, CancelBoosterReachesItsHandlers) {
    // Of the three calls only the middle one has a handler, hence the count of 1.
    ui->CancelBooster();  // none: nothing
    int cancelled = 0;
    engine::EventHandle h = ui->eventCancelBooster.Add([&] { ++cancelled; });
    ui->CancelBooster();
    ui->eventCancelBooster.Remove(h);
    ui->CancelBooster();
    EXPECT_EQ(cancelled, 1);
}

TEST_F(UIManagerTest, RewardSpritesByItemIndex) {
    // The sprite name carries the item's enum number. None and Max are no real items and give null
    // instead of a fallback picture.
    EXPECT_EQ(ui->GetServerRewardItemTypeSprite(ServerItemIndex::Coin)->name, "item_1");
    EXPECT_EQ(ui->GetServerRewardItemTypeSprite(ServerItemIndex::BoosterVBomb)->name, "item_18");
    EXPECT_EQ(ui->GetServerRewardItemTypeSprite(ServerItemIndex::None), nullptr);
    EXPECT_EQ(ui->GetServerRewardItemTypeSprite(ServerItemIndex::Max), nullptr);
    EXPECT_NE(ui->GetLockSprite(), nullptr);
}

TEST_F(UIManagerTest, NotificationTextsByIndex) {
    for (int i : {1, 2, 3, 4, 6, 7, 8, 13, 14, 100, 199, 250, 399, 450}) EXPECT_FALSE(UIManager::GetLocalPushDesc(i).empty()) << i;
    EXPECT_EQ(UIManager::GetLocalPushDesc(12), UIManager::GetLocalPushDesc(555));
    EXPECT_EQ(UIManager::GetLocalPushDesc(12), "Check your today's fortune!");
    // An index without a text yields an empty string, not an error. The samples sit around the
    // gaps: 99 is empty while 100 has a text, and 555 has one while 600 does not.
    for (int i : {0, 5, 9, 11, 15, 99, 600}) EXPECT_EQ(UIManager::GetLocalPushDesc(i), "") << i;
}

}  // namespace

// ---- store version check ----

TEST_F(UIManagerTest, StoreVersionCheckStartsOneSecondAfterStartOnItsOwnObject) {
    // Set-up has already run one frame of 0.02 s, so the checks fall at about 0.92 s and 1.12 s,
    // either side of the one second mark.
    RunFor(0.9);
    EXPECT_EQ(ui->VersionChecker.Get(), nullptr);
    RunFor(0.2);
    MarketVersionChecker* checker = ui->VersionChecker.Get();
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->gameObject()->name(), "MarketVersionChecker");
    EXPECT_NE(checker->gameObject(), ui->gameObject());
}
