// What a played level reports: the analytics events the play session and its popups send
// through the sink (names, keys, values), the counters box after wins, losses, quits and
// retries, the ad events of a watched video, and the interstitial gates of the level's ways out.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/LeanBoot.h"
#include "board/AnimationAssistant.h"
#include "board/BoardBot.h"
#include "board/ControlAssistant.h"
#include "board/GameMain.h"
#include "board/level/MapData.h"
#include "core/PlayerDataManager.h"
#include "core/RedPacketData.h"
#include "core/SceneControlManager.h"
#include "core/ServerDataTable.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiRuntime.h"
#include "monetization/AppEventManager.h"
#include "monetization/OrvikAdManager.h"
#include "sdk/AdMediationSdk.h"
#include "tests/ui/BootedGameFixture.h"
#include "ui/PopupManager.h"
#include "screens/popups/PopupGameOver.h"
#include "screens/popups/PopupGameStart.h"

namespace {

// Splits on whitespace, so "A B " gives A and B. Key lists can therefore be written as adjacent
// string literals, as long as each piece but the last ends with a space; otherwise two keys would
// run together.
std::vector<std::string> Words(const char* text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Boots the game with a capturing event sink and a fake ad SDK, so a test can compare what was
// sent and shown before and after an action. Tests start a level with OpenAndStart, drive the
// popups directly or through the driver, and read the events, the shared counters box and the
// count of shown interstitials.
class LevelAnalyticsTest : public BootedGameTest {
protected:
    void SetUp() override {
        BootedGameTest::SetUp();
        // The box is shared state that survives a test, so each test starts with fresh counters.
        AppEventManager::m_TempBox() = AppEventTempBox();
        sink = std::make_shared<CapturingAppEventSink>();
        AppEventSink::Install(sink);
        // The ad manager over the fake mediation SDK; an inactive reward-server client holds
        // the rates and a player above the gate's points line, so every gate pass shows one.
        ads = std::make_shared<sdk::FakeAdMediationSdk>();
        // An interstitial closes at once and the next is ready at once: each gate pass shows one.
        ads->presenter = [this](sdk::FakeAdMediationSdk::Kind kind) {
            // Rewarded videos are left open here; a test ends them itself with FinishRewarded,
            // which lets it look at the events before the video pays.
            if (kind != sdk::FakeAdMediationSdk::Kind::Interstitial) return;
            ads->CloseInterstitial();
            ads->SetInterstitialReady(true);
        };
        // The fake is installed before the ad manager is created further down, so the manager
        // finds it from its first frame.
        sdk::AdMediationSdk::Install(ads);
        engine::GameObject* host = engine::GameObject::Create("RedPacketData");
        // The object is made inactive before the component is added, and Instance is then set by
        // hand.
        host->SetActive(false);
        client = host->AddComponent<RedPacketData>();
        RedPacketData::Instance = client;
        RedPacketData::SetDefaultAdsList();
        client->advInterstitialRate = 0;
        client->interstitialAdRate = 1;
        client->score = 500000;
        engine::GameObject::Create("OrvikAdManager")->AddComponent<OrvikAdManager>();
        // The ad manager gets one frame to run before the first interstitial is reported ready.
        engine::Engine::RunFrames(1);
        ads->SetInterstitialReady(true);
    }
    void TearDown() override {
        // The sink goes first, so events sent while the game is taken down are not captured.
        AppEventSink::Install(nullptr);
        AppEventManager::m_TempBox() = AppEventTempBox();
        RedPacketData::Instance = nullptr;
        BootedGameTest::TearDown();
        // The presenter holds a pointer to this fixture, so the fake must not stay installed after
        // the test. It is removed last, which keeps it available while the base class takes the
        // game down.
        sdk::AdMediationSdk::Install(nullptr);
    }
    // Returns a reference to the live box, so each call sees the current counters.
    static AppEventTempBox& Box() { return AppEventManager::m_TempBox(); }
    // The game-over offer comes in two popup types depending on the level, and either one counts
    // as open.
    static bool GameOverOpen() {
        return Popups()->IsOpendPopupObject(PopupType::PopupGameOver) ||
               Popups()->IsOpendPopupObject(PopupType::PopupGameOverCollectInfo);
    }
    // The scene type alone is not enough: while a scene is still loading this stays false, so
    // waits on it end only in a finished lobby.
    static bool InLobby() { return Scenes()->CurrentSceneType == SceneType::Lobby && !Scenes()->IsLoadingScene; }
    // Level `n` in the game scene, its goals intro and tutorial gone, the play begun.
    // From the lobby the way the lobby starts a level; else straight into the game scene.
    GameMain* OpenAndStart(int n) {
        if (InLobby()) {
            // The map is loaded and put in MapData::main before the scene change, so it is in
            // place when the game scene starts.
            LevelResult<MapData> loaded = MapData::Load(n);
            EXPECT_TRUE(loaded);
            // The EXPECT above does not stop the function, so a failed load leaves here with null.
            // Callers assert on the result.
            if (!loaded) return nullptr;
            MapData::main = std::make_shared<MapData>(loaded.take());
            Scenes()->LoadScene(SceneType::Game, SceneChangeEffect::Color);
        } else {
            std::string error;
            EXPECT_TRUE(app::OpenLevel(n, error)) << error;
        }
        // The goals popup has to be seen open before waiting for it to close. Waiting only for
        // "not open" would succeed at once, before the popup had appeared.
        EXPECT_TRUE(RunUntil([] { return Popups()->IsOpendPopupObject(PopupType::PopupGameMessageStart); }, 5));
        EXPECT_TRUE(RunUntil([] { return !Popups()->IsOpendPopupObject(PopupType::PopupGameMessageStart); }, 8));
        GameMain* game = GameMain::main.Get();
        // The null check keeps the wait from touching a missing game. The play counts as begun
        // once it is running and no turn is still being resolved.
        EXPECT_TRUE(game && RunUntil([game] { return game->isPlaying && game->isTurnResultEnd; }, 5));
        Popups()->CloseAllPopup(false);
        return game;
    }
    // Taking the event count before an action and passing it as `from` gives only the events that
    // action caused, in the order they were sent.
    std::vector<std::string> Names(size_t from = 0) const {
        std::vector<std::string> out;
        for (size_t i = from; i < sink->events.size(); ++i) out.push_back(sink->events[i].name);
        return out;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : sink->events) n += e.name == name;
        return n;
    }
    static std::string Str(const AppEvent* e, const std::string& key) {
        const AppEventValue* v = e ? e->parameters.Find(key) : nullptr;
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "<none>";
    }
    // Works like Str, with -99999 as the mark for no int. The type must match exactly: a float
    // value gives the mark too.
    static int Int(const AppEvent* e, const std::string& key) {
        const AppEventValue* v = e ? e->parameters.Find(key) : nullptr;
        return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : -99999;
    }
    // A set ignores the order of the keys, so the tests pin down which parameters are sent but not
    // their sequence. A null event gives an empty set.
    static std::set<std::string> KeysOf(const AppEvent* e) {
        std::set<std::string> out;
        if (e)
            for (const auto& k : e->parameters.Keys()) out.insert(k);
        return out;
    }
    static std::set<std::string> Set(const char* words) {
        std::vector<std::string> w = Words(words);
        return {w.begin(), w.end()};
    }
    // The count runs on for the whole test, so callers compare it with a value taken earlier.
    int Shown() const { return ads->CountOf("ShowInterstitial"); }

    std::shared_ptr<CapturingAppEventSink> sink;
    std::shared_ptr<sdk::FakeAdMediationSdk> ads;
    // Points at the component made in SetUp, the same object RedPacketData::Instance refers to
    // until TearDown clears it.
    RedPacketData* client = nullptr;
    engine::UiDriver driver;
};

// Plays level 1 with the bot, then goes on by hand through the popups to level 2, checking the
// events at each stage.
TEST_F(LevelAnalyticsTest, ABotPlayedLevelReportsItsStartItsClearAndTheWayOnToTheNext) {
    std::string error;
    ASSERT_TRUE(app::OpenLevel(1, error)) << error;
    ASSERT_TRUE(RunUntil([] { return GameMain::main.Get() != nullptr; }, 3));
    GameMain* game = GameMain::main.Get();
    // A fixed seed is set before the bot is added, so its play does not depend on random numbers
    // drawn earlier.
    engine::Random::InitState(1);
    BoardBot* bot = game->gameObject()->AddComponent<BoardBot>();
    // The move count is filled in some time after the game object exists. Reading startMoves
    // before it is above zero would spoil the used-moves check below.
    ASSERT_TRUE(RunUntil([] { return MapData::main && GameMain::main && GameMain::main->moveCount > 0; }, 3));
    const int startMoves = game->moveCount;
    // The start: the play counted, then the lobby's span closed.
    ASSERT_EQ(Names(), (std::vector<std::string>{"LEVEL_STARTED_M", "TIME_SPENT_M_2"}));
    const AppEvent* started = sink->Last("LEVEL_STARTED_M");
    EXPECT_EQ(KeysOf(started),
              Set("PREVIOUSLY_PLAYED_COUNT PREVIOUSLY_CLEARED_COUNT PREVIOUSLY_FAIL_COUNT "
                  "PREVIOUS_RECORD_NUMBER_OF_STARS PREVIOUS_RECORD_HIGH_SCORE PLAYER_COIN_BALANCE_BEFORE_EVENT "
                  "LEVEL_NUMBER LEVEL_GAME_MODE LEVEL_PLAY_TYPE PLATFORM PLAYER_LIFE_REMAINS "
                  "PLAYER_DAYS_SINCE_INSTALL TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY"));
    EXPECT_EQ(Int(started, "LEVEL_NUMBER"), 1);
    EXPECT_EQ(Str(sink->Last("TIME_SPENT_M_2"), "WHERE"), "Lobby");
    EXPECT_EQ(Box().sessionGamePlayCount, 1);

    engine::Engine::RunUntil([&] { return bot->Done(); }, bot->HangSeconds(), 50.0);
    ASSERT_TRUE(bot->Done());
    ASSERT_EQ(bot->GetResult().result, "win") << BoardBot::ResultLine(bot->GetResult());
    bot->SetEnabled(false);  // the popups from here on are the player's
    // Every move the bot used went through the turn's end; the rest became the festival's.
    EXPECT_EQ(Box().UsedMoveCount, startMoves - game->remainMoveCount);
    // Skips the two start events already checked above.
    std::vector<std::string> end = Names(2);
    std::vector<std::string> expected = {"LEVEL_CLEARED_M", "LEVEL_CLEAR_SCORE_M", ""};
    // The unmatched-move event is expected only if the bot made such a move, which the box's own
    // counter tells.
    if (Box().GameUnMatchedMoveBlockCount > 0) expected.push_back("MISC_PERFORM_UNMATCHED_MOVE_M");
    expected.push_back("MISC_SHUFFLE_OCCURRED_M");
    EXPECT_EQ(end, expected);
    const AppEvent* cleared = sink->Last("LEVEL_CLEARED_M");
    EXPECT_EQ(KeysOf(cleared),
              Set("GAME_RESULT_NUMBER_OF_STARS GAME_RESULT_SCORE NUMBER_OF_MOVES_LEFT PREVIOUSLY_PLAYED_COUNT "
                  "PREVIOUSLY_FAIL_COUNT PREVIOUS_RECORD_NUMBER_OF_STARS PLAYTIME_IN_SECONDS NUMBER_OF_ITEMS_USED "
                  "ITEM_TYPE_USED_1 ITEM_TYPE_USED_2 ITEM_TYPE_USED_3 ITEM_TYPE_USED_4 ITEM_TYPE_USED_5 "
                  "AREA_TUTORIAL LEVEL_NUMBER LEVEL_GAME_MODE IS_FIRST_CLEAR LEVEL_PLAY_TYPE PLAYER_LIFE_REMAINS "
                  "TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY"));
    EXPECT_EQ(Int(cleared, "LEVEL_NUMBER"), 1);
    EXPECT_EQ(Int(cleared, "GAME_RESULT_SCORE"), game->Score);
    EXPECT_EQ(Int(cleared, "NUMBER_OF_MOVES_LEFT"), game->remainMoveCount);
    // A win is reported with at least one star: a StarPoint of 0 is sent as 1, while 3 stays 3.
    // The value to sum carries the same number as a float.
    EXPECT_EQ(Int(cleared, "GAME_RESULT_NUMBER_OF_STARS"), std::max(1, game->StarPoint()));
    EXPECT_EQ(cleared->valueToSum, static_cast<float>(std::max(1, game->StarPoint())));
    EXPECT_EQ(Str(cleared, "ITEM_TYPE_USED_1"), "NONE");
    // Read before the profile moved on to level 2.
    EXPECT_EQ(Str(cleared, "IS_FIRST_CLEAR"), "YES");
    EXPECT_EQ(Str(sink->Last("MISC_SHUFFLE_OCCURRED_M"), "DID_CLEAR"), "YES");
    EXPECT_EQ(Box().sessionGameClearCount, 1);
    EXPECT_EQ(Box().didClearLastPlayedLevel, 1);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AppEventTempBox::CountFailStreakKey, -1), 0);

    // The starter pack leads on to the clear popup; its next goes on to level 2.
    ASSERT_EQ(Popups()->CurrentPopupType, PopupType::PopupStarterPack);
    Popups()->CurrentPopup()->OnEventClose();
    ASSERT_EQ(Popups()->CurrentPopupType, PopupType::PopupGameStart);
    // The popup that opened by itself after the win has recorded where an ad watched from it would
    // be reached from.
    EXPECT_EQ(Box().adAccessedBy, AppEventEnums::AdAccessedBy::GameStart_Automatic_Popup);
    // Gives the popup three seconds before its button is clicked.
    driver.Advance(3);
    const size_t before = sink->events.size();
    const int shown = Shown();
    // The click goes through the UI driver and not straight to the handler, so the button has to
    // be found and be clickable.
    ASSERT_TRUE(driver.Click(Popups()->CurrentPopup()->transform()->Find("MainView/groupNext/ButtonNext")->gameObject()));
    EXPECT_EQ(Names(before), (std::vector<std::string>{"TIME_SPENT_M_2", "INTERSTITIAL_AD_WATCHING_M",
                                                       "POPUP_LEVEL_CLEARED"}));
    // `before` is the number of events ahead of the click, so it is also the index of the first
    // event after it.
    EXPECT_EQ(Str(&sink->events[before], "WHERE"), "In-game");
    EXPECT_EQ(Str(sink->Last("INTERSTITIAL_AD_WATCHING_M"), "ACCESSED_BY"), "Level Clear Click Next Button");
    EXPECT_EQ(Str(sink->Last("POPUP_LEVEL_CLEARED"), "PLAYER_ACTION"), "Next");
    EXPECT_EQ(Shown(), shown + 1);
    // The map's number is part of the condition because level 1's game could still be there right
    // after the click.
    ASSERT_TRUE(RunUntil([] { return GameMain::main && MapData::main && MapData::main->gid == 2 &&
                                     GameMain::main->isPlaying; },
                         8));
    EXPECT_EQ(Int(sink->Last("LEVEL_STARTED_M"), "LEVEL_NUMBER"), 2);
    EXPECT_EQ(Box().sessionGamePlayCount, 2);
    EXPECT_EQ(Count("LEVEL_STARTED_M"), 2);
}

// Each way a play ends, in a row on level 1: the streak, the session counts and the failed
// event's quit marker; the first failure is reported once and remembered.
TEST_F(LevelAnalyticsTest, TheCountersFollowAFailStreakQuitsRetriesAndAWin) {
    enum class End { Lose, Quit, Retry, Win };
    // The numbers are the expected totals after the step, carried on from the steps before it.
    struct Step {
        End end;
        int streak, sessionFail, sessionClear, plays;
        const char* quitMarker;  // "DID_PLAYER_QUIT" of the failed event; null: none sent
        int firstFailEvents;
    };
    // Losses raise the streak to 2. The quit and the retry leave it there but still count as
    // session failures, 3 and then 4. The retry step opens a fourth play and restarts it as a
    // fifth. The win is played in that restarted level, so plays stay at 5 while the streak falls
    // to 0.
    const Step steps[] = {
        {End::Lose, 1, 1, 0, 1, "NO", 1},
        {End::Lose, 2, 2, 0, 2, "NO", 1},
        {End::Quit, 2, 3, 0, 3, "YES", 1},
        {End::Retry, 2, 4, 0, 5, "YES-retry", 1},  // the retry starts the level again itself
        {End::Win, 0, 4, 1, 5, nullptr, 1},
    };
    PlayerDataManager::Instance()->IsFirstSession = true;
    GameMain* game = nullptr;
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(&s - steps));
        // A new level is opened on the first step and after each return to the lobby. After the
        // retry the game is still running, so it is used as it is.
        if (!game || !GameMain::main || InLobby()) game = OpenAndStart(1);
        ASSERT_NE(game, nullptr);
        // Taken after the level has started, so events from the start are not searched for the
        // failure.
        const size_t before = sink->events.size();
        switch (s.end) {
            case End::Lose:
                // With no moves left the running game reaches its own game-over popup; closing
                // that popup leads to the lobby.
                game->moveCount = 0;
                ASSERT_TRUE(RunUntil(GameOverOpen, 5));
                Popups()->CurrentPopup()->OnEventClose();
                ASSERT_TRUE(RunUntil(InLobby, 5));
                break;
            case End::Quit:
                game->OnEventExitYes();
                ASSERT_TRUE(RunUntil(InLobby, 5));
                break;
            case End::Retry:
                game->OnEventGameRetry();
                ASSERT_TRUE(RunUntil([] { return Popups()->IsOpendPopupObject(PopupType::PopupGameMessageStart); }, 5));
                // The level was started again before a single move was made, which has an event of
                // its own.
                EXPECT_EQ(Count("LEVEL_RESET_WITHOUT_USING_MOVE_M"), 1);
                // The retry starts the level anew, so the pointer is fetched again before the next
                // step uses it.
                game = GameMain::main.Get();
                // As in OpenAndStart, the goals popup must have opened and closed before the rest
                // is cleared away.
                ASSERT_TRUE(RunUntil([] { return !Popups()->IsOpendPopupObject(PopupType::PopupGameMessageStart); }, 8));
                Popups()->CloseAllPopup(false);
                break;
            case End::Win:
                // The win is called directly, without playing the board. It is the last step, so
                // there is no way back to the lobby to wait for.
                game->PopupOpenWin();
                break;
        }
        EXPECT_EQ(Box().countFailStreak, s.streak);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(AppEventTempBox::CountFailStreakKey, -1), s.streak);
        EXPECT_EQ(Box().sessionGameFailCount, s.sessionFail);
        EXPECT_EQ(Box().sessionGameClearCount, s.sessionClear);
        EXPECT_EQ(Box().sessionGamePlayCount, s.plays);
        EXPECT_EQ(Box().didClearLastPlayedLevel, s.end == End::Win ? 1 : 0);
        // Only this step's events are searched. The sink's Last would also return a failure from
        // an earlier step and hide that the win sent none.
        const AppEvent* failed = nullptr;
        for (size_t i = before; i < sink->events.size(); ++i)
            if (sink->events[i].name == "LEVEL_FAILED_M") failed = &sink->events[i];
        if (s.quitMarker) {
            ASSERT_NE(failed, nullptr);
            EXPECT_EQ(Str(failed, "DID_PLAYER_QUIT"), s.quitMarker);
            EXPECT_EQ(Int(failed, "LEVEL_NUMBER"), 1);
        } else {
            EXPECT_EQ(failed, nullptr);
        }
        EXPECT_EQ(Count("FIRST_TIME_LEVEL_FAILED_M"), s.firstFailEvents);
    }
    // The first failure is marked both in the saved preferences and in the box.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AppEventTempBox::FirstLevelFailKey, 0), 1);
    EXPECT_TRUE(Box().IsFirstLevelFail);
    EXPECT_FALSE(Box().firstSessionFailCheck);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Both endings are called on one level, so neither a clear nor a failure may leave a trace in the
// counters.
TEST_F(LevelAnalyticsTest, ALevelTestPlayedFromTheLevelEditorCountsNothing) {
    GameMain* game = OpenAndStart(1);
    ASSERT_NE(game, nullptr);
    // The level was started as a normal play, so the test compares with the count after that start
    // and not with zero.
    const int plays = Box().sessionGamePlayCount;
    // The level editor is set as the previous scene only now, before the endings are called.
    Scenes()->OldSceneType = SceneType::MapTool;
    const size_t before = sink->events.size();
    game->PopupOpenWin();
    game->PopupOpenLose();
    for (const std::string& name : Names(before)) EXPECT_EQ(name, "TIME_SPENT_M_2");  // only spans end
    EXPECT_EQ(Box().sessionGameClearCount, 0);
    EXPECT_EQ(Box().sessionGameFailCount, 0);
    EXPECT_EQ(Box().sessionGamePlayCount, plays);
    // The key must be missing altogether; a stored 0 would mean the win had been counted.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(AppEventTempBox::CountFailStreakKey));
}

// The five more moves of the game-over popup, bought with coins or with a video: both count
// the continue in the box; only the coins send the purchase events.
TEST_F(LevelAnalyticsTest, AContinueCountsInTheBoxAndOnlyCoinsSendPurchaseEvents) {
    // The exact list of events the continue sends, in order; empty for the video.
    struct Case {
        bool video;
        std::vector<std::string> events;
    };
    for (const Case& c : {Case{false, {"MOVE_PACK_PURCHASED_M", "COIN_CONSUMED_M", "ITEM_INGAME_USED_M"}},
                          Case{true, {}}}) {
        SCOPED_TRACE(c.video ? "video" : "coins");
        // Each case starts with a fresh box. Otherwise the second continue would add to the first
        // and the expected count of 1 would fail.
        AppEventManager::m_TempBox() = AppEventTempBox();
        GameMain* game = OpenAndStart(1);
        ASSERT_NE(game, nullptr);
        const int price =
            ServerDataTable::Instance()->m_dicTableItemShop.at(PopupGameOver::ContinueShopItem).normal_price;
        // The seven extra coins make the balance easy to follow. With a price of 100, the event
        // must report 107 before and 7 after.
        PlayerDataManager::Instance()->SetCoin(price + 7);
        ads->SetRewardedAvailable(true);
        game->moveCount = 0;
        ASSERT_TRUE(RunUntil(GameOverOpen, 5));
        // The popup gets 2.5 seconds to open before it is used.
        driver.Advance(2.5);
        auto* over = dynamic_cast<PopupGameOver*>(Popups()->CurrentPopup());
        ASSERT_NE(over, nullptr);
        // Taken after the popup is up, so only events from the purchase itself are compared.
        const size_t before = sink->events.size();
        if (c.video) {
            over->WatchAd();
            ads->FinishRewarded(true);
            engine::Engine::RunFrames(1);  // the SDK's callback arrives
        } else {
            over->OnEventOK();
        }
        EXPECT_EQ(Names(before), c.events);
        EXPECT_TRUE(Box().isPurchaseInGameOver);
        // Coins and video put the same booster in the list, once.
        EXPECT_EQ(Box().listUsedBoosterOrder, std::vector<BoosterType>{BoosterType::Move5});
        EXPECT_EQ(Box().gameContinueCount, 1);
        if (!c.video) {
            const AppEvent* pack = sink->Last("MOVE_PACK_PURCHASED_M");
            // The purchase being reported is part of its own count, so the first one says 1.
            EXPECT_EQ(Int(pack, "PURCHASE_COUNT_INCLUDING_THIS"), 1);
            EXPECT_EQ(Int(pack, "PLAYER_COIN_BALANCE_BEFORE_EVENT"), price + 7);
            EXPECT_EQ(Int(pack, "PLAYER_COIN_BALANCE_AFTER_EVENT"), 7);
            // Level 1's offer is the one that lists the goals left.
            EXPECT_EQ(Str(pack, "THROUGH_WHERE"), "Game Over Screen - Normal");
            EXPECT_EQ(Str(sink->Last("COIN_CONSUMED_M"), "CATEGORY"), "Move+");
            EXPECT_EQ(Str(sink->Last("ITEM_INGAME_USED_M"), "ITEM_TYPE"), "Move+5");
        }
        // The play has to be running again before it is left. The quit then brings back the lobby,
        // from which the next case starts.
        ASSERT_TRUE(RunUntil([game] { return game->isPlaying && !game->waitContinue; }, 5));
        game->OnEventExitYes();
        ASSERT_TRUE(RunUntil(InLobby, 5));
    }
}

// Opens the clear popup directly and takes the video on its way to the next level.
TEST_F(LevelAnalyticsTest, TheClearPopupsVideoForThreeMovesReportsItsCompletion) {
    GameMain* game = OpenAndStart(1);
    ASSERT_NE(game, nullptr);
    // The balance has a known value, 42, which the completed event must report as the balance
    // before it.
    PlayerDataManager::Instance()->SetCoin(42);
    game->OpenClearPopup();
    ASSERT_EQ(Popups()->CurrentPopupType, PopupType::PopupGameStart);
    driver.Advance(3);
    ads->SetRewardedAvailable(true);
    const size_t before = sink->events.size();
    // ButtonNextAd is the next button that asks for a video first; the plain one beside it is used
    // in the bot's test.
    ASSERT_TRUE(
        driver.Click(Popups()->CurrentPopup()->transform()->Find("MainView/groupNext/ButtonNextAd")->gameObject()));
    EXPECT_EQ(Names(before), std::vector<std::string>{});  // nothing until the video pays
    ads->FinishRewarded(true);
    engine::Engine::RunFrames(1);
    std::vector<std::string> names = Names(before);
    ASSERT_FALSE(names.empty());
    // The completion comes last: the events of leaving the popup and of the next level's way on
    // are sent before it.
    EXPECT_EQ(names.back(), "REWARD_AD_WATCHING_COMPLETED_M_7");
    EXPECT_EQ(Count("POPUP_LEVEL_CLEARED"), 1);
    EXPECT_EQ(Count("INTERSTITIAL_AD_WATCHING_M"), 1);  // the next level's way on
    const AppEvent* done = sink->Last("REWARD_AD_WATCHING_COMPLETED_M_7");
    EXPECT_EQ(KeysOf(done),
              Set("PLAYER_COIN_BALANCE_BEFORE_EVENT ACCESSED_BY DID_PLAYER_EVER_WATCH_AD AD_REWARD_TYPE "
                  "AD_REWARD_TYPE_SPECIFIC DID_PLAYER_EVER_PAY SESSION_COUNT_PLAY PLAYER_DAYS_SINCE_INSTALL "
                  "TIME_STAMP_DAY TIME_STAMP_TIME_IN_A_DAY PLAYER_LEVEL_HIGHEST_PLAYABLE "
                  "PLAYER_HOURS_SINCE_LAST_SESSION_END PLAYER_DAYS_SINCE_LAST_SESSION_END WHERE PLATFORM"));
    EXPECT_EQ(Int(done, "PLAYER_COIN_BALANCE_BEFORE_EVENT"), 42);
    EXPECT_EQ(Str(done, "ACCESSED_BY"), "Level Result Popup");
    EXPECT_EQ(Str(done, "AD_REWARD_TYPE"), "Etc");
    EXPECT_EQ(Str(done, "AD_REWARD_TYPE_SPECIFIC"), "");
    // The reward is kept in a static flag of GameMain, so it does not belong to the game object of
    // the level being left.
    EXPECT_TRUE(GameMain::rewardMove3ByADStart);
    // A second completion of the same video pays nothing more.
    ads->FinishRewarded(true);
    engine::Engine::RunFrames(1);
    EXPECT_EQ(Count("REWARD_AD_WATCHING_COMPLETED_M_7"), 1);
}

// The interstitial gates of the ways out of a level: one pass each, two for a retry (its own
// and its quit's).
TEST_F(LevelAnalyticsTest, EachWayOutOfALevelPassesItsInterstitialGates) {
    enum class Way { Quit, Retry, Lose, ClearClose, ClearNext };
    // `passes` is the number of interstitials the way out must show. SetUp's rates let each gate
    // pass show one, so the shown count stands for the passes.
    struct Case {
        const char* name;
        Way way;
        int passes;
    };
    for (const Case& c : {Case{"quit", Way::Quit, 1}, Case{"retry", Way::Retry, 2}, Case{"lose", Way::Lose, 1},
                          Case{"clear popup closed", Way::ClearClose, 1},
                          Case{"clear popup next", Way::ClearNext, 1}}) {
        SCOPED_TRACE(c.name);
        GameMain* game = OpenAndStart(1);
        ASSERT_NE(game, nullptr);
        ads->SetInterstitialReady(true);
        // The counter runs on through all cases, so each one measures only the difference from
        // here.
        const int shown = Shown();
        switch (c.way) {
            case Way::Quit: game->OnEventExitYes(); break;
            case Way::Retry: game->OnEventGameRetry(); break;
            case Way::Lose:
                // A loss is brought about by taking the moves away, and the gate belongs to
                // closing the game-over popup.
                game->moveCount = 0;
                ASSERT_TRUE(RunUntil(GameOverOpen, 5));
                Popups()->CurrentPopup()->OnEventClose();
                break;
            case Way::ClearClose:
            case Way::ClearNext:
                game->OpenClearPopup();
                ASSERT_EQ(Popups()->CurrentPopupType, PopupType::PopupGameStart);
                // Closing the clear popup leads out of the level and its OK goes on to the next
                // one; each passes one gate.
                if (c.way == Way::ClearClose)
                    Popups()->CurrentPopup()->OnEventClose();
                else
                    Popups()->CurrentPopup()->OnEventOK();
                break;
        }
        // Checked before any further frame runs, so the gates must have been passed within the
        // calls themselves. The quit further down shows its own interstitial, which this
        // difference must not include.
        EXPECT_EQ(Shown() - shown, c.passes);
        ASSERT_TRUE(RunUntil([] { return !Scenes()->IsLoadingScene; }, 5));
        // A retry or the next level ends in a game scene and not in the lobby. Leaving it here
        // lets the next case start from the lobby like the others.
        if (!InLobby() && GameMain::main) {
            GameMain::main->OnEventExitYes();
            ASSERT_TRUE(RunUntil(InLobby, 5));
        }
    }
}

}  // namespace
