// The board background mask: its windows, its pixels and its cache.
#include <gtest/gtest.h>

#include <vector>

#include "tests/screens/hud/HudFixture.h"
#include "engine/ui/Texture.h"
#include "ui/UIManager.h"

namespace {

using Kind = CPanelGameUI::GameCameraMaskingType;

TEST(HudMaskWindow, WindowsByKindAndScreenShape) {
    struct Case {
        Kind kind;
        int w, h;
        CPanelGameUI::MaskInputs in;
        CPanelGameUI::MaskWindow expected;
    };
    CPanelGameUI::MaskInputs portrait;
    portrait.topHeight = 0.75f;
    portrait.bottomHeight = 0.25f;
    CPanelGameUI::MaskInputs wide;
    wide.boardViewportX = 0.6f;
    CPanelGameUI::MaskInputs dig;
    dig.digTop = 0.8f;
    dig.digBottom = 0.3f;
    dig.digLeft = 0.1f;
    dig.digRight = 0.9f;
    const std::vector<Case> cases = {
        // Portrait: the full width between the two anchors.
        {Kind::Lollimere, 720, 1280, portrait, {0, 720, 320, 960}},
        // As wide as high or wider: a square of the screen's height around the board.
        {Kind::Lollimere, 1280, 720, wide, {(1 - 0.5625f) * 0.5f * 1280 + 0.1f * 1280, 0, 0, 720}},
        {Kind::Lollimere, 800, 800, wide, {80, 880, 0, 800}},
        {Kind::Digging, 720, 1280, dig, {72, 648, 384, 1024}},
    };
    for (const Case& c : cases) {
        CPanelGameUI::MaskWindow w = CPanelGameUI::ComputeMaskWindow(c.kind, c.w, c.h, c.in);
        CPanelGameUI::MaskWindow e = c.expected;
        if (c.kind == Kind::Lollimere && c.w == 1280) e.right = e.left + 0.5625f * 1280;
        EXPECT_NEAR(w.left, e.left, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(w.right, e.right, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(w.bottom, e.bottom, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(w.top, e.top, 0.01f) << c.w << "x" << c.h;
    }
}

TEST(HudMaskWindow, PixelsAreOpenInsideTheWindowEdgesIncluded) {
    const std::vector<uint8_t> a = CPanelGameUI::BuildMaskAlpha(6, 5, {1, 3, 2, 3});
    ASSERT_EQ(a.size(), 30u);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 6; ++j) {
            const bool open = j >= 1 && j <= 3 && i >= 2 && i <= 3;
            EXPECT_EQ(a[static_cast<std::size_t>(i * 6 + j)], open ? 0 : 255) << "row " << i << " col " << j;
        }
    // A window beyond the screen is clipped; an empty one leaves every pixel opaque.
    const std::vector<uint8_t> b = CPanelGameUI::BuildMaskAlpha(4, 2, {-10, 50, -5, 50});
    for (uint8_t v : b) EXPECT_EQ(v, 0);
    const std::vector<uint8_t> c = CPanelGameUI::BuildMaskAlpha(4, 2, {0, 0, 0, 0});
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c[1], 255);
    EXPECT_EQ(c[4], 255);
}

class HudMaskTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        CPanelGameUI::ClearMaskCache();
    }
    void TearDown() override {
        CPanelGameUI::ClearMaskCache();
        HudTest::TearDown();
    }
};

TEST_F(HudMaskTest, MasksAreCachedPerKindAndDiggingIsRebuiltOnInit) {
    StartLevel();
    hud->EnableGameCameraMasking(Kind::Lollimere);
    EXPECT_TRUE(hud->ObjBGMask->activeSelf());
    auto first = hud->ImageBGMask->sprite;
    ASSERT_TRUE(first);
    EXPECT_EQ(engine::Sprites::PixelSize(first.get()).x, 720);
    EXPECT_EQ(hud->ImageGameMaskBG->sprite, hud->ImageGameBG->sprite);
    hud->DisableGameCameraMasking();
    EXPECT_FALSE(hud->ObjBGMask->activeSelf());
    EXPECT_FALSE(hud->ImageGameMaskBG->sprite);
    // A digging level builds its own; a later sub-board change still gets its own kind.
    auto dig = hud->InitGameCameraMasking(Kind::Digging);
    EXPECT_NE(dig, first);
    hud->EnableGameCameraMasking(Kind::Lollimere);
    EXPECT_EQ(hud->ImageBGMask->sprite, first);
    hud->EnableGameCameraMasking(Kind::Digging);
    EXPECT_EQ(hud->ImageBGMask->sprite, dig);
    // The next digging level rebuilds its window.
    auto dig2 = hud->InitGameCameraMasking(Kind::Digging);
    EXPECT_NE(dig2, dig);
    hud->EnableGameCameraMasking(Kind::Digging);
    EXPECT_EQ(hud->ImageBGMask->sprite, dig2);
    // Another screen size builds anew.
    engine::Device::SetScreenSize(720, 1600);
    hud->EnableGameCameraMasking(Kind::Lollimere);
    EXPECT_NE(hud->ImageBGMask->sprite, first);
    EXPECT_EQ(engine::Sprites::PixelSize(hud->ImageBGMask->sprite.get()).y, 1600);
}

}  // namespace
