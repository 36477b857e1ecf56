// The red-packet launcher builds the view layer, keeps it across scenes and publishes it; each
// lobby start waits for the login data (the reply, or 3 s), starts the layer once and hands a
// first login its reward view, whose opening and closing are driven here as the player would.
#include <gtest/gtest.h>

#include <filesystem>

#include "activities/BuffTimeMgr.h"
#include "core/LocalSaveMgr.h"
#include "engine/Application.h"
#include "engine/platform/DateTime.h"
#include "engine/Scene.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "redpacket/ShopCityLaunch.h"
#include "redpacket/UILoginReward.h"
#include "tests/ui/UiFixture.h"
#include "ui/ViewContoller.h"

class ShopCityLaunchTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ViewContoller::_instance = nullptr;
        LocalSaveMgr::isDataBack = false;
        engine::PlayerPrefs::DeleteKey(LocalSaveMgr::IsFirstLoginKey);
    }
    void TearDown() override {
        LocalSaveMgr::isDataBack = false;
        ViewContoller::_instance = nullptr;
        UiTest::TearDown();
    }
    ShopCityLaunch* Launch() {
        host = engine::GameObject::Create("ShopCityLaunch");
        auto* launch = host->AddComponent<ShopCityLaunch>();
        launch->gameCallback = [this] { ++callbacks; };
        Frame();
        return launch;
    }
    bool MaskShown() const { return ViewContoller::_instance->functionMask->activeSelf(); }
    UILoginReward* Reward() const { return dynamic_cast<UILoginReward*>(ViewContoller::FindView(ENUM_VIEWS::OpenRedpack)); }

    engine::GameObject* host = nullptr;
    int callbacks = 0;
};

TEST_F(ShopCityLaunchTest, BuildsKeepsAndPublishesTheLayerOnce) {
    Launch();
    ViewContoller* layer = ViewContoller::_instance.Get();
    ASSERT_NE(layer, nullptr) << Errors();
    EXPECT_EQ(ShopCityLaunch::Instance.Get(), host->GetComponent<ShopCityLaunch>());
    EXPECT_EQ(layer->gameObject()->name(), "[Canvas]ShopCity");
    EXPECT_EQ(layer->transform()->parent(), host->transform());
    EXPECT_EQ(host->scene()->buildIndex(), -1) << "kept across scenes";
    // A second launcher does not build a second layer.
    engine::GameObject::Create("Again")->AddComponent<ShopCityLaunch>();
    Frame();
    EXPECT_EQ(ViewContoller::_instance.Get(), layer);
    EXPECT_TRUE(errors.empty()) << Errors();
}

// When the login data come back decides when the layer starts and whether the reward opens
// at this lobby start: the reply (with or without a first login) or the 3-s fallback.
TEST_F(ShopCityLaunchTest, LobbyStartWaitsForTheLoginDataThenStartsTheLayer) {
    struct Case {
        const char* name;
        double replyAt;  // < 0: no reply
        bool firstLogin;
        double startsAt;  // when the mask goes and the layer starts
        bool rewardOpens;
    };
    for (Case c : {Case{"first login reply at 1 s", 1.0, true, 1.0, true},
                   Case{"plain reply at 1 s", 1.0, false, 1.0, false},
                   Case{"reply after the fallback", 5.0, true, 3.0, false},
                   Case{"no reply", -1, false, 3.0, false}}) {
        SCOPED_TRACE(c.name);
        LocalSaveMgr::isDataBack = false;
        engine::PlayerPrefs::DeleteKey(LocalSaveMgr::IsFirstLoginKey);
        ViewContoller::canvasOrigialHeight = 0;
        callbacks = 0;
        Launch();
        ViewContoller* layer = ViewContoller::_instance.Get();
        ASSERT_NE(layer, nullptr);
        ShopCityLaunch::ShowFunctionButton();
        Frame();
        EXPECT_TRUE(MaskShown());
        double t = 0;
        auto until = [&](double end) {
            while (t + 1e-9 < end) {
                if (c.replyAt >= 0 && t < c.replyAt && t + 0.02 >= c.replyAt) LocalSaveMgr::UpdateFirstLogin(c.firstLogin);
                Frame(0.02);
                t += 0.02;
            }
        };
        until(c.startsAt - 0.1);
        EXPECT_TRUE(MaskShown());
        EXPECT_FLOAT_EQ(ViewContoller::canvasOrigialHeight, 0) << "the layer has not started";
        EXPECT_EQ(callbacks, 0);
        until(c.startsAt + 0.1);
        EXPECT_FALSE(MaskShown());
        EXPECT_GT(ViewContoller::canvasOrigialHeight, 0) << "the layer has started";
        EXPECT_EQ(Reward() != nullptr, c.rewardOpens);
        EXPECT_EQ(callbacks, c.rewardOpens ? 0 : 1) << "the game callback waits for the reward view";
        until(6.0);
        EXPECT_EQ(layer->IsHaveOpenView(), c.rewardOpens);
        EXPECT_TRUE(errors.empty()) << Errors();
        engine::Object::DestroyImmediate(host);
        ViewContoller::_instance = nullptr;
        Frame();
    }
}

TEST_F(ShopCityLaunchTest, LateFirstLoginRewardOpensAtTheNextLobbyStartAndOnlyUntilClosed) {
    Launch();
    ShopCityLaunch::ShowFunctionButton();
    RunFor(3.2);
    EXPECT_EQ(Reward(), nullptr);
    EXPECT_EQ(callbacks, 1);
    LocalSaveMgr::UpdateFirstLogin(true);  // the reply arrives after the fallback

    ShopCityLaunch::ShowFunctionButton();  // back in the lobby
    Frame();
    UILoginReward* reward = Reward();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(callbacks, 1);
    reward->ButtonClick();
    RunFor(3.0);
    reward->CloseView();
    Frame();
    EXPECT_EQ(callbacks, 2) << "closing runs the game callback";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LocalSaveMgr::IsFirstLoginKey), 2);
    EXPECT_FALSE(ViewContoller::_instance->IsHaveOpenView());

    ShopCityLaunch::ShowFunctionButton();
    Frame();
    EXPECT_EQ(Reward(), nullptr) << "once closed it never comes again";
    EXPECT_EQ(callbacks, 3);
    EXPECT_TRUE(errors.empty()) << Errors();
}

// The packet is pressed through the event system: the opening plays once (a second press
// changes nothing) and the close button shows about 2.7 s after the press.
TEST_F(ShopCityLaunchTest, LoginRewardOpensOnceAndOffersItsCloseButtonAfterTheOpening) {
    Launch();
    ViewContoller* layer = ViewContoller::_instance.Get();
    layer->CreateView(ENUM_VIEWS::OpenRedpack, ViewParams{{"gameCallback", std::string("not an action")}});
    UILoginReward* reward = Reward();
    ASSERT_NE(reward, nullptr) << Errors();
    EXPECT_EQ(reward->gameCallback, nullptr) << "a parameter that is no action counts as none";
    EXPECT_EQ(reward->labMoney->text, "$0.00");
    EXPECT_FLOAT_EQ(reward->labMoney->color.a, 0);
    EXPECT_FALSE(reward->btnClose->activeSelf());
    RunFor(1.1);
    EXPECT_FLOAT_EQ(reward->shakeRedpack->localScale().x, 1.0f) << "the packet has grown in";

    Click(reward->shakeRedpack->gameObject());
    EXPECT_TRUE(reward->isClickRedpack);
    RunFor(1.0);
    reward->ButtonClick();  // a second press while it shakes
    RunFor(1.5);
    EXPECT_FALSE(reward->shakeRedpack->gameObject()->activeSelf());
    EXPECT_FALSE(reward->btnClose->activeSelf()) << "2.5 s after the press";
    RunFor(0.4);
    EXPECT_TRUE(reward->btnClose->activeSelf()) << "2.9 s after the press";
    EXPECT_FLOAT_EQ(reward->labMoney->color.a, 1);
    EXPECT_FLOAT_EQ(reward->packResult->GetComponent<engine::CanvasGroup>()->alpha, 1);
    RunFor(2.0);
    EXPECT_TRUE(reward->btnClose->activeSelf()) << "the opening ran once";

    Click(reward->btnClose.Get());
    EXPECT_FALSE(layer->IsHaveOpenView());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LocalSaveMgr::IsFirstLoginKey), 2);
    EXPECT_TRUE(errors.empty()) << Errors();
}

// Focus changes keep the timed buffs: a loss writes them with the time, a return takes the time
// away off them. Only a gain reported at start-up (before any loss) is skipped, as the ad
// manager's creation has already brought the buffs up to date.
TEST_F(ShopCityLaunchTest, FocusChangesSaveTheBuffsAndTakeTheTimeAwayOff) {
    struct Case {
        const char* name;
        bool startUpGain;
        int left;  // of 100 s, after 30 s away before the start-up gain and 40 s on the first return
    } cases[] = {{"the front end reports a gain at start-up", true, 60},
                 {"no gain before the first loss", false, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewContoller::_instance = nullptr;
        BuffTimeMgr::GetInstance().RemoveBuffItem(BuffTimeEnum::FlyBox);
        BuffTimeMgr::GetInstance().AddBuffTime(BuffTimeEnum::FlyBox, 100);
        BuffTimeMgr::GetInstance().SaveMgr();
        engine::DateTime::OffsetClock(30);
        if (c.startUpGain) engine::Application::SetFocused(false);  // heard by nobody yet
        Launch();
        if (c.startUpGain) engine::Application::SetFocused(true);
        auto left = [] { return BuffTimeMgr::GetInstance().GetBuffItem(BuffTimeEnum::FlyBox)->remainSeconds; };
        EXPECT_EQ(left(), 100);

        std::filesystem::remove(BuffTimeMgr::savePath());
        engine::Application::SetFocused(false);
        EXPECT_TRUE(std::filesystem::exists(BuffTimeMgr::savePath()));
        engine::DateTime::OffsetClock(40);
        engine::Application::SetFocused(true);
        EXPECT_EQ(left(), c.left);
        engine::DateTime::OffsetClock(-70);
        engine::Object::Destroy(host);
        Frame();
    }
    EXPECT_TRUE(errors.empty()) << Errors();
}
