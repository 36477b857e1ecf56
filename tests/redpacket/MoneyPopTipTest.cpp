// The money tips over the red-packet layer: their texts in both modes, the stacking of tips
// shown together, the count leaving with a tip however it goes, and the item prize tip.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/RedPacketData.h"
#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "redpacket/MoneyPopTip.h"
#include "redpacket/RedPacketIconData.h"
#include "redpacket/ShopCityLaunch.h"
#include "tests/ui/ViewLayerFixture.h"

namespace {

// Shows money tips through the static entries of MoneyPopTip on a live view layer, then steps time
// to watch where each sits and when it goes. The tips share the static count PosIndex, which picks
// the slot of the next tip, so SetUp zeroes it and a test starts at the top slot whatever ran
// before. The label helpers take a reference that may be empty and answer for it instead of
// failing.
class MoneyPopTipTest : public ViewLayerTest {
protected:
    void SetUp() override {
        ViewLayerTest::SetUp();
        MoneyPopTip::PosIndex = 0;
    }
    void TearDown() override {
        // The mode is static and would carry over into the next test, so it goes back whatever a
        // case left behind.
        RedPacketData::SetChineseRedPacket(false);
        ViewLayerTest::TearDown();
    }
    static float Y(const engine::Component* c) { return c->gameObject()->rectTransform()->anchoredPosition().y; }
    static bool Shown(const engine::Ref<engine::Text>& t) { return t && t->gameObject()->activeSelf(); }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }
};

}  // namespace

TEST_F(MoneyPopTipTest, ThreeTipsWithinASecondStackAndAFourthAfterThemRisesToTheTopAgain) {
    // References rather than raw pointers: they turn false once a tip is destroyed, which the last
    // loop reads.
    std::vector<engine::Ref<MoneyPopTip>> tips;
    for (int i = 0; i < 3; ++i) {
        MoneyPopTip* tip = MoneyPopTip::ShowAddMoney(100 * (i + 1));
        ASSERT_NE(tip, nullptr) << Errors();
        EXPECT_EQ(tip->transform()->parent(), ViewContoller::GetContainer());
        tips.emplace_back(tip);
        // The tips start at 0, 0.3 and 0.6 s, and the loop ends at 0.9 s with all three still
        // counted.
        RunFor(0.3);
    }
    EXPECT_EQ(MoneyPopTip::PosIndex, 3);
    // At 1.65 s the tips are 1.65, 1.35 and 1.05 s old; each rests 100 below the one before it.
    RunFor(0.75);  // the last one has risen too, the first still holds
    EXPECT_NEAR(Y(tips[0].Get()), 0, 0.01);
    EXPECT_NEAR(Y(tips[1].Get()), -100, 0.01);
    EXPECT_NEAR(Y(tips[2].Get()), -200, 0.01);
    // At 3.15 s even the youngest, 2.55 s old, is past its hold.
    RunFor(1.5);
    for (const auto& t : tips) EXPECT_FALSE(t) << "a tip outlived its hold";
    EXPECT_EQ(MoneyPopTip::PosIndex, 0);

    MoneyPopTip* fourth = MoneyPopTip::ShowAddCatchTip(2);
    ASSERT_NE(fourth, nullptr) << Errors();
    // A tip starts 100 below its slot and fully transparent. With the count back at 0 the slot is
    // y = 0, so it starts at -100.
    EXPECT_NEAR(Y(fourth), -100, 0.01);
    EXPECT_FLOAT_EQ(fourth->GetComponent<engine::CanvasGroup>()->alpha, 0);
    RunFor(1.0);
    EXPECT_NEAR(Y(fourth), 0, 0.01);
    EXPECT_NEAR(fourth->GetComponent<engine::CanvasGroup>()->alpha, 1, 0.01);
}

// A tip taken away early (its container cleared, the layer gone) leaves the count, so the
// next tip is not shown lower for a tip nobody sees.
TEST_F(MoneyPopTipTest, ATipDestroyedEarlyLeavesTheCount) {
    MoneyPopTip* a = MoneyPopTip::ShowAddMoney(500);
    MoneyPopTip* b = MoneyPopTip::ShowAddMoney("Commission +$0.25");
    ASSERT_TRUE(a && b) << Errors();
    EXPECT_EQ(MoneyPopTip::PosIndex, 2);
    engine::Object::Destroy(a->gameObject());
    Frame();
    EXPECT_EQ(MoneyPopTip::PosIndex, 1);
    // The second tip goes with the layer that holds it, which takes the count from 1 to 0.
    engine::Object::Destroy(layer->gameObject());
    Frame();
    EXPECT_EQ(MoneyPopTip::PosIndex, 0);
    ViewContoller::_instance = nullptr;
    // Without a layer nothing is shown and nothing counted.
    EXPECT_EQ(MoneyPopTip::ShowAddMoney(500), nullptr);
    EXPECT_EQ(MoneyPopTip::PosIndex, 0);
    // Longer than a tip lives, so a second decrement for a tip already gone would show here as -1.
    RunFor(3);
    EXPECT_EQ(MoneyPopTip::PosIndex, 0);
}

TEST_F(MoneyPopTipTest, TextsOfEachEntryInBothModes) {
    // The score and money texts are compared only where their label is shown; the reward text and
    // the icon are checked in every case.
    struct Case {
        const char* name;
        bool chinese;
        // Called only after the case has set its mode, since the texts depend on it.
        std::function<MoneyPopTip*()> show;
        const char* score;  // "" with the label hidden
        bool scoreShown;
        const char* money;
        bool moneyShown;
        const char* reward;
        bool iconShown;
    };
    // 10000 points make a dollar, so 12345 reads +$1.2345. The overseas mode puts that in the
    // score label; the Chinese mode keeps the raw points there and moves the dollars to the money
    // label. A ready text fills only the reward label.
    const std::vector<Case> cases = {
        {"points overseas", false, [] { return MoneyPopTip::ShowAddMoney(12345); }, "+$1.2345", true, "", false, "", true},
        {"points chinese", true, [] { return MoneyPopTip::ShowAddMoney(12345); }, "12345", true, "+$1.2345", true, "", true},
        {"ready text", false, [] { return MoneyPopTip::ShowAddMoney(std::string("Commission +$0.25")); }, "", false, "",
         true, "Commission +$0.25", false},
        {"amount", false, [] { return MoneyPopTip::ShowAddAmount(0.5f); }, "+$0.5", true, "", true, "", true},
        {"tickets", false, [] { return MoneyPopTip::ShowAddCatchTip(3); }, "+3 lottery tickets", true, "", false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RedPacketData::SetChineseRedPacket(c.chinese);
        MoneyPopTip* tip = c.show();
        ASSERT_NE(tip, nullptr) << Errors();
        EXPECT_EQ(Shown(tip->labScore), c.scoreShown);
        if (c.scoreShown) {
            EXPECT_EQ(TextOf(tip->labScore), c.score);
        }
        EXPECT_EQ(Shown(tip->labMoney), c.moneyShown);
        if (c.moneyShown) {
            EXPECT_EQ(TextOf(tip->labMoney), c.money);
        }
        EXPECT_EQ(TextOf(tip->labReward), c.reward);
        ASSERT_TRUE(tip->imgRed);
        EXPECT_EQ(tip->imgRed->activeSelf(), c.iconShown);
        // Removed before the next case, so tips never pile up and the count can be 0 after the
        // loop.
        engine::Object::Destroy(tip->gameObject());
        Frame();
    }
    EXPECT_EQ(MoneyPopTip::PosIndex, 0);
}

TEST_F(MoneyPopTipTest, AnItemPrizeRisesFromItsPlaceWithoutCounting) {
    // This entry returns a bare game object, not a MoneyPopTip, and leaves PosIndex alone.
    engine::GameObject* go = MoneyPopTip::ShowAddReward(1, 75);
    ASSERT_NE(go, nullptr) << Errors();
    EXPECT_EQ(MoneyPopTip::PosIndex, 0);
    engine::Transform* label = go->transform()->Find("Text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "x75");
    EXPECT_NE(go->GetComponent<engine::Image>()->sprite, nullptr);
    engine::Ref<engine::GameObject> ref(go);
    RunFor(1.0);
    EXPECT_NEAR(go->rectTransform()->anchoredPosition().y, 100, 0.01);
    EXPECT_NEAR(go->GetComponent<engine::CanvasGroup>()->alpha, 1, 0.01);
    RunFor(1.2);
    EXPECT_FALSE(ref);
}

TEST_F(MoneyPopTipTest, TheIconTableAnswersItsIdsAndNullForOthers) {
    const RedPacketIconData& table = RedPacketIconData::Shipped();
    for (int id = 1001; id <= 1009; ++id) EXPECT_NE(table.GetIcon(id), nullptr) << id;
    EXPECT_NE(table.GetIcon(100), nullptr);
    EXPECT_EQ(table.GetIcon(1010), nullptr);
    EXPECT_EQ(table.GetIcon(0), nullptr);
    // The first entry of a repeated id wins; a broken table reads as empty.
    RedPacketIconData own;
    ASSERT_TRUE(own.Load(R"({"_IconProperties": [{"id": 7, "icon": "Art/Icons/coin"}, {"id": 7, "icon": "Art/Icons/star"}]})"));
    EXPECT_EQ(own.GetIcon(7), engine::Resources::LoadSprite("Art/Icons/coin"));
    // The id is a string, so the load fails, and the two entries loaded before are dropped as
    // well.
    EXPECT_FALSE(own.Load(R"({"_IconProperties": [{"id": "x"}]})"));
    EXPECT_TRUE(own._IconProperties.empty());
}

// As the app wires the reward layer: its balance tip and its host answers reach the launcher.
TEST_F(MoneyPopTipTest, TheWiredHooksShowTheTipAndReachTheLauncher) {
    // Asserted first, so an unwired hook ends the test here instead of being called.
    ASSERT_TRUE(RedPacketData::hooks.showAddMoney);
    RedPacketData::hooks.showAddMoney(25000);
    auto* tip = Newest() ? Newest()->GetComponent<MoneyPopTip>() : nullptr;
    ASSERT_NE(tip, nullptr) << Errors();
    EXPECT_EQ(TextOf(tip->labScore), "+$2.5");
    lines.clear();
    RedPacketData::TrackEvent("score_2", "1");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AppsflyerMgr.TrackEvent score_2 = 1"), lines.end());
    EXPECT_EQ(RedPacketData::GetPlayerCoins(), 0);
    RedPacketData::ExchangeUpdateCoin(5);
    RedPacketData::PlaySoundEffect("click");
    int ran = 0;
    // The completion runs inside the call: no frame is stepped before ran is read.
    ShopCityLaunch::ShowRewardedAd([&] { ++ran; }, "redpack_video");
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(RedPacketData::eventKey, "redpack_video");
    RedPacketData::ShowRewardedAd(nullptr, "");
}
