// Every popup and the coin bar at rest on the three checked screens: everything on screen,
// no text spilling out of its rect, and every button's centre reaching that button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/support/ScreenRect.h"
#include "tests/ui/UiFixture.h"

using testsupport::ScreenRect;
using testsupport::IsInside;

namespace {

struct ScreenSize {
    int w, h;
};

class ScreenLayoutTest : public UiTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        screenWidth = GetParam().w;
        screenHeight = GetParam().h;
        UiTest::SetUp();
        // The shop shows the shipped packages.
        ASSERT_TRUE(ServerDataTable::Instance()->LoadTableFromLocalFile());
    }

    // Screen-space rectangle of a UI object.
    void CheckAtRest(engine::GameObject* root, ScreenSize s) {
        engine::Canvas::ForceUpdateCanvases();
        engine::Rect r = ScreenRect(root);
        EXPECT_GE(r.xMin(), -0.5f) << root->name();
        EXPECT_GE(r.yMin(), -0.5f) << root->name();
        EXPECT_LE(r.xMin() + r.width, s.w + 0.5f) << root->name();
        EXPECT_LE(r.yMin() + r.height, s.h + 0.5f) << root->name();
        for (engine::Text* text : root->GetComponentsInChildren<engine::Text>()) {
            if (text->GetText().empty()) continue;
            engine::Rect box = text->rectTransform()->rect();
            auto laid = text->Layout();
            EXPECT_LE(laid.height, box.height + 0.5f) << text->gameObject()->name() << " \"" << text->GetText() << "\"";
            EXPECT_LE(laid.width, box.width + 0.5f) << text->gameObject()->name() << " \"" << text->GetText() << "\"";
        }
        for (engine::Button* button : root->GetComponentsInChildren<engine::Button>()) {
            if (!button->IsInteractable()) continue;
            auto hits = engine::EventSystem::RaycastScreen(ScreenPoint(button->gameObject()));
            ASSERT_FALSE(hits.empty()) << button->gameObject()->name();
            EXPECT_TRUE(IsInside(hits.front().gameObject.Get(), button->gameObject()))
                << button->gameObject()->name() << " is covered by " << hits.front().gameObject->name();
        }
    }
};

TEST_P(ScreenLayoutTest, EveryPopupFitsAndKeepsItsButtonsFree) {
    const ScreenSize s = GetParam();
    std::vector<PopupType> types = popupgallery::ShownTypes();
    ASSERT_EQ(types.size(), 25u);
    for (PopupType type : types) {
        SCOPED_TRACE("popup " + std::to_string(static_cast<int>(type)));
        Popup* popup = popupgallery::ShowPopup(type);
        ASSERT_NE(popup, nullptr) << Errors();
        engine::Ref<Popup> ref = popup;
        RunFor(4.5);  // past the opening, the reward's coins and fireworks
        // The cross promotion leaves at once without a promotion.
        if (type != PopupType::PopupVantrelCrossPromotion) {
            ASSERT_TRUE(ref.Get());
            CheckAtRest(popup->gameObject(), s);
        }
        popups->CloseAllPopup(false);
        Frame();
    }
    EXPECT_TRUE(errors.empty()) << Errors();
}

TEST_P(ScreenLayoutTest, CoinBarFits) {
    popupgallery::ShowCoinBar();
    Frame();
    CheckAtRest(ui->canvasCoin->transform()->Find("CoinBar")->gameObject(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest,
                         ::testing::Values(ScreenSize{720, 1280}, ScreenSize{720, 1600}, ScreenSize{768, 1024}),
                         [](const ::testing::TestParamInfo<ScreenSize>& size) {
                             return std::to_string(size.param.w) + "x" + std::to_string(size.param.h);
                         });

}  // namespace
