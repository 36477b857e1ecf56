/*
 * Checks how a canvas of 640 by 1136 design units is fitted to a screen: one side keeps its design
 * length, the other follows from the aspect ratio, and the match value tells the CanvasScaler
 * which side was kept. The sizes are tested through a component on a built canvas and through the
 * plain calculation.
 */
#include "core/components/UIScale.h"

#include "engine/ui/Canvas.h"
#include "tests/core/components/ComponentFixture.h"

namespace {

class UIScaleTest : public ComponentTest {
protected:
    void TearDown() override {
        // The sizes are static, so they would otherwise carry over into the next test.
        UIScale::canvasWidth = UIScale::canvasHeihgt = 0;
        ComponentTest::TearDown();
    }
};

TEST_F(UIScaleTest, WorksOutTheCanvasInDesignUnits) {
    struct Case {
        Screen screen;
        float width, height, match;
    };
    // A screen narrower than 640/1136 keeps the width: 720x1280 gives 640 * 1280 / 720 = 1137.778
    // with match 0. A wider or equal one keeps the height: 768x1024 gives 1136 * 0.75 = 852 with
    // match 1.
    const Case cases[] = {
        {{640, 1136}, 640, 1136, 1},       {{720, 1280}, 640, 1137.778f, 0}, {{1080, 1920}, 640, 1137.778f, 0},
        {{1080, 2340}, 640, 1386.667f, 0}, {{768, 1024}, 852, 1136, 1},      {{1536, 2048}, 852, 1136, 1},
    };
    for (const Case& c : cases) {
        engine::Engine::Reset();
        engine::Device::SetScreenSize(c.screen.w, c.screen.h);
        // The template's match of 0.5 is neither of the expected values, so a 0 or 1 read back
        // must have been written while the canvas ran.
        engine::GameObject* go = Build(R"({"name": "Canvas", "rect": {}, "components": [
            {"type": "Canvas"}, {"type": "CanvasScaler", "matchWidthOrHeight": 0.5}, {"type": "UIScale"}]})");
        ASSERT_NE(go, nullptr);
        Frame();
        auto* scale = go->GetComponent<UIScale>();
        EXPECT_NEAR(UIScale::canvasWidth, c.width, 0.01f) << Name(c.screen);
        EXPECT_NEAR(UIScale::canvasHeihgt, c.height, 0.01f) << Name(c.screen);
        EXPECT_EQ(go->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, c.match) << Name(c.screen);
        EXPECT_NEAR(scale->device_width / scale->device_height,
                    static_cast<float>(c.screen.w) / static_cast<float>(c.screen.h), 1e-4f)
            << Name(c.screen);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(UIScaleTest, AdaptOfMeasuredRectangles) {
    UIScale::Result narrow = UIScale::Adapt(720, 1280);
    EXPECT_EQ(narrow.canvasWidth, 640.0f);
    EXPECT_NEAR(narrow.canvasHeight, 1137.778f, 0.01f);
    EXPECT_EQ(narrow.match, 0.0f);
    UIScale::Result wide = UIScale::Adapt(768, 1024);
    EXPECT_EQ(wide.canvasHeight, 1136.0f);
    EXPECT_NEAR(wide.canvasWidth, 852.0f, 0.01f);
    EXPECT_EQ(wide.match, 1.0f);
}

}  // namespace
