// The shake button: a press counts the day's shake and cools down for 10 s; a press in the
// cooldown or past the day's 50 only says why.
#include <gtest/gtest.h>

#include "activities/BeastMgr.h"
#include "core/LocalizeUtil.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "tests/ui/ViewLayerFixture.h"
#include "ui/components/ShakeCooldown.h"

namespace {

class ShakeCooldownTest : public ViewLayerTest {
protected:
    void SetUp() override {
        ViewLayerTest::SetUp();
        engine::GameObject* go = engine::GameObject::Create("Shake");
        ring = go->AddComponent<engine::Image>();
        shake = go->AddComponent<ShakeCooldown>();
        shake->cCooldown = ring;
        engine::Engine::RunFor(0.05);
    }
    // The message views shown so far with this text.
    int Messages(const std::string& key) const {
        // The trailing " font=30" is part of the match, so a longer message that merely begins
        // with the same text does not count.
        const std::string want = "content=" + LocalizeUtil::GetText(key) + " font=30";
        int n = 0;
        // With a start position of 0, rfind can only match at the beginning of the line, which
        // makes it a starts-with test.
        for (const std::string& line : lines) n += line.rfind("ViewContoller.CreateView 9 ", 0) == 0 && line.find(want) != std::string::npos;
        return n;
    }
    engine::Image* ring = nullptr;
    ShakeCooldown* shake = nullptr;
};

TEST_F(ShakeCooldownTest, APressCountsAndTheRingEmptiesOverTenSeconds) {
    EXPECT_TRUE(shake->isClear);
    EXPECT_FLOAT_EQ(ring->fillAmount, 0.0f);
    shake->ClickShake();
    EXPECT_EQ(BeastMgr::GetTodayClickShakeCount(), 1);
    EXPECT_FALSE(shake->isClear);
    engine::Engine::RunFor(5.0);
    // Half of the 10 s leaves half the ring; the 0.02 tolerance is worth 0.2 s of cooldown.
    EXPECT_NEAR(ring->fillAmount, 0.5f, 0.02f);
    shake->ClickShake();
    EXPECT_EQ(Messages("cool_down_rest"), 1);
    EXPECT_EQ(BeastMgr::GetTodayClickShakeCount(), 1) << "a press in the cooldown counts nothing";
    // This brings the time to 10.1 s after the accepted press. Had the refused press at 5 s
    // restarted the cooldown, isClear would still be false here.
    engine::Engine::RunFor(5.1);
    EXPECT_TRUE(shake->isClear);
    shake->ClickShake();
    EXPECT_EQ(BeastMgr::GetTodayClickShakeCount(), 2);
}

TEST_F(ShakeCooldownTest, TheFiftyFirstPressOfTheDayWaitsForTomorrow) {
    // Counting 49 shakes directly starts no cooldown, so the press that follows is accepted as the
    // 50th.
    for (int i = 0; i < ShakeCooldown::MAX_COUNT - 1; ++i) BeastMgr::UpdateTodayClickShakeCount();
    shake->ClickShake();  // the 50th
    EXPECT_EQ(BeastMgr::GetTodayClickShakeCount(), 50);
    // The cooldown has to be over first, or the next press would be refused for that reason and
    // not for the day's limit.
    engine::Engine::RunFor(10.1);
    shake->ClickShake();  // the 51st
    EXPECT_EQ(Messages("shake_get_tomorrow"), 1);
    EXPECT_EQ(Messages("cool_down_rest"), 0);
    EXPECT_EQ(BeastMgr::GetTodayClickShakeCount(), 50);
    EXPECT_TRUE(shake->isClear);
}

}  // namespace
