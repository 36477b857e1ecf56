// The first level as the game opens it: the game scene's HUD is reset for the level and slid
// in, the board lies between its top blocks and its booster bar, and the HUD's cameras leave
// the board to the game camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/LeanBoot.h"
#include "board/BoardManager.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotGenerator.h"
#include "board/chips/Chip.h"
#include "board/level/MapData.h"
#include "engine/Engine.h"
#include "engine/platform/Device.h"
#include "engine/ui/Bitmap.h"
#include "engine/ui/Camera.h"
#include "engine/ui/SpriteArt.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiRuntime.h"
#include "engine/ui/WindowFrontEnd.h"
#include "tests/core/StoreFixture.h"
#include "screens/hud/Booster.h"
#include "tests/support/ScreenRect.h"
#include "screens/hud/CPanelGameUI.h"
#include "ui/PopupManager.h"
#include "screens/hud/InGameUIBoosterUsingGuide.h"
#include "screens/hud/InGameUIOrientation.h"

using testsupport::ScreenRect;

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
    std::string Errors() const {
        std::string all;
        for (const auto& e : errors) all += e + "\n";
        return all;
    }
    // Level 1 opened on the screen of the test, its HUD slid in.
    void OpenLevelOne() {
        const GameScreenSize s = GetParam();
        engine::detail::EnsureUiRuntime();
        engine::Device::SetScreenSize(s.w, s.h);
        std::string error;
        ASSERT_TRUE(app::BootLean(error)) << error;
        ASSERT_TRUE(app::OpenLevel(1, error)) << error;
        engine::Engine::RunFor(3.0, 50.0);
    }
};

bool Near(engine::DrawColor c, int r, int g, int b) {
    return std::abs(c.r - r) <= 12 && std::abs(c.g - g) <= 12 && std::abs(c.b - b) <= 12;
}

TEST_P(GameSceneHudTest, LevelOneShowsItsHudAroundTheBoard) {
    ASSERT_NO_FATAL_FAILURE(OpenLevelOne());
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

TEST_P(GameSceneHudTest, TheOptionButtonStandsInsideTheBoosterBar) {
    ASSERT_NO_FATAL_FAILURE(OpenLevelOne());
    InGameUIOrientationPortrait* layout = CPanelGameUI::Instance->varPortrait.Get();
    ASSERT_NE(layout, nullptr);
    const engine::Rect bar = ScreenRect(layout->TweenValueBoosterButton->gameObject());
    const engine::Rect gear = ScreenRect(layout->TweenValueOption->gameObject());
    EXPECT_GE(gear.xMin(), bar.xMin());
    EXPECT_LE(gear.xMax(), bar.xMax());
    EXPECT_GE(gear.yMin(), bar.yMin());
    EXPECT_LE(gear.yMax(), bar.yMax());
    // And it leaves the first booster button its room.
    ASSERT_FALSE(layout->boosterUI.empty());
    const engine::Rect first = ScreenRect(layout->boosterUI[0]->gameObject());
    EXPECT_LE(gear.xMax(), first.xMin() + 1);
}

// The hammer's hint stands in the gap between the level block and the board, the backdrop
// frames the booster bar.
TEST_P(GameSceneHudTest, TheHammerHintCoversNeitherTheLevelBlockNorTheBoard) {
    ASSERT_NO_FATAL_FAILURE(OpenLevelOne());
    CPanelGameUI* hud = CPanelGameUI::Instance.Get();
    InGameUIOrientationPortrait* layout = hud->varPortrait.Get();
    ASSERT_NE(layout, nullptr);
    ASSERT_FALSE(layout->boosterUI.empty());
    Booster* hammer = layout->boosterUI[0]->booster.Get();
    ASSERT_NE(hammer, nullptr);
    ASSERT_EQ(hammer->boosterType, BoosterType::Hammer);
    hammer->UseBooster(true);
    engine::Engine::RunFor(0.5, 50.0);
    InGameUIBoosterUsingGuide* guide = hud->boosterGuide.Get();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(guide->gameObject()->activeInHierarchy());
    engine::GameObject* bubble = guide->textGuide->transform()->parent()->gameObject();
    const engine::Rect hint = ScreenRect(bubble);
    const engine::Rect level = ScreenRect(layout->TweenValueLevelInfo->gameObject());
    float boardTop = -1e9f;
    for (Slot* slot : BoardManager::main->AllSlots()) boardTop = std::max(boardTop, engine::UiDriver::ScreenPoint(slot->gameObject())->y);
    boardTop += 34 * engine::Camera::main()->pixelRect().height / (2 * engine::Camera::main()->orthographicSize);
    EXPECT_LE(hint.yMax(), level.yMin()) << "the hint covers the level block";
    EXPECT_GE(hint.yMin(), boardTop) << "the hint covers the board's top row";
    EXPECT_GE(hint.height, 48.0f) << "the hint is squeezed flat";
    const engine::Rect bar = ScreenRect(layout->TweenValueBoosterButton->gameObject());
    const engine::Rect back = ScreenRect(guide->bg.Get());
    EXPECT_NEAR(back.center().y, bar.center().y, 1.0f);
    EXPECT_GE(back.xMin(), 0.0f) << "the backdrop runs off the screen";
    EXPECT_LE(back.xMax(), static_cast<float>(GetParam().w)) << "the backdrop runs off the screen";
}

// The background keeps the shape it is drawn in on every screen, filling it: round shapes
// stay round; the copies that cover parts of the board lie exactly on it.
TEST_P(GameSceneHudTest, TheBackgroundCoversTheScreenAtItsOwnShape) {
    ASSERT_NO_FATAL_FAILURE(OpenLevelOne());
    const GameScreenSize s = GetParam();
    CPanelGameUI* hud = CPanelGameUI::Instance.Get();
    ASSERT_NE(hud->ImageGameBG.Get(), nullptr);
    auto native = engine::SpriteArt::NativeSize(hud->ImageGameBG->sprite->file);
    ASSERT_TRUE(native.has_value());
    const engine::Rect bg = ScreenRect(hud->ImageGameBG->gameObject());
    EXPECT_NEAR(bg.width / bg.height, native->x / native->y, 0.01f);
    EXPECT_LE(bg.xMin(), 0.5f);
    EXPECT_LE(bg.yMin(), 0.5f);
    EXPECT_GE(bg.xMax(), s.w - 0.5f);
    EXPECT_GE(bg.yMax(), s.h - 0.5f);
    const engine::Rect cover = ScreenRect(hud->ImageBoardCover->gameObject());
    EXPECT_NEAR(cover.xMin(), bg.xMin(), 0.5f);
    EXPECT_NEAR(cover.yMin(), bg.yMin(), 0.5f);
    EXPECT_NEAR(cover.width, bg.width, 0.5f);
    EXPECT_NEAR(cover.height, bg.height, 0.5f);
}

// A board as wide as the level allows fills the screen's width: its frame, dark outer line
// included, still stands on the screen on both sides.
TEST_P(GameSceneHudTest, TheBoardFrameStaysWholeOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(OpenLevelOne());
    const GameScreenSize s = GetParam();
    BoardManager* board = BoardManager::main.Get();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->boardData, nullptr);
    const int w = board->boardData->width;
    ASSERT_EQ(w, 9) << "level 1 is expected to be a full-width board";
    engine::Bitmap shot;
    ASSERT_TRUE(engine::RenderToBitmap(shot, s.w, s.h));
    for (Slot* slot : {board->GetSlot(0, 0), board->GetSlot(w - 1, 0)}) {
        ASSERT_NE(slot, nullptr);
        auto centre = engine::UiDriver::ScreenPoint(slot->gameObject());
        ASSERT_TRUE(centre.has_value());
        const int row = s.h - 1 - static_cast<int>(centre->y);
        const bool left = slot->x == 0;
        const int edge = left ? 0 : s.w - 1, step = left ? 1 : -1;
        const engine::DrawColor atEdge = shot.At(edge, row);
        EXPECT_FALSE(Near(atEdge, 0xC9, 0xBC, 0xFF) || Near(atEdge, 0xFF, 0xFF, 0xFF))
            << (left ? "left" : "right") << ": the frame's light band runs into the screen edge";
        bool dark = false;
        for (int x = edge; x != static_cast<int>(centre->x) && !dark; x += step) dark = Near(shot.At(x, row), 0x2A, 0x1F, 0x6E);
        EXPECT_TRUE(dark) << (left ? "left" : "right") << ": no outer line of the frame on the screen";
    }
}

// New chips appear above the generators of the top row, outside the board: there the HUD
// covers them with the background, so they slide in from behind the frame.
TEST_P(GameSceneHudTest, ChipsEnteringTheBoardAreHiddenUntilTheyCrossItsEdge) {
    ASSERT_NO_FATAL_FAILURE(OpenLevelOne());
    const GameScreenSize s = GetParam();
    CPanelGameUI* hud = CPanelGameUI::Instance.Get();
    BoardManager* board = BoardManager::main.Get();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(hud->ImageBoardCover.Get(), nullptr);
    EXPECT_TRUE(hud->ImageBoardCover->gameObject()->activeInHierarchy());

    // One box over each generator, none over a cell of the board.
    const std::vector<CPanelGameUI::WorldBox> boxes = CPanelGameUI::BoardEntryBoxes();
    int generators = 0;
    for (Slot* slot : board->AllSlots()) {
        if (!slot->GetComponent<SlotGenerator>()) continue;
        ++generators;
        const engine::Vector3 at = slot->transform()->position();
        const bool covered = std::any_of(boxes.begin(), boxes.end(), [&](const CPanelGameUI::WorldBox& b) {
            return b.left <= at.x && at.x <= b.right && b.bottom > at.y + 34 && b.bottom < at.y + 40 && b.top >= at.y + 34 + 2 * 68;
        });
        EXPECT_TRUE(covered) << "no cover above the generator at " << slot->x << "," << slot->y;
    }
    EXPECT_GT(generators, 0);
    for (const CPanelGameUI::WorldBox& b : boxes)
        for (Slot* slot : board->AllSlots()) {
            const engine::Vector3 c = slot->transform()->position();
            EXPECT_FALSE(b.left < c.x + 34 && c.x - 34 < b.right && b.bottom < c.y + 34 && c.y - 34 < b.top)
                << "a cover lies on the cell " << slot->x << "," << slot->y;
        }

    // A chip at the spot where the generator makes it: hidden, while a chip in the cell shows
    // (the goals intro, over the top rows, is closed first).
    PopupManager::instance->CloseAllPopup(false);
    engine::Engine::RunFor(1.0, 50.0);
    const int top = board->boardData->height - 1;
    Slot* gen = nullptr;
    for (int x = 0; x < board->boardData->width && !gen; ++x)
        if (Slot* slot = board->GetSlot(x, top); slot && slot->GetComponent<SlotGenerator>() && slot->GetChip()) gen = slot;
    ASSERT_NE(gen, nullptr);
    engine::GameObject* chip = gen->GetChip()->gameObject();
    const engine::Vector3 seat = chip->transform()->position();
    auto pixelAtChip = [&](bool chipShown) {
        auto at = engine::UiDriver::ScreenPoint(chip);
        chip->SetActive(chipShown);
        engine::Bitmap shot;
        EXPECT_TRUE(engine::RenderToBitmap(shot, s.w, s.h));
        chip->SetActive(true);
        EXPECT_TRUE(at.has_value());
        return at ? shot.At(static_cast<int>(at->x), s.h - 1 - static_cast<int>(at->y)) : engine::DrawColor{};
    };
    const engine::DrawColor seated = pixelAtChip(true), seatedEmpty = pixelAtChip(false);
    EXPECT_FALSE(Near(seated, seatedEmpty.r, seatedEmpty.g, seatedEmpty.b)) << "the chip in its cell is not drawn";
    chip->transform()->SetPosition(seat + engine::Vector3{0, BoardManager::slotoffset, 0});
    const engine::DrawColor entering = pixelAtChip(true), background = pixelAtChip(false);
    chip->transform()->SetPosition(seat);
    EXPECT_TRUE(Near(entering, background.r, background.g, background.b))
        << "the entering chip shows above the board: " << int(entering.r) << "," << int(entering.g) << "," << int(entering.b)
        << " over " << int(background.r) << "," << int(background.g) << "," << int(background.b);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameSceneHudTest,
                         ::testing::Values(GameScreenSize{720, 1280}, GameScreenSize{720, 1600}, GameScreenSize{768, 1024}),
                         [](const ::testing::TestParamInfo<GameScreenSize>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
