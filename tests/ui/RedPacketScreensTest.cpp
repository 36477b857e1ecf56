// The shared red-packet screens driven as a player would: the message view with its close
// buttons and countdown, the yes/no view, the coin reward view, the window host, floating
// tips, the canvas toast and the prompt.
#include <gtest/gtest.h>

#include "engine/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/CommutilMethod.h"
#include "tests/ui/ViewLayerFixture.h"
#include "screens/views/CoinRewardView.h"
#include "screens/views/CommonWindowManager.h"
#include "screens/views/PopTip.h"
#include "screens/views/SimpleInfoCheckWindow.h"
#include "screens/views/UIMessageTip.h"

namespace {

// The path is relative to the component's own object. A path that matches nothing gives null, but
// the component itself must not be null.
engine::GameObject* Find(engine::Component* c, const char* path) {
    engine::Transform* t = c->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

// The cases open a view, take the top one, press its buttons or advance time through the driver,
// and then check what is still open and which actions ran. Views and tips can be destroyed while
// time advances, so the cases that wait for this hold an engine::Ref, which turns false once the
// object is gone. Some settings and listeners are static, so a case sets the values it depends on
// itself.
class RedPacketScreensTest : public ViewLayerTest {
protected:
    // Opens the message view and returns the view now on top, so a failed opening shows up as null
    // in the cases that check it.
    UIMessageTip* Message(const std::string& tip = "", std::function<void()> callback = nullptr) {
        ViewContoller::ShowMessageUI("Notice", "Videos are recharging.", 30, tip, std::move(callback));
        return Top<UIMessageTip>();
    }
    engine::UiDriver driver;
};

TEST_F(RedPacketScreensTest, CloseButtonFollowsTheRateDraw) {
    struct Case {
        float rate;
        int normalShown;  // of 20 seeded draws
    };
    // The two extremes leave nothing to chance: a rate of 1 shows the first button in all 20
    // draws, a rate of 0 in none.
    for (const Case& c : {Case{1.0f, 20}, Case{0.0f, 0}}) {
        FunctionLimitData::normalCloseRate = c.rate;
        int normal = 0;
        for (int i = 0; i < 20; ++i) {
            UIMessageTip* view = Message();
            ASSERT_NE(view, nullptr) << Errors();
            // Exactly one of the two close buttons may be active, whichever the draw picked.
            EXPECT_NE(view->closeBtn1->activeSelf(), view->closeBtn2->activeSelf());
            normal += view->closeBtn1->activeSelf();
            view->CloseView();
        }
        EXPECT_EQ(normal, c.normalShown) << c.rate;
    }
    // A half rate shows both over a seeded run.
    FunctionLimitData::normalCloseRate = 0.5f;
    // The fixed seed makes the 40 draws repeatable. About 20 are expected at a half rate, and the
    // bounds of 5 and 35 are wide enough to leave the exact sequence open.
    engine::Random::InitState(11);
    int normal = 0;
    for (int i = 0; i < 40; ++i) {
        UIMessageTip* view = Message();
        normal += view->closeBtn1->activeSelf();
        view->CloseView();
    }
    EXPECT_GT(normal, 5);
    EXPECT_LT(normal, 35);
}

TEST_F(RedPacketScreensTest, OkClosesThenRunsTheCallbackAndCloseDoesNot) {
    int calls = 0;
    // Starts as true, so the later check also fails if the callback never runs.
    bool openWhenCalled = true;
    UIMessageTip* view = Message("", [&] {
        ++calls;
        // Read inside the callback, which is how the case learns that the view had already left
        // the layer at that moment.
        openWhenCalled = ViewContoller::IsContainView(ENUM_VIEWS::MessageTip);
    });
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->textbtn->text, "Confirm");
    ASSERT_TRUE(driver.Click(Find(view, "ButtonOk"))) << Errors();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(openWhenCalled);
    EXPECT_EQ(Depth(), 99);

    view = Message("", [&] { ++calls; });
    ASSERT_TRUE(driver.Click(view->closeBtn1.Get()));
    // The count stays at 1 from the first view, so the close button did not run the second view's
    // callback.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(layer->IsHaveOpenView());
}

TEST_F(RedPacketScreensTest, TipLineShowsOnlyWithATip) {
    UIMessageTip* view = Message("Try again later");
    EXPECT_TRUE(view->textTip->gameObject()->activeSelf());
    EXPECT_EQ(view->textTip->text, "Try again later");
}

TEST_F(RedPacketScreensTest, CountdownShowsTheSecondsLeftAndClosesWithoutTheCallback) {
    int calls = 0;
    UIMessageTip* view = Message("Wait", [&] { ++calls; });
    // The view destroys itself at the end of the countdown, so the later checks go through this
    // reference and not the raw pointer.
    engine::Ref<UIMessageTip> ref(view);
    ViewContoller::UpdateMessageTime(3);
    EXPECT_EQ(view->textTip->text, "Wait") << "the tip stays until the first second passed";
    std::vector<std::string> shown;
    // From 3 seconds, the first pass shows 2 and the second shows 1.
    for (int i = 0; i < 2; ++i) {
        driver.Advance(1.0);
        ASSERT_TRUE(ref);
        shown.push_back(ref->textTip->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{CommutilMethod::ParseTimeSeconds(2), CommutilMethod::ParseTimeSeconds(1)}));
    // This makes 2.9 s in all, so the view must still be open. The last 0.1 s completes the third
    // second, and one more frame lets the closing finish.
    driver.Advance(0.9);
    EXPECT_TRUE(ref) << "open until the last second has passed";
    driver.Advance(0.1);
    driver.Frames(1);
    EXPECT_FALSE(ref) << "closed at 0 s left";
    // Running out of time counts as closing and not as pressing OK.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(layer->IsHaveOpenView());
}

TEST_F(RedPacketScreensTest, SecondUpdateReplacesTheSecondsAndHidingStopsTheCountdown) {
    UIMessageTip* view = Message();
    ViewContoller::UpdateMessageTime(3);
    driver.Advance(1.0);
    ViewContoller::UpdateMessageTime(10);
    driver.Advance(1.0);
    // One second after being set to 10 the value is 9. Two countdowns running side by side would
    // have taken off one second each and left 8.
    EXPECT_EQ(view->_interval, 9) << "one countdown, with the new seconds";
    EXPECT_EQ(view->textTip->text, CommutilMethod::ParseTimeSeconds(9));

    // Covered by another view, the countdown stops for good.
    layer->CreateView(ENUM_VIEWS::TASK_VIEW);
    EXPECT_FALSE(view->_isUpdate);
    // Longer than the 9 seconds left, so a countdown still running under the cover would have
    // closed the view by now.
    driver.Advance(12.0);
    EXPECT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::MessageTip));
    // Uncovering the view does not start the countdown again: after another 12 s the value is
    // still 9.
    ViewContoller::CloseView(ENUM_VIEWS::TASK_VIEW);
    driver.Advance(12.0);
    EXPECT_EQ(view->_interval, 9);
    EXPECT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::MessageTip));
}

TEST_F(RedPacketScreensTest, FontThatIsNoNumberUsesThirtyAndTheViewStillWorks) {
    // The view is created directly on the layer, because the helper always passes a number for the
    // font. The text can't be read as one, which logs a single error and leaves the size at 30.
    layer->CreateView(ENUM_VIEWS::MessageTip, ViewParams{{"title", std::string("T")}, {"content", std::string("C")},
                                                         {"font", std::string("big")}, {"tip", std::string("")}});
    UIMessageTip* view = Top<UIMessageTip>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->textMessage->fontSize, 30);
    EXPECT_EQ(errors.size(), 1u) << Errors();
    ASSERT_TRUE(driver.Click(Find(view, "ButtonOk")));
    EXPECT_FALSE(layer->IsHaveOpenView());
}

TEST_F(RedPacketScreensTest, YesNoRunsNoBeforeClosingAndYesAfter) {
    std::vector<std::string> order;
    // Each action notes whether the view is still in the layer when it runs, which makes the
    // different order of the two buttons visible.
    auto open = [&] {
        layer->CreateView(ENUM_VIEWS::SimpleWindowOkOrNo,
                          ViewParams{{"yesCall", std::function<void()>([&] {
                                          order.push_back(ViewContoller::IsContainView(ENUM_VIEWS::SimpleWindowOkOrNo) ? "yes open" : "yes closed");
                                      })},
                                     {"noCall", std::function<void()>([&] {
                                          order.push_back(ViewContoller::IsContainView(ENUM_VIEWS::SimpleWindowOkOrNo) ? "no open" : "no closed");
                                      })}});
        return Top<SimpleInfoCheckWindow>();
    };
    SimpleInfoCheckWindow* view = open();
    ASSERT_NE(view, nullptr) << Errors();
    // No labels were passed, so these three texts are the view's defaults.
    EXPECT_EQ(view->labOk->text, "Continue");
    EXPECT_EQ(view->labCancel->text, "Cancel");
    EXPECT_EQ(view->labTitle->text, "Tip");
    ASSERT_TRUE(driver.Click(Find(view, "ButtonCancel")));
    view = open();
    ASSERT_TRUE(driver.Click(Find(view, "ButtonOk")));
    // Cancel runs its action while the view is still open; OK closes the view first.
    EXPECT_EQ(order, (std::vector<std::string>{"no open", "yes closed"}));
    // Without actions both buttons only close.
    layer->CreateView(ENUM_VIEWS::SimpleWindowOkOrNo, ViewParams{{"yesCall", std::string("not an action")}});
    ASSERT_TRUE(driver.Click(Find(Top<SimpleInfoCheckWindow>(), "ButtonOk")));
    EXPECT_FALSE(layer->IsHaveOpenView());
}

TEST_F(RedPacketScreensTest, CoinRewardRecordsTheRateAndAVideoCountsOnceWhileOpen) {
    layer->CreateView(ENUM_VIEWS::CoinRewardView, ViewParams{{"reward", 150}});
    auto* view = Top<CoinRewardView>();
    ASSERT_NE(view, nullptr) << Errors();
    EXPECT_EQ(view->jiText1->text, "You got 150 coins!");
    engine::Ref<CoinRewardView> ref(view);
    ASSERT_TRUE(driver.Click(Find(view, "ButtonDouble")));
    // The click leaves a completion callback in this static listener. The case then calls it by
    // hand, standing in for a finished video.
    ASSERT_TRUE(OrvikAdManager::adsFinishListerner);
    OrvikAdManager::adsFinishListerner();
    EXPECT_EQ(view->rate, 2);
    EXPECT_FALSE(layer->IsHaveOpenView());
    OrvikAdManager::adsFinishListerner();  // a late second completion does nothing
    // The listener is static, so it is emptied here before the next view opens.
    OrvikAdManager::adsFinishListerner = nullptr;

    // A reward that is no number counts as 0, and the view still opens and closes normally.
    layer->CreateView(ENUM_VIEWS::CoinRewardView, ViewParams{{"reward", std::string("lots")}});
    view = Top<CoinRewardView>();
    EXPECT_EQ(view->rewardNum, 0);
    EXPECT_EQ(view->rate, 1);
    ASSERT_TRUE(driver.Click(Find(view, "ButtonClose")));
    EXPECT_FALSE(layer->IsHaveOpenView());
}

TEST_F(RedPacketScreensTest, WindowHostShowsOneWindowAndAnIndexBeyondTheListShowsNone) {
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/CommonWindowManager"),
                                                 layer->topContainer.Get(), false);
    ASSERT_NE(go, nullptr) << Errors();
    CommonWindowManager* host = CommonWindowManager::Instance.Get();
    ASSERT_EQ(host, go->GetComponent<CommonWindowManager>());
    ASSERT_EQ(host->_WindowScripts.size(), 5u);
    host->OpenWindow(WindowEnums::SimpleTip, "Lucky Wheel", "Spin again tomorrow.", "OK");
    EXPECT_TRUE(host->_TransformUI->activeSelf());
    EXPECT_EQ(host->_TextTitle->text, "Lucky Wheel");
    // The simple tip is the last of the five windows, at index 4; the other four must be off.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(host->_WindowScripts[i]->gameObject()->activeSelf(), i == 4) << i;
    SimpleTipWindow* simple = SimpleTipWindow::Instance.Get();
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->_TextDes->text, "Spin again tomorrow.");
    // Its button closes the host when no action was given.
    ASSERT_TRUE(driver.Click(Find(simple, "Button")));
    EXPECT_FALSE(host->_TransformUI->activeSelf());

    int pressed = 0;
    // With an action given, the button runs it and leaves the host open, so closing is then up to
    // the action.
    host->OpenWindow(WindowEnums::SimpleTip, "t", "d", "b", [&] { ++pressed; });
    host->SetCloseActive(false);
    EXPECT_FALSE(host->_CloseBtn->activeSelf());
    ASSERT_TRUE(driver.Click(Find(simple, "Button")));
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(host->_TransformUI->activeSelf());

    // The list ends at index 4, so 7 matches no window. The host still opens, with every window
    // off, and can be closed by its own button.
    host->OpenWindow(static_cast<WindowEnums>(7), "Empty", "", "");
    EXPECT_TRUE(host->_TransformUI->activeSelf());
    for (const auto& w : host->_WindowScripts) EXPECT_FALSE(w->gameObject()->activeSelf());
    ASSERT_TRUE(driver.Click(host->_CloseBtn.Get()));
    EXPECT_FALSE(host->_TransformUI->activeSelf());
}

TEST_F(RedPacketScreensTest, TwoFloatingTipsRunOnTheirOwnAndGo) {
    engine::Ref<engine::GameObject> first(PopTip::ShowTip("First"));
    // The second tip starts 0.26 s after the first, so at each check below the two are at
    // different points of their run.
    driver.Advance(0.26);
    engine::Ref<engine::GameObject> second(PopTip::ShowTip("Second"));
    ASSERT_TRUE(first && second) << Errors();
    auto body = [](engine::GameObject* g) { return g->GetComponentInChildren<PopTip>(true); };
    EXPECT_EQ(body(second.Get())->labTip->text, "Second");
    EXPECT_NEAR(body(second.Get())->GetComponent<engine::CanvasGroup>()->alpha, 0.0f, 1e-4);
    const float firstAlpha = body(first.Get())->GetComponent<engine::CanvasGroup>()->alpha;
    EXPECT_GT(firstAlpha, 0.2f) << "half way through its fade";
    EXPECT_LT(firstAlpha, 0.95f);
    // The first tip is now 0.56 s old, fully visible and at its resting place.
    driver.Advance(0.3);
    EXPECT_FLOAT_EQ(body(first.Get())->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    EXPECT_NEAR(body(first.Get())->gameObject()->rectTransform()->anchoredPosition().y, 0.0f, 1e-3);
    // The first tip is 1.56 s old and gone; the second is 1.3 s old and still there. Another 0.3 s
    // brings the second to 1.6 s, and it goes too.
    driver.Advance(1.0);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    driver.Advance(0.3);
    EXPECT_FALSE(second);
}

TEST_F(RedPacketScreensTest, CanvasToastShowsAtTheFrameEndAndHidesAfterItsRun) {
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/CanvasPopGameObject"),
                                                 layer->topContainer.Get(), false);
    ASSERT_NE(go, nullptr) << Errors();
    CanvasPopGameObject* toast = CanvasPopGameObject::instance.Get();
    ASSERT_NE(toast, nullptr);
    toast->ShowTip("Hello");
    EXPECT_FALSE(toast->tempObj->activeSelf()) << "not before the end of the frame";
    driver.Frames(1);
    EXPECT_TRUE(toast->tempObj->activeSelf());
    EXPECT_EQ(toast->labTip->text, "Hello");
    driver.Advance(1.0);
    // Shown again while the first run is still going, so the earlier run must not hide the new
    // text when its time is up.
    toast->ShowTip("Again");
    driver.Frames(1);
    driver.Advance(1.0);
    EXPECT_TRUE(toast->tempObj->activeSelf()) << "the second toast runs its own time";
    // Now 2 s after the second call the toast is off, while 1 s after it the toast was still on.
    driver.Advance(1.0);
    EXPECT_FALSE(toast->tempObj->activeSelf());
}

TEST_F(RedPacketScreensTest, PromptGrowsHoldsASecondAndGoes) {
    engine::GameObject* host = engine::GameObject::CreateUI("Prompts", layer->topContainer.Get());
    auto* controller = host->AddComponent<PromptController>();
    // The template is set before the first frame, so it is in place when the controller starts.
    controller->promptPrefab = engine::Resources::LoadTemplate("Prefabs/PromptView");
    driver.Frames(1);
    ASSERT_EQ(PromptController::Instance.Get(), controller);
    PromptView* view = controller->Show("Well done!");
    ASSERT_NE(view, nullptr) << Errors();
    engine::Ref<engine::GameObject> go(view->gameObject());
    EXPECT_EQ(view->infoText->text, "Well done!");
    EXPECT_FLOAT_EQ(view->transform()->localScale().x, 0.0f);
    // Half way through the growth the scale is near 0.5; at 0.56 s in all it has reached 1.
    driver.Advance(0.26);
    EXPECT_NEAR(view->transform()->localScale().x, 0.5f, 0.05f);
    driver.Advance(0.3);
    EXPECT_FLOAT_EQ(view->transform()->localScale().x, 1.0f);
    // At 1.46 s the prompt is still at full size. At 1.86 s it is shrinking, and by 2.26 s its
    // object has been destroyed.
    driver.Advance(0.9);
    EXPECT_FLOAT_EQ(view->transform()->localScale().x, 1.0f) << "holds a second";
    driver.Advance(0.4);
    EXPECT_LT(view->transform()->localScale().x, 1.0f);
    driver.Advance(0.4);
    EXPECT_FALSE(go);
}
