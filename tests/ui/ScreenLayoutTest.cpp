// Every popup and the coin bar at rest on the three checked screens: everything on screen,
// no text spilling out of its rect, and every button's centre reaching that button. The lobby
// and the coin bar in desktop windows of every shape: each control whole in the window's game
// viewport, the lobby's controls apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/WindowFrontEnd.h"
#include "tests/support/ScreenRect.h"
#include "tests/ui/UiFixture.h"
#include "tests/screens/lobby/LobbyFixture.h"

using testsupport::IsInside;
using testsupport::ScreenRect;

namespace {

struct ScreenSize {
    int w, h;
};

void ExpectOnScreen(engine::GameObject* go, ScreenSize s) {
    engine::Rect r = ScreenRect(go);
    EXPECT_GE(r.xMin(), -0.5f) << go->name();
    EXPECT_GE(r.yMin(), -0.5f) << go->name();
    EXPECT_LE(r.xMax(), s.w + 0.5f) << go->name();
    EXPECT_LE(r.yMax(), s.h + 0.5f) << go->name();
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

class ScreenLayoutTest : public UiTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        screenWidth = GetParam().w;
        screenHeight = GetParam().h;
        UiTest::SetUp();
        // The shop shows the shipped packages.
        ASSERT_TRUE(ServerDataTable::Instance()->LoadTableFromLocalFile());
    }

    void CheckAtRest(engine::GameObject* root, ScreenSize s) {
        engine::Canvas::ForceUpdateCanvases();
        ExpectOnScreen(root, s);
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
    ASSERT_EQ(types.size(), 27u);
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
    engine::GameObject* bar = ui->canvasCoin->transform()->Find("CoinBar")->gameObject();
    CheckAtRest(bar, GetParam());
    // Its parts too: the double-coins badge stands out of the "+" at the corner of the screen.
    ASSERT_TRUE(ui->ObjDoubleShopCoinAlarm->activeInHierarchy());
    for (engine::RectTransform* part : bar->GetComponentsInChildren<engine::RectTransform>())
        ExpectOnScreen(part->gameObject(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest,
                         ::testing::Values(ScreenSize{720, 1280}, ScreenSize{720, 1600}, ScreenSize{768, 1024}),
                         [](const ::testing::TestParamInfo<ScreenSize>& size) {
                             return std::to_string(size.param.w) + "x" + std::to_string(size.param.h);
                         });

// A desktop window of the given size: the screen is its game viewport.
class WindowLayoutTest : public LobbyTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        const engine::GameViewport viewport = engine::FitGameViewport(GetParam().w, GetParam().h);
        screen = {viewport.width, viewport.height};
        screenWidth = screen.w;
        screenHeight = screen.h;
        LobbyTest::SetUp();
    }
    // The lobby's controls and the coin bar's "+", shown and at rest; the level balls scroll
    // with the map and are left out.
    std::vector<engine::GameObject*> Controls() const {
        std::vector<engine::GameObject*> out;
        for (engine::Button* b : lobby->GetComponentsInChildren<engine::Button>())
            if (b->isActiveAndEnabled() && !IsInside(b->gameObject(), list->gameObject())) out.push_back(b->gameObject());
        for (engine::Button* b : ui->canvasCoin->GetComponentsInChildren<engine::Button>())
            if (b->isActiveAndEnabled()) out.push_back(b->gameObject());
        return out;
    }
    // A control with its label and pictures: the box of every shown part.
    static engine::Rect Whole(engine::GameObject* control) {
        engine::Rect r = ScreenRect(control);
        for (engine::RectTransform* part : control->GetComponentsInChildren<engine::RectTransform>()) {
            engine::Rect p = ScreenRect(part->gameObject());
            r = engine::Rect::MinMaxRect(std::min(r.xMin(), p.xMin()), std::min(r.yMin(), p.yMin()),
                                         std::max(r.xMax(), p.xMax()), std::max(r.yMax(), p.yMax()));
        }
        return r;
    }
    // Every control whole on the screen, Daily Spin clear of the gear, no two controls over
    // each other.
    void CheckLobby() {
        engine::Canvas::ForceUpdateCanvases();
        std::vector<engine::GameObject*> controls = Controls();
        std::vector<std::string> names;
        for (engine::GameObject* c : controls) names.push_back(c->name());
        for (const char* expected : {"ButtonDailySpin", "ButtonPlay", "ButtonAddCoin"})
            EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
        engine::GameObject* gear = nullptr;
        engine::GameObject* spin = nullptr;
        for (engine::GameObject* c : controls) {
            if (IsInside(c, lobby->transform()->Find("LobbyCanvas/LobbyOptionButton")->gameObject())) gear = c;
            if (c->name() == "ButtonDailySpin") spin = c;
        }
        ASSERT_NE(gear, nullptr);
        ASSERT_NE(spin, nullptr);
        for (engine::GameObject* c : controls) {
            SCOPED_TRACE(c->name());
            for (engine::RectTransform* part : c->GetComponentsInChildren<engine::RectTransform>())
                ExpectOnScreen(part->gameObject(), screen);
        }
        EXPECT_FALSE(Overlap(Whole(spin), Whole(gear)));
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(Overlap(Whole(controls[i]), Whole(controls[j])))
                    << controls[i]->name() << " and " << controls[j]->name();
    }
    ScreenSize screen{};
};

TEST_P(WindowLayoutTest, CoinBarAndItsBadgeAreWhole) {
    popupgallery::ShowCoinBar();
    Frame();
    engine::Canvas::ForceUpdateCanvases();
    ASSERT_TRUE(ui->ObjDoubleShopCoinAlarm->activeInHierarchy());
    engine::GameObject* bar = ui->canvasCoin->transform()->Find("CoinBar")->gameObject();
    for (engine::RectTransform* part : bar->GetComponentsInChildren<engine::RectTransform>())
        ExpectOnScreen(part->gameObject(), screen);
}

TEST_P(WindowLayoutTest, LobbyControlsAreWholeAndApart) {
    OpenLobby(12);
    popupgallery::ShowCoinBar();
    RunFor(2.0);
    CheckLobby();
}

// The window keeps the shape it opened with: made square, wide or tall after the lobby was
// laid out, the screen scales and the lobby stays whole.
TEST_P(WindowLayoutTest, LobbyStaysWholeWhenTheWindowIsResized) {
    OpenLobby(12);
    popupgallery::ShowCoinBar();
    RunFor(1.0);
    const double shape = static_cast<double>(screen.w) / screen.h;
    for (ScreenSize resized : {ScreenSize{700, 700}, ScreenSize{1920, 1080}, ScreenSize{400, 1000}}) {
        SCOPED_TRACE("resized to " + std::to_string(resized.w) + "x" + std::to_string(resized.h));
        const engine::GameViewport viewport = engine::FitGameViewport(resized.w, resized.h, shape, shape);
        screen = {viewport.width, viewport.height};
        engine::Device::SetScreenSize(screen.w, screen.h);
        RunFor(0.5);
        CheckLobby();
    }
}

// The default window, a square and a landscape one, the three phone shapes, the smallest and
// a full-HD desktop.
INSTANTIATE_TEST_SUITE_P(Windows, WindowLayoutTest,
                         ::testing::Values(ScreenSize{450, 800}, ScreenSize{700, 700}, ScreenSize{1280, 720},
                                           ScreenSize{720, 1280}, ScreenSize{720, 1600}, ScreenSize{768, 1024},
                                           ScreenSize{360, 640}, ScreenSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<ScreenSize>& size) {
                             return std::to_string(size.param.w) + "x" + std::to_string(size.param.h);
                         });

}  // namespace
