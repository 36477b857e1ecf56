// The HUD at rest on the three checked screens: every block on screen, no text spilling out
// of its box, the board area between the top blocks and the booster bar. With VEX_SHOT_DIR
// set, each screen is also written there as a picture to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/PoolManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/WindowFrontEnd.h"
#include "tests/support/ScreenRect.h"
#include "tests/ui/UiFixture.h"
#include "core/ServerDataTable.h"
#include "gallery/HudGallery.h"
#include "screens/hud/InGameUIOrientation.h"

using testsupport::ScreenRect;

namespace {

// One screen under test, in pixels; each test below runs once per size.
struct HudScreenSize {
    int w, h;
};

class HudScreensTest : public UiTest, public ::testing::WithParamInterface<HudScreenSize> {
protected:
    void SetUp() override {
        // The size goes in ahead of the base set-up, so that whatever that builds already finds
        // the tested screen.
        screenWidth = GetParam().w;
        screenHeight = GetParam().h;
        UiTest::SetUp();
    }
    // Without the variable this returns at once and the test still passes on its other checks.
    // With it, the name "hud" on the first screen gives hud_720x1280.png in that directory.
    void Shot(const std::string& name) {
        const char* dir = std::getenv("VEX_SHOT_DIR");
        if (!dir) return;
        const HudScreenSize s = GetParam();
        const std::string path = std::string(dir) + "/" + name + "_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png";
        EXPECT_TRUE(engine::RenderToPng(path, s.w, s.h));
    }
    // Half a pixel of slack absorbs rounding: on a screen 720 wide the right edge may reach 720.5.
    // The object's name goes into the message because several blocks share this check.
    void ExpectOnScreen(engine::GameObject* go) {
        const engine::Rect r = ScreenRect(go);
        const HudScreenSize s = GetParam();
        EXPECT_GE(r.xMin(), -0.5f) << go->name();
        EXPECT_GE(r.yMin(), -0.5f) << go->name();
        EXPECT_LE(r.xMax(), s.w + 0.5f) << go->name();
        EXPECT_LE(r.yMax(), s.h + 0.5f) << go->name();
    }
};

TEST_P(HudScreensTest, HudAtRestFitsTheScreen) {
    CPanelGameUI* hud = hudgallery::ShowHud();
    ASSERT_NE(hud, nullptr) << Errors();
    // A second of running lets the opening motion finish, since the test measures the HUD at rest.
    RunFor(1.0);
    // Brings the layout up to date, so that the rectangles and text sizes read below are current.
    engine::Canvas::ForceUpdateCanvases();
    InGameUIOrientationPortrait* layout = hud->varPortrait.Get();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->boosterUI.size(), 5u);
    for (engine::RectTransform* block : {layout->TweenValueMoveInfo.Get(), layout->TweenValueCollectInfo.Get(),
                                         layout->TweenValueScoreInfo.Get(), layout->TweenValueLevelInfo.Get(),
                                         layout->TweenValueBoosterButton.Get(), layout->TweenValueOption.Get()})
        ExpectOnScreen(block->gameObject());
    // Each text is laid out and its size held against its own box, not the screen, so a long word
    // that spills over a neighbour fails even in the middle of the HUD.
    for (engine::Text* text : hud->GetComponentsInChildren<engine::Text>()) {
        if (text->GetText().empty()) continue;
        engine::Rect box = text->rectTransform()->rect();
        auto laid = text->Layout();
        EXPECT_LE(laid.width, box.width + 0.5f) << text->gameObject()->name() << " \"" << text->GetText() << "\"";
        EXPECT_LE(laid.height, box.height + 0.5f) << text->gameObject()->name() << " \"" << text->GetText() << "\"";
    }
    // The board area: the level block above the top anchor, the booster bar below the bottom.
    const engine::Rect level = ScreenRect(layout->TweenValueLevelInfo->gameObject());
    const engine::Rect bar = ScreenRect(layout->TweenValueBoosterButton->gameObject());
    const engine::Rect top = ScreenRect(layout->AnchorBoardPositionTop->gameObject());
    const engine::Rect bottom = ScreenRect(layout->AnchorBoardPositionBottom->gameObject());
    // Screen y grows upwards. From the top down come the level block, the top anchor, the bottom
    // anchor and the booster bar; edges that just touch still pass.
    EXPECT_LE(top.yMax(), level.yMin());
    EXPECT_GE(bottom.yMin(), bar.yMax());
    Shot("hud");
}

TEST_P(HudScreensTest, StoreAtRestFitsTheScreen) {
    PopupInGameItemStore* store = hudgallery::ShowStore();
    ASSERT_NE(store, nullptr) << Errors();
    RunFor(1.0);
    engine::Canvas::ForceUpdateCanvases();
    ExpectOnScreen(store->gameObject());
    EXPECT_EQ(store->listItems.size(), 3u);
    for (engine::Text* text : store->GetComponentsInChildren<engine::Text>()) {
        if (text->GetText().empty()) continue;
        engine::Rect box = text->rectTransform()->rect();
        auto laid = text->Layout();
        // Only the width is held to the box here, while the HUD test above checks the height too.
        EXPECT_LE(laid.width, box.width + 0.5f) << text->gameObject()->name() << " \"" << text->GetText() << "\"";
    }
    Shot("store");
}

TEST_P(HudScreensTest, PraiseWordRisesOverTheHud) {
    ASSERT_NE(hudgallery::ShowPraise(2), nullptr) << Errors();
    // The word is caught while it is up: HudTest finds it gone again after about 1.6 seconds.
    RunFor(0.7);
    engine::Transform* word = popups->ParentPopupGroup->Find("AmazeItem");
    ASSERT_NE(word, nullptr);
    ExpectOnScreen(word->gameObject());
    Shot("praise");
}

TEST_P(HudScreensTest, BoughtMovesFlyTowardsTheMoveCounter) {
    CPanelGameUI* hud = hudgallery::ShowFlight();
    ASSERT_NE(hud, nullptr) << Errors();
    // A flight lasts two seconds, so at 1.2 the effect is still on its way.
    RunFor(1.2);
    engine::ObjectPool* pool = engine::PoolManager::GetPool("GameEffect");
    ASSERT_NE(pool, nullptr);
    // Without a type the count covers the whole pool: the flying effect is out and nothing else
    // is.
    EXPECT_EQ(pool->SpawnedCount(), 1);
    Shot("flight");
}

// By the rules tested in HudTest.cpp these sizes cover the three fits of the top blocks: 720x1280
// is Normal, 720x1600 is Tall and 768x1024 is Tablet.
INSTANTIATE_TEST_SUITE_P(Screens, HudScreensTest,
                         ::testing::Values(HudScreenSize{720, 1280}, HudScreenSize{720, 1600}, HudScreenSize{768, 1024}),
                         [](const auto& p) {
                             // Gives test names ending in, say, 720x1600. A suffix must be unique
                             // and made of letters, digits and underscores.
                             return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });

}  // namespace
