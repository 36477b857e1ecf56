// The first start of a new player in one process, as the window runs it: the boot, the intro
// story to its end, the first red packet opened and closed, Play on the lobby, then the
// level 1 swipe the tutorial shows. The board must be drawn and play, and nothing may be
// drawn at a scale left over from an earlier scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "board/BoardManager.h"
#include "board/GameMain.h"
#include "board/cells/Slot.h"
#include "board/chips/Chip.h"
#include "board/level/MapData.h"
#include "core/SceneControlManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Bitmap.h"
#include "engine/ui/Camera.h"
#include "engine/ui/SpriteArt.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiRuntime.h"
#include "engine/ui/WindowFrontEnd.h"
#include "redpacket/UILoginReward.h"
#include "sdk/AttributionSdk.h"
#include "tests/core/BootFixture.h"
#include "ui/PopupManager.h"
#include "screens/hud/CPanelGameUI.h"
#include "screens/hud/InGameUIOrientation.h"
#include "ui/PopupType.h"
#include "ui/ViewContoller.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// Resident memory of this process in MB.
double ResidentMegabytes() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
        std::getline(in, key);
    }
    return 0;
}

class FirstStartTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        engine::detail::EnsureUiRuntime();
        engine::Device::SetScreenSize(kWidth, kHeight);
        // As the desktop game has it: an organic install, reported at once, lets the reward
        // session log in. The store version check stays on this machine.
        auto attribution = std::make_shared<sdk::FakeAttributionSdk>();
        attribution->SetConversionData(R"({"af_status":"Organic"})");
        sdk::AttributionSdk::Install(attribution);
        storePage_ = engine::Settings::Get("version.storePageUrl");
        engine::Settings::Set("version.storePageUrl", "http://127.0.0.1:9/");
    }
    void TearDown() override {
        sdk::AttributionSdk::Install(nullptr);
        if (storePage_) engine::Settings::Set("version.storePageUrl", *storePage_);
        engine::Device::SetScreenSize(640, 1136);
        BootTest::TearDown();
    }
    std::optional<engine::Json> storePage_;
    static bool LobbyShown() {
        SceneControlManager* m = SceneControlManager::instance.Get();
        return m && m->CurrentSceneType == SceneType::Lobby && !m->IsLoadingScene;
    }
    static UILoginReward* Packet() {
        return dynamic_cast<UILoginReward*>(ViewContoller::FindView(ENUM_VIEWS::OpenRedpack));
    }
    // Boot to the lobby through the intro, then the first red packet opened until its close
    // button shows.
    void ThroughTheIntroToTheOpenedPacket() {
        BootGame();
        ASSERT_TRUE(engine::Engine::RunUntil(LobbyShown, 60.0)) << "the intro never reached the lobby";
        ASSERT_TRUE(engine::Engine::RunUntil([] { return Packet() != nullptr; }, 10.0)) << "no first red packet\n" << Lines();
        driver.Advance(1.2);  // it grows in over 1 s
        UILoginReward* packet = Packet();
        ASSERT_TRUE(packet->shakeRedpack);
        ASSERT_TRUE(driver.Click(packet->shakeRedpack->gameObject()));
        ASSERT_TRUE(engine::Engine::RunUntil(
            [] { return Packet() && Packet()->btnClose && Packet()->btnClose->activeInHierarchy(); }, 5.0));
    }
    std::string Lines() const {
        std::string all;
        for (const auto& l : infos) all += l + "\n";
        for (const auto& l : errors) all += "error: " + l + "\n";
        return all;
    }
    engine::UiDriver driver;
};

TEST_F(FirstStartTest, TheIntroThePacketAndPlayLeadToALevel1BoardThatIsDrawnAndPlays) {
    ThroughTheIntroToTheOpenedPacket();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver.Click(Packet()->btnClose.Get()));
    ASSERT_TRUE(engine::Engine::RunUntil([] { return Packet() == nullptr; }, 2.0));
    driver.Advance(0.5);
    const double lobbyMb = ResidentMegabytes();

    engine::GameObject* play = engine::GameObject::Find("SceneLobby/LobbyCanvas/LobbyManager/panelMenu/ButtonPlay");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(driver.Click(play));
    // Through the fade the HUD shows the level's own moves and goals, never the template's.
    const std::string levelMoves = std::to_string(MapData::main->moveCount);
    int hudFrames = 0;
    for (int f = 0; f < 300 && !(hudFrames > 0 && !SceneControlManager::instance->IsLoadingScene); ++f) {
        driver.Frames(1);
        CPanelGameUI* hud = CPanelGameUI::Instance.Get();
        if (!hud || !hud->varPortrait || !hud->varPortrait->TextMoveCount) continue;
        ++hudFrames;
        EXPECT_EQ(hud->varPortrait->TextMoveCount->GetText(), levelMoves) << "frame " << f;
        EXPECT_FALSE(hud->varPortrait->dicCollectObjs.empty()) << "frame " << f;
    }
    ASSERT_GT(hudFrames, 0);
    ASSERT_TRUE(engine::Engine::RunUntil(
        [] { return SceneControlManager::instance->CurrentSceneType == SceneType::Game && GameMain::main; }, 10.0));
    GameMain* game = GameMain::main.Get();
    PopupManager* popups = PopupManager::instance.Get();
    ASSERT_TRUE(engine::Engine::RunUntil([popups] { return !popups->IsOpendPopupObject(PopupType::PopupGameMessageStart); }, 10.0));
    ASSERT_TRUE(engine::Engine::RunUntil([game] { return game->isPlaying && game->isTurnResultEnd && GameMain::CanIWait(); }, 10.0));
    // The tutorial's picture is put away as a player would.
    for (int i = 0; i < 3 && popups->IsOpenPopupNow(); ++i) {
        driver.Advance(1);
        driver.PressBack();
        driver.Advance(0.5);
    }
    ASSERT_FALSE(popups->IsOpenPopupNow());

    BoardManager* board = BoardManager::main.Get();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->boardData);
    // The board is drawn where its cells are: chips of several colours in the board's area.
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    engine::Vector3 low = cam->WorldToScreenPoint(board->GetSlotPosition(0, 0));
    engine::Vector3 high = cam->WorldToScreenPoint(board->GetSlotPosition(MapData::MaxWidth - 1, MapData::MaxHeight - 1));
    ASSERT_GT(high.x - low.x, kWidth / 2.0f) << "the board is not laid out on the screen";
    ASSERT_GE(low.x, 0.0f);
    ASSERT_LE(high.x, static_cast<float>(kWidth));
    engine::Bitmap shot;
    ASSERT_TRUE(engine::RenderToBitmap(shot, kWidth, kHeight));
    int red = 0, green = 0, yellow = 0;
    const int y0 = kHeight - static_cast<int>(high.y), y1 = kHeight - static_cast<int>(low.y);
    for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y)
        for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
            const uint8_t* p = shot.data() + (static_cast<size_t>(y) * kWidth + x) * 4;
            if (p[0] > 180 && p[1] < 110 && p[2] < 110) ++red;
            if (p[1] > 150 && p[0] < 120 && p[2] < 120) ++green;
            if (p[0] > 200 && p[1] > 170 && p[2] < 100) ++yellow;
        }
    EXPECT_GT(red, 500);
    EXPECT_GT(green, 500);
    EXPECT_GT(yellow, 500);

    // The swipe the tutorial shows lines up a match and scores.
    const int x1 = board->boardData->tutorial1X, y1t = board->boardData->tutorial1Y;
    const int x2 = board->boardData->tutorial2X, y2t = board->boardData->tutorial2Y;
    ASSERT_NE(x1, -1) << "level 1 shows no swipe";
    Slot* from = board->GetSlot(x1, y1t);
    Slot* to = board->GetSlot(x2, y2t);
    ASSERT_TRUE(from && to && from->GetChip());
    const int score = game->Score, moves = game->moveCount;
    driver.DragAt(engine::Vector2(cam->WorldToScreenPoint(from->transform()->position())),
                  engine::Vector2(cam->WorldToScreenPoint(to->transform()->position())), 6);
    ASSERT_TRUE(engine::Engine::RunUntil([game, moves] { return game->moveCount == moves - 1; }, 2.0)) << "the swipe was not played";
    ASSERT_TRUE(engine::Engine::RunUntil([game] { return game->isTurnResultEnd && GameMain::CanIWait(); }, 10.0));
    EXPECT_GT(game->Score, score);

    // Nothing was drawn larger than the screen, and the level took no more than a level needs.
    EXPECT_LE(engine::SpriteArt::LargestRasterSide(), std::max(kWidth, kHeight) + std::max(kWidth, kHeight) / 32);
    const double levelMb = ResidentMegabytes();
    std::printf("resident memory: lobby %.0f MB, level %.0f MB\n", lobbyMb, levelMb);
    EXPECT_LT(levelMb - lobbyMb, 400.0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(FirstStartTest, TheBackKeyOnTheFirstRedPacketLeavesTheGameRunning) {
    ThroughTheIntroToTheOpenedPacket();
    if (HasFatalFailure()) return;
    driver.PressBack();
    driver.Advance(0.5);
    EXPECT_FALSE(engine::Application::quitRequested());
    EXPECT_NE(Packet(), nullptr) << "the back key closed the red packet";
    EXPECT_EQ(SceneControlManager::instance->CurrentSceneType, SceneType::Lobby);
}

}  // namespace
