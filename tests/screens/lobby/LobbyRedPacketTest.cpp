// What the lobby does for the red-packet side and the ads while it is shown: its achievement
// button follows the level-prize table, a banner ad is asked for and hidden again, and the
// flying reward box starts in the view layer's bottom container and is hidden with the lobby.
#include <gtest/gtest.h>

#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/FlyResBox.h"
#include "redpacket/LevelRedData.h"
#include "tests/screens/lobby/LobbyFixture.h"
#include "ui/ViewContoller.h"

namespace {

class LobbyRedPacketTest : public LobbyTest {
protected:
    void TearDown() override {
        ViewContoller::_instance = nullptr;
        LobbyTest::TearDown();
    }
    static engine::Json Achievements() {
        return engine::Json::array({{{"type", 2}, {"prizeId", 3}, {"level", 0}, {"prize", 800}, {"status", 1}}});
    }
    bool AchievementShown() const { return lobby->btnAchievement->activeSelf(); }
};

TEST_F(LobbyRedPacketTest, AchievementButtonFollowsThePrizeTableOnlyWhileTheLobbyIsShown) {
    OpenLobby(12);
    ASSERT_NE(lobby->btnAchievement.Get(), nullptr);
    EXPECT_FALSE(AchievementShown()) << "no achievement prizes yet";
    // Packets on the balls are no achievements.
    LevelRedData::UpdateLevelRedData(engine::Json::array({{{"type", 1}, {"prizeId", 1}, {"level", 4}, {"prize", 100}, {"status", 1}}}));
    EXPECT_FALSE(AchievementShown());

    lobby->gameObject()->SetActive(false);  // left for a level
    LevelRedData::UpdateLevelRedData(Achievements());
    EXPECT_FALSE(AchievementShown()) << "a hidden lobby does not listen";
    lobby->gameObject()->SetActive(true);
    LevelRedData::UpdateLevelRedData(engine::Json::array());
    EXPECT_TRUE(AchievementShown()) << "the next refresh while shown";
    EXPECT_TRUE(errors.empty()) << Errors();
}

TEST_F(LobbyRedPacketTest, BannerAdIsAskedForWhileShownAndHiddenWhenTheLobbyGoes) {
    OrvikAdManager::HideBannerAd(true);
    OpenLobby(3);
    EXPECT_FALSE(OrvikAdManager::IsBannerForbidden());
    lobby->gameObject()->SetActive(false);
    EXPECT_TRUE(OrvikAdManager::IsBannerForbidden());
    lobby->gameObject()->SetActive(true);
    EXPECT_FALSE(OrvikAdManager::IsBannerForbidden());
}

TEST_F(LobbyRedPacketTest, FlyingBoxStartsInTheBottomContainerAndHidesWithTheLobby) {
    engine::GameObject* layerObject = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/[Canvas]ShopCity"));
    ASSERT_NE(layerObject, nullptr);
    ViewContoller* layer = layerObject->GetComponent<ViewContoller>();
    ViewContoller::_instance = layer;
    OpenLobby(5);
    EXPECT_TRUE(FlyResBox::isWorkInit);
    EXPECT_EQ(FlyResBox::container.Get(), layer->bottomContainer.Get());
    EXPECT_TRUE(lobby->IsWaitingForRedPacketEntry()) << "no reward client: the feature stays closed";

    // A box in flight above the lobby.
    engine::GameObject* box = engine::GameObject::Create("EffectBox");
    box->transform()->SetParent(layer->bottomContainer.Get(), false);
    box->AddComponent<FlyResBox>();
    lobby->gameObject()->SetActive(false);
    EXPECT_FALSE(box->activeSelf());
    FlyResBox::ShowBox();  // the game scene is shown
    EXPECT_TRUE(box->activeSelf());
    engine::Object::DestroyImmediate(box);
    FlyResBox::DestoryBox();  // nothing in flight: nothing happens
    EXPECT_TRUE(errors.empty()) << Errors();
}

}  // namespace
