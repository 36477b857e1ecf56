// The red-packet launcher builds the view layer, keeps it across scenes and publishes it.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "redpacket/ShopCityLaunch.h"
#include "tests/ui/UiFixture.h"
#include "ui/ViewContoller.h"

class ShopCityLaunchTest : public UiTest {
protected:
    void TearDown() override {
        ViewContoller::_instance = nullptr;
        UiTest::TearDown();
    }
};

TEST_F(ShopCityLaunchTest, BuildsKeepsAndPublishesTheLayerOnce) {
    ViewContoller::_instance = nullptr;
    engine::GameObject* host = engine::GameObject::Create("ShopCityLaunch");
    host->AddComponent<ShopCityLaunch>();
    Frame();
    ViewContoller* layer = ViewContoller::_instance.Get();
    ASSERT_NE(layer, nullptr) << Errors();
    EXPECT_EQ(layer->gameObject()->name(), "[Canvas]ShopCity");
    EXPECT_EQ(layer->transform()->parent(), host->transform());
    EXPECT_EQ(host->scene()->buildIndex(), -1) << "kept across scenes";
    // A second launcher does not build a second layer.
    engine::GameObject::Create("Again")->AddComponent<ShopCityLaunch>();
    Frame();
    EXPECT_EQ(ViewContoller::_instance.Get(), layer);

    ShopCityLaunch::ShowFunctionButton();
    EXPECT_EQ(layer->_redpackedCamera->depth, 99);
    Frames(2);
    EXPECT_TRUE(errors.empty()) << Errors();
}
