/*
 * Runs the helper for one frame on differently shaped screens and reads the match value it leaves
 * on the canvas scaler, then checks the error lines given when a needed camera or scaler is
 * absent.
 */
#include "core/components/AdapterHelper.h"

#include "engine/ui/Canvas.h"
#include "tests/core/components/ComponentFixture.h"

namespace {

class AdapterHelperTest : public ComponentTest {};

TEST_F(AdapterHelperTest, MatchesByTheScalersReferenceShape) {
    struct Case {
        Screen screen;
        float match;
    };
    const Case cases[] = {
        {{640, 1136}, 0}, {{720, 1280}, 0}, {{1080, 2340}, 0}, {{768, 1024}, 1}, {{1536, 2048}, 1},
    };
    // The scaler starts at 0.5, a value no case expects, so a helper that did nothing would fail.
    // 640x1136 is 1.78 times as tall as wide and ends at 0; 768x1024 is 1.33 times and ends at 1.
    for (const Case& c : cases) {
        engine::Engine::Reset();
        engine::Device::SetScreenSize(c.screen.w, c.screen.h);
        engine::GameObject* go = Build(R"({"name": "Canvas", "rect": {}, "components": [
            {"type": "Canvas"}, {"type": "CanvasScaler", "matchWidthOrHeight": 0.5},
            {"type": "AdapterHelper", "value1": 1, "value2": 0}]})");
        ASSERT_NE(go, nullptr);
        Frame();
        EXPECT_EQ(go->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, c.match) << Name(c.screen);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(AdapterHelperTest, MissingCameraOrScalerIsReportedOnce) {
    engine::GameObject* go = Build(R"({"name": "Lonely", "components": [
        {"type": "AutoAdaptive"}, {"type": "AdapterHelper"}, {"type": "SupportNotchScreenCanvasScaler"}]})");
    ASSERT_NE(go, nullptr);
    Frames(3);
    // Three components with three frames each give exactly three lines, so none of them repeats
    // its report every frame.
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_TRUE(Logged("AutoAdaptive on \"Lonely\": no camera on the object"));
    EXPECT_TRUE(Logged("AdapterHelper on \"Lonely\": no canvas scaler on the object"));
    EXPECT_TRUE(Logged("SupportNotchScreenCanvasScaler on \"Lonely\": no canvas scaler on the object"));
}

}  // namespace
