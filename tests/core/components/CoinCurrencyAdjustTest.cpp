/*
 * Lays out a top panel on several screens and checks how far its coin button has moved after one
 * frame, then checks the report for a button that was not set.
 */
#include "core/components/CoinCurrencyAdjust.h"

#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "tests/core/components/ComponentFixture.h"

namespace {

class CoinCurrencyAdjustTest : public ComponentTest {};

TEST_F(CoinCurrencyAdjustTest, CoinButtonMovesDownOnlyOnScreensMoreThanTwiceAsTallAsWide) {
    struct Case {
        Screen screen;
        float y;
    };
    // A panel 1136 high: 2% of it is 22.72, plus 10.
    const Case cases[] = {
        {{1080, 2340}, -32.72f}, {{1080, 2160}, 0.0f}, {{720, 1280}, 0.0f}, {{768, 1024}, 0.0f}, {{1080, 2400}, -32.72f},
    };
    for (const Case& c : cases) {
        engine::Engine::Reset();
        engine::Device::SetScreenSize(c.screen.w, c.screen.h);
        engine::GameObject* go = Build(R"({"name": "TopPanel", "rect": {"sizeDelta": [640, 1136]},
            "components": [{"type": "CoinCurrencyAdjust", "CurrencyButton": "Coin"}],
            "children": [{"name": "Coin", "rect": {"anchoredPosition": [-200, 0]}}]})");
        ASSERT_NE(go, nullptr);
        Frame();
        engine::Vector2 p = go->transform()->Find("Coin")->gameObject()->rectTransform()->anchoredPosition();
        EXPECT_NEAR(p.y, c.y, 1e-3f) << Name(c.screen);
        // The button starts at x -200, which shows that the shift touches y alone.
        EXPECT_EQ(p.x, -200.0f) << Name(c.screen);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(CoinCurrencyAdjustTest, CoinButtonMissingIsReported) {
    engine::GameObject* go = Build(R"({"name": "TopPanel", "rect": {}, "components": [{"type": "CoinCurrencyAdjust"}]})");
    ASSERT_NE(go, nullptr);
    Frame();
    EXPECT_TRUE(Logged("CoinCurrencyAdjust on \"TopPanel\": no coin button set"));
}

}  // namespace
