// The first level as the game opens it: the game scene's HUD is reset for the level and slid
// in, the board lies between its top blocks and its booster bar, and the HUD's cameras leave
// the board to the game camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/LeanBoot.h"
#include "board/BoardManager.h"
#include "board/cells/Slot.h"
#include "board/level/MapData.h"
#include "engine/Engine.h"
#include "engine/platform/Device.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiRuntime.h"
#include "tests/core/StoreFixture.h"
#include "ui/CPanelGameUI.h"
#include "ui/hud/InGameUIOrientation.h"

namespace {

struct GameScreenSize {
    int w, h;
};

class GameSceneHudTest : public StoreTest, public ::testing::WithParamInterface<GameScreenSize> {
protected:
    void TearDown() override {
        engine::Device::SetScreenSize(640, 1136);
        StoreTest::TearDown();
    }
    static engine::Rect ScreenRect(engine::GameObject* go) {
        engine::RectTransform* rt = go->rectTransform();
        engine::Rect r = rt->rect();
        engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>(true);
        engine::Camera* cam = canvas ? canvas->rootCanvas()->renderCamera() : nullptr;
        auto at = [&](float x, float y) {
            return engine::RectTransformUtility::WorldToScreenPoint(cam, rt->TransformPoint(engine::Vector3(x, y, 0)));
        };
        engine::Vector2 a = at(r.x, r.y), b = at(r.x + r.width, r.y + r.height);
        return engine::Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    }
    std::string Errors() const {
        std::string all;
        for (const auto& e : errors) all += e + "\n";
        return all;
    }
};

TEST_P(GameSceneHudTest, LevelOneShowsItsHudAroundTheBoard) {
    const GameScreenSize s = GetParam();
    engine::detail::EnsureUiRuntime();
    engine::Device::SetScreenSize(s.w, s.h);
    std::string error;
    ASSERT_TRUE(app::BootLean(error)) << error;
    ASSERT_TRUE(app::OpenLevel(1, error)) << error;
    engine::Engine::RunFor(3.0, 50.0);
    // The goals intro has no template yet; its opening logs one line and the level goes on.
    std::erase_if(errors, [](const std::string& e) { return e.find("popup 5 has no template") != std::string::npos; });
    EXPECT_TRUE(errors.empty()) << Errors();

    CPanelGameUI* hud = CPanelGameUI::Instance.Get();
    ASSERT_NE(hud, nullptr);
    InGameUIOrientationPortrait* layout = hud->varPortrait.Get();
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(MapData::main);
    EXPECT_EQ(layout->TextLevel->text, "Level 1");
    EXPECT_EQ(layout->TextMoveCount->text, std::to_string(MapData::main->moveCount));
    int goals = 0;
    for (const MapDataCollectBlock& g : MapData::main->collectBlocks) goals += !g.blockType.empty() && g.count > 0;
    EXPECT_EQ(static_cast<int>(layout->dicCollectObjs.size()), goals);
    EXPECT_GT(goals, 0);
    EXPECT_TRUE(layout->isShowUITween);

    // The board is placed where the HUD asks, and on screen it lies between the top blocks and
    // the booster bar.
    BoardManager* board = BoardManager::main.Get();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->slotGroup.Get(), nullptr);
    EXPECT_NEAR(board->slotGroup->transform()->position().y, CPanelGameUI::GetBoardPosition().y, 0.01f);
    const engine::Rect top = ScreenRect(layout->PositionTopInfo->gameObject());
    const engine::Rect level = ScreenRect(layout->TweenValueLevelInfo->gameObject());
    const engine::Rect bar = ScreenRect(layout->TweenValueBoosterButton->gameObject());
    float highest = -1e9f, lowest = 1e9f;
    for (Slot* slot : board->AllSlots()) {
        auto at = engine::UiDriver::ScreenPoint(slot->gameObject());
        ASSERT_TRUE(at.has_value());
        highest = std::max(highest, at->y + 34);
        lowest = std::min(lowest, at->y - 34);
    }
    EXPECT_LT(highest, std::min(top.yMin(), level.yMin())) << "the board's top row runs under the top blocks";
    EXPECT_GT(lowest, bar.yMax()) << "the board's bottom row runs under the booster bar";

    // The HUD's cameras draw the UI layer only: the board is the game camera's.
    for (engine::Camera* cam : engine::Camera::allCameras()) {
        if (cam == engine::Camera::main()) continue;
        EXPECT_EQ(cam->cullingMask & 1, 0) << cam->gameObject()->name() << " would draw the board again";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GameSceneHudTest,
                         ::testing::Values(GameScreenSize{720, 1280}, GameScreenSize{720, 1600}, GameScreenSize{768, 1024}),
                         [](const ::testing::TestParamInfo<GameScreenSize>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
