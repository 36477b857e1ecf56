/*
 * Checks that particle systems below a scaler are resized to the screen's proportions when it is
 * enabled, while inactive children and children without particles keep their scale.
 */
#include "core/components/UIEffectScaler.h"

#include "engine/Transform.h"
#include "tests/core/components/ComponentFixture.h"

namespace {

class UIEffectScalerTest : public ComponentTest {};

TEST_F(UIEffectScalerTest, ScalesActiveParticleSystemsToThePortraitScreen) {
    struct Case {
        Screen screen;
        float scale;
    };
    // The scale is the short side over the long side, divided by 640/960, so orientation does not
    // matter: 1080x1920 gives 0.5625 / 0.6667 = 0.84375 and 768x1024 gives 0.75 / 0.6667 = 1.125.
    const Case cases[] = {
        {{640, 960}, 1.0f},       {{960, 640}, 1.0f},        {{1080, 1920}, 0.84375f}, {{1920, 1080}, 0.84375f},
        {{640, 1136}, 0.845070f}, {{1080, 2340}, 0.692308f}, {{768, 1024}, 1.125f},    {{1536, 2048}, 1.125f},
    };
    for (const Case& c : cases) EXPECT_NEAR(UIEffectScaler::ScaleFor(c.screen.w, c.screen.h), c.scale, 1e-5f) << Name(c.screen);

    engine::Device::SetScreenSize(1080, 1920);
    engine::GameObject* go = Build(R"({"name": "Effect", "components": [{"type": "UIEffectScaler"}], "children": [
        {"name": "Sparks", "components": [{"type": "ParticleSystem"}]},
        {"name": "Off", "active": false, "components": [{"type": "ParticleSystem"}]},
        {"name": "Plain"}]})");
    ASSERT_NE(go, nullptr);
    engine::Transform* root = go->transform();
    EXPECT_FLOAT_EQ(root->Find("Sparks")->localScale().x, 0.84375f);
    EXPECT_FLOAT_EQ(root->Find("Sparks")->localScale().z, 0.84375f);
    EXPECT_EQ(root->Find("Off")->localScale().x, 1.0f);
    EXPECT_EQ(root->Find("Plain")->localScale().x, 1.0f);

    // Measured again each time it is enabled.
    engine::Device::SetScreenSize(640, 960);
    go->SetActive(false);
    go->SetActive(true);
    // A scale of 1 shows that the new value replaces the old one; multiplying it in would have
    // left 0.84375.
    EXPECT_FLOAT_EQ(root->Find("Sparks")->localScale().x, 1.0f);
}

}  // namespace
