/*
 * Runs one frame on screens of several shapes and checks that the orthographic size grows with the
 * height to width ratio but does not drop below the 550 it started with.
 */
#include "core/components/AutoAdaptive.h"

#include "engine/ui/Camera.h"
#include "tests/core/components/ComponentFixture.h"

namespace {

class AutoAdaptiveTest : public ComponentTest {};

TEST_F(AutoAdaptiveTest, KeepsTheDesignWidthOnNarrowScreens) {
    struct Case {
        Screen screen;
        float size;
    };
    // The size is 550 scaled by the screen's ratio over that of 640x1136. For 1080x2340 that is
    // 550 * 2.16667 / 1.775 = 671.36; for 768x1024 it would be about 413, so 550 stays.
    const Case cases[] = {
        {{640, 1136}, 550.0f},   {{720, 1280}, 550.8607f},  {{1080, 1920}, 550.8607f},
        {{1080, 2340}, 671.3615f}, {{768, 1024}, 550.0f}, {{1536, 2048}, 550.0f},
    };
    for (const Case& c : cases) {
        engine::Engine::Reset();
        engine::Device::SetScreenSize(c.screen.w, c.screen.h);
        engine::GameObject* go = Build(R"({"name": "GameCamera", "components": [
            {"type": "Camera", "orthographicSize": 550}, {"type": "AutoAdaptive"}]})");
        ASSERT_NE(go, nullptr);
        Frame();
        EXPECT_NEAR(go->GetComponent<engine::Camera>()->orthographicSize, c.size, 1e-3f) << Name(c.screen);
    }
    EXPECT_TRUE(errors.empty());
}

}  // namespace
