// A level from its goals intro to its result through the level popups, in the game scene as
// the app boots it: the bot playing level 1, the clear popup's next level, and a lost level
// continued with coins, then lost to the lobby.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LeanBoot.h"
#include "board/AnimationAssistant.h"
#include "board/BoardBot.h"
#include "board/ControlAssistant.h"
#include "board/GameMain.h"
#include "board/SceneGame.h"
#include "board/level/MapData.h"
#include "core/PlayerDataManager.h"
#include "core/SceneControlManager.h"
#include "core/ServerDataTable.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/platform/Device.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiRuntime.h"
#include "tests/ui/BootedGameFixture.h"
#include "ui/PopupManager.h"
#include "screens/popups/PopupGameOver.h"

namespace {

class LevelFlowTest : public BootedGameTest {
protected:
    void SetUp() override {
        BootedGameTest::SetUp();
        info_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Info && line.find("GameMain: ") != std::string::npos) lines.push_back(line);
        });
    }
    void TearDown() override {
        engine::Log::RemoveListener(info_);
        BootedGameTest::TearDown();
    }
    // Level `n` in the game scene, its goals intro sent away and the play begun.
    GameMain* OpenAndStart(int n) {
        std::string error;
        EXPECT_TRUE(app::OpenLevel(n, error)) << error;
        EXPECT_TRUE(RunUntil([] { return Popups()->IsOpendPopupObject(PopupType::PopupGameMessageStart); }, 5));
        EXPECT_TRUE(RunUntil([] { return !Popups()->IsOpendPopupObject(PopupType::PopupGameMessageStart); }, 8));
        GameMain* game = GameMain::main.Get();
        EXPECT_TRUE(game && RunUntil([game] { return game->isPlaying && game->isTurnResultEnd; }, 5));
        return game;
    }
    bool Has(const std::string& what) const {
        for (const auto& l : lines)
            if (l.find(what) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
    engine::UiDriver driver;

private:
    int info_ = 0;
};

TEST_F(LevelFlowTest, TheBotSeesTheGoalsIntroBeforeItsFirstSwapAndEndsInTheClearPopup) {
    std::string error;
    ASSERT_TRUE(app::OpenLevel(1, error)) << error;
    ASSERT_TRUE(RunUntil([] { return GameMain::main.Get() != nullptr; }, 3));
    GameMain* game = GameMain::main.Get();
    engine::Random::InitState(1);
    // The scene's own board input and swap animator play the bot's swipes.
    ASSERT_TRUE(ControlAssistant::main && AnimationAssistant::main);
    BoardBot* bot = game->gameObject()->AddComponent<BoardBot>();
    ASSERT_TRUE(RunUntil([] { return MapData::main && GameMain::main && GameMain::main->moveCount > 0; }, 3));
    const int startMoves = game->moveCount;
    bool introSeen = false, tutorialSeen = false, swappedDuringIntro = false;
    engine::Engine::RunUntil(
        [&] {
            PopupManager* p = Popups();
            const bool intro = p->IsOpendPopupObject(PopupType::PopupGameMessageStart);
            introSeen = introSeen || intro;
            tutorialSeen = tutorialSeen || p->IsOpendPopupObject(PopupType::PopupLiteTutorial);
            if (game->moveCount < startMoves && (intro || !introSeen)) swappedDuringIntro = true;
            return bot->Done();
        },
        bot->HangSeconds(), 50.0);
    ASSERT_TRUE(bot->Done()) << BoardBot::ResultLine(bot->GetResult());
    EXPECT_EQ(bot->GetResult().result, "win") << BoardBot::ResultLine(bot->GetResult());
    EXPECT_TRUE(introSeen);
    EXPECT_TRUE(tutorialSeen);  // level 1 is the first tutorial level
    EXPECT_FALSE(swappedDuringIntro);
    EXPECT_LT(game->moveCount, startMoves);
    // Level 1 won: the starter pack is offered first, and its close leads on to the clear popup.
    ASSERT_EQ(Popups()->CurrentPopupType, PopupType::PopupStarterPack);
    EXPECT_FALSE(Has("the clear popup opens"));
    Popups()->CurrentPopup()->OnEventClose();
    EXPECT_EQ(Popups()->CurrentPopupType, PopupType::PopupGameStart);
    EXPECT_TRUE(Has("the goals intro opens"));
    EXPECT_TRUE(Has("the clear popup opens"));
}

TEST_F(LevelFlowTest, TheClearPopupsNextStartsTheNextLevel) {
    GameMain* game = OpenAndStart(1);
    ASSERT_NE(game, nullptr);
    game->OpenClearPopup();
    ASSERT_EQ(Popups()->CurrentPopupType, PopupType::PopupGameStart);
    driver.Advance(3);
    ASSERT_TRUE(driver.Click(Popups()->CurrentPopup()->transform()->Find("MainView/groupNext/ButtonNext")->gameObject()));
    ASSERT_TRUE(RunUntil([] { return !Scenes()->IsLoadingScene && GameMain::main && MapData::main &&
                                     MapData::main->gid == 2; },
                         5));
    EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::Game);
    // Level 2 begins with its own goals intro.
    EXPECT_TRUE(RunUntil([] { return Popups()->IsOpendPopupObject(PopupType::PopupGameMessageStart); }, 5));
    EXPECT_EQ(PlayerDataManager::Instance()->lastPlayedLevel, 2);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A level read from a file plays as the file has it, not as the level table's record of its gid.
TEST_F(LevelFlowTest, AGivenLevelPlaysAsGivenNotAsTheTableHasItsGid) {
    LevelResult<MapData> loaded = MapData::Load(1);
    ASSERT_TRUE(loaded) << loaded.error();
    auto level = std::make_shared<MapData>(loaded.take());
    ASSERT_NE(level->moveCount, 7);
    level->moveCount = 7;
    std::string error;
    ASSERT_TRUE(app::OpenGivenLevel(level, error)) << error;
    ASSERT_TRUE(RunUntil([] { return !Scenes()->IsLoadingScene && GameMain::main && GameMain::main->isPlaying; }, 8));
    EXPECT_EQ(GameMain::main->moveCount, 7);
    // Used once: the next show reads the table's record again.
    EXPECT_FALSE(SceneGame::playChosenLevelAsIs);
}

TEST_F(LevelFlowTest, ALostLevelContinuesWithCoinsThenLosesToTheLobby) {
    GameMain* game = OpenAndStart(1);
    ASSERT_NE(game, nullptr);
    const int price = ServerDataTable::Instance()->m_dicTableItemShop.at(PopupGameOver::ContinueShopItem).normal_price;
    PlayerDataManager::Instance()->SetCoin(price);
    // Out of moves with the goals unmet: the play routine offers the continue.
    game->moveCount = 0;
    ASSERT_TRUE(RunUntil([] { return Popups()->IsOpendPopupObject(PopupType::PopupGameOver) ||
                                     Popups()->IsOpendPopupObject(PopupType::PopupGameOverCollectInfo); },
                         5));
    EXPECT_TRUE(game->waitContinue);
    driver.Advance(2.5);
    auto* over = dynamic_cast<PopupGameOver*>(Popups()->CurrentPopup());
    ASSERT_NE(over, nullptr);
    ASSERT_TRUE(driver.Click(over->ObjNormalButton.Get()));
    EXPECT_EQ(PlayerDataManager::Instance()->coin, 0);
    // The 5 moves land (with their flight when a HUD shows them) and the play goes on.
    ASSERT_TRUE(RunUntil([game] { return game->moveCount == 5; }, 4));
    EXPECT_FALSE(game->waitContinue);
    EXPECT_TRUE(game->isPlaying);
    EXPECT_EQ(game->resultCount, 0);

    // Lost again: declined this time, back to the map.
    game->moveCount = 0;
    ASSERT_TRUE(RunUntil([] { return Popups()->CurrentPopup() && dynamic_cast<PopupGameOver*>(Popups()->CurrentPopup()); }, 5));
    driver.Advance(2.5);
    driver.PressBack();
    EXPECT_EQ(game->resultCount, 1);
    ASSERT_TRUE(RunUntil([] { return Scenes()->CurrentSceneType == SceneType::Lobby && !Scenes()->IsLoadingScene; }, 5));
    EXPECT_FALSE(Popups()->IsOpenPopupNow());
}

TEST_F(LevelFlowTest, TheQuitPopupsRetryStartsTheLevelOverAndQuitLeavesForTheLobby) {
    GameMain* game = OpenAndStart(1);
    ASSERT_NE(game, nullptr);
    game->moveCount = 3;
    Popups()->CloseAllPopup(false);  // the first level's lite tutorial
    driver.PressBack();
    ASSERT_EQ(Popups()->CurrentPopupType, PopupType::PopupGameQuit);
    driver.Advance(1);
    ASSERT_TRUE(driver.Click(Popups()->CurrentPopup()->transform()->Find("ObjectMainView/Buttons/ObjRetryButton")->gameObject()));
    // A fresh play of the same level, with its own goals intro and all its moves.
    ASSERT_TRUE(RunUntil([] { return Popups()->IsOpendPopupObject(PopupType::PopupGameMessageStart); }, 5));
    ASSERT_NE(GameMain::main.Get(), nullptr);
    EXPECT_EQ(MapData::main->gid, 1);
    EXPECT_EQ(GameMain::main->moveCount, MapData::main->moveCount);
    EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::Game);

    ASSERT_TRUE(RunUntil([] { return !Popups()->IsOpendPopupObject(PopupType::PopupGameMessageStart); }, 8));
    Popups()->CloseAllPopup(false);
    driver.PressBack();
    ASSERT_EQ(Popups()->CurrentPopupType, PopupType::PopupGameQuit);
    driver.Advance(1);
    ASSERT_TRUE(driver.Click(Popups()->CurrentPopup()->transform()->Find("ObjectMainView/Buttons/ObjQuitButton")->gameObject()));
    ASSERT_TRUE(RunUntil([] { return Scenes()->CurrentSceneType == SceneType::Lobby && !Scenes()->IsLoadingScene; }, 5));
    EXPECT_FALSE(Popups()->IsOpenPopupNow());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LevelFlowTest, ALevelWithoutItsPopupsStillStartsAndLoses) {
    PopupList* list = Popups()->m_PopupList.Get();
    ASSERT_NE(list, nullptr);
    for (PopupType t : {PopupType::PopupGameMessageStart, PopupType::PopupGameOver, PopupType::PopupGameOverCollectInfo})
        list->dicPopupList.erase(t);
    std::string error;
    ASSERT_TRUE(app::OpenLevel(1, error)) << error;
    // The intro's close action runs in its place: the play begins and the tutorial opens.
    ASSERT_TRUE(RunUntil([] { return GameMain::main && GameMain::main->isPlaying &&
                                     Popups()->IsOpendPopupObject(PopupType::PopupLiteTutorial); },
                         5));
    GameMain* game = GameMain::main.Get();
    Popups()->CloseAllPopup(false);
    game->moveCount = 0;
    // The offer's close action runs in its place: the level is lost once, and left.
    ASSERT_TRUE(RunUntil([game] { return game->resultCount > 0; }, 5));
    driver.Frames(3);
    EXPECT_EQ(game->resultCount, 1);
    EXPECT_FALSE(game->waitContinue);
    ASSERT_TRUE(RunUntil([] { return Scenes()->CurrentSceneType == SceneType::Lobby && !Scenes()->IsLoadingScene; }, 5));
    std::erase_if(errors, [](const std::string& e) { return e.find("has no template") != std::string::npos; });
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
