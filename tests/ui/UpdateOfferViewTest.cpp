// The reward server's update offer as the player meets it: the view opens from its shipped
// template over the red-packet layer, shows the message, and its buttons download or close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RedPacketData.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiFixture.h"
#include "ui/UpdateVersion.h"
#include "ui/ViewContoller.h"

namespace {

class UpdateOfferViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        layerObject = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/[Canvas]ShopCity"));
        ASSERT_NE(layerObject, nullptr) << Errors();
        ViewContoller::_instance = layerObject->GetComponent<ViewContoller>();
        UpdateVersion::OpenUrl = [this](const std::string& link) { opened.push_back(link); };
        Frame();
    }
    void TearDown() override {
        UpdateVersion::OpenUrl = nullptr;
        UiTest::TearDown();
    }

    engine::GameObject* layerObject = nullptr;
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(UpdateOfferViewTest, TheServersOfferOpensTheViewWhoseButtonsDownloadAndClose) {
    ASSERT_TRUE(RedPacketData::hooks.showUpdateVersion);
    RedPacketData::hooks.showUpdateVersion("https://store.example.com/vexmarrow", "Version 2.4 is here!");
    Frame();
    auto* view = dynamic_cast<UpdateVersion*>(ViewContoller::FindView(ENUM_VIEWS::UpdateVersion));
    ASSERT_NE(view, nullptr) << Errors();
    EXPECT_EQ(view->content->text, "Version 2.4 is here!");
    EXPECT_EQ(view->labTitle->text, "New Version");
    EXPECT_EQ(view->btnText->text, "Update");
    EXPECT_EQ(Errors(), "");

    Click(Child(view, "ButtonDownload"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example.com/vexmarrow"}));
    // The offer may be put off: its close button takes it away.
    Click(Child(view, "btnClose"));
    Frame();
    EXPECT_EQ(ViewContoller::FindView(ENUM_VIEWS::UpdateVersion), nullptr);
}
