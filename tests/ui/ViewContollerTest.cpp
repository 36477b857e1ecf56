// The red-packet view layer: the order of a view's hooks, closing early, bad templates, the
// stack and the camera depth, views of one id, the toast, the loading indicator, the tall
// screen layout and the message map.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "tests/ui/ViewLayerFixture.h"
#include "tests/ui/KitHooksGuard.h"
#include "screens/views/UIMessageTip.h"

// The probe templates name their component "ProbeView"; registering the class lets the loader
// create it from that name.
VEX_REGISTER_COMPONENT(ProbeView);

namespace {

using Log = std::vector<std::string>;

}  // namespace

// The probes live in the test folder only: writing one never reaches a shipped template of its
// name, and the apprentice view keeps having no template.
TEST_F(ViewLayerTest, TheProbeTemplatesAreFilesOfTheTestFolderNotLinksIntoTheShippedData) {
    namespace fs = std::filesystem;
    for (const char* name : {"UIRedRule.json", "UITaskView.json", "WheelLuckyView.json", "UIRedExchange.json",
                             "UIRedGuide.json"}) {
        const fs::path p = Folder() / "Prefabs" / name;
        // symlink_status does not follow links. A plain is_regular_file(p) would also accept a
        // link into the shipped data, where writing the probe would overwrite the real template.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(p))) << name;
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(Folder() / "Prefabs" / "UIApprenticeView.json")));
    EXPECT_TRUE(fs::is_symlink(Folder() / "Prefabs" / "[Canvas]ShopCity.json"));
}

TEST_F(ViewLayerTest, HooksRunInTheirOrderAndTheShownHookNeverSeesParameters) {
    layer->CreateView(ENUM_VIEWS::RedRuleView, ViewParams{{"name", std::string("first")}});
    // Awake and OnEnable run while the object is being created, before InitView stores the map, so
    // they still record the default "none". Start waits for the next frame and therefore sees
    // "first".
    EXPECT_EQ(ProbeView::log, (Log{"Awake none", "OnEnable none", "InitView(map) first"}));
    // The camera depth tells what the layer shows: 1000 with a view open, 99 when idle, 101 when
    // only a toast is up.
    EXPECT_EQ(Depth(), 1000);
    EXPECT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::RedRuleView));
    Frame();
    EXPECT_EQ(ProbeView::log.back(), "Start first");

    // Without a map the other form runs.
    ProbeView::log.clear();
    layer->CreateView(ENUM_VIEWS::TASK_VIEW);
    // The covered view is switched off before the new one wakes, so its OnDisable comes first.
    EXPECT_EQ(ProbeView::log, (Log{"OnDisable first", "Awake none", "OnEnable none", "InitView"}));
}

TEST_F(ViewLayerTest, ViewThatClosesEarlyIsDestroyedNeverRegisteredAndUncoversTheOneBelow) {
    // The name matters here: a probe closes itself in OnEnable only while it still reads "none",
    // so this view survives being uncovered while closeIn is Shown.
    layer->CreateView(ENUM_VIEWS::TASK_VIEW, ViewParams{{"name", std::string("below")}});
    engine::GameObject* below = Newest();
    for (ProbeView::CloseIn when : {ProbeView::CloseIn::Shown, ProbeView::CloseIn::InitView}) {
        ProbeView::closeIn = when;
        ProbeView::log.clear();
        layer->CreateView(ENUM_VIEWS::RedRuleView, ViewParams{{"name", std::string("early")}});
        // A Ref turns false once its object is destroyed, so it can be tested after the frame,
        // where a raw pointer would dangle. The closed view is still the newest child at this
        // point.
        engine::Ref<engine::GameObject> early(Newest());
        ProbeView::closeIn = ProbeView::CloseIn::Never;
        // Closing in OnEnable must stop the opening before InitView, giving a count of 0; closing
        // in InitView gives 1.
        const bool gotInit = std::count(ProbeView::log.begin(), ProbeView::log.end(), "InitView(map) early") == 1;
        EXPECT_EQ(gotInit, when == ProbeView::CloseIn::InitView);
        EXPECT_FALSE(ViewContoller::IsContainView(ENUM_VIEWS::RedRuleView));
        EXPECT_EQ(Stack(), std::vector<engine::GameObject*>{below});
        EXPECT_TRUE(below->activeSelf());
        EXPECT_EQ(Depth(), 1000);
        Frame();
        EXPECT_FALSE(early) << "the early closer is destroyed";
    }
    // Alone on the layer, an early closer leaves the camera idle.
    ViewContoller::CloseView(ENUM_VIEWS::TASK_VIEW);
    ProbeView::closeIn = ProbeView::CloseIn::Shown;
    layer->CreateView(ENUM_VIEWS::RedRuleView);
    EXPECT_EQ(Depth(), 99);
    EXPECT_TRUE(Stack().empty());
}

TEST_F(ViewLayerTest, BadTemplateLogsOneErrorAndChangesNothing) {
    layer->CreateView(ENUM_VIEWS::TASK_VIEW);
    Frame();
    engine::GameObject* top = Newest();
    const int children = layer->centerContainer->childCount();
    // Three ways to fail: no template file, a file that does not parse, and a template without a
    // view component.
    for (ENUM_VIEWS id : {ENUM_VIEWS::APPRENTICE, ENUM_VIEWS::Exchange, ENUM_VIEWS::RedGuide}) {
        errors.clear();
        ProbeView::log.clear();
        layer->CreateView(id);
        Frame();
        int mine = 0;
        // Counts only the layer's own message for this id, so an error that the loading itself
        // logs does not upset the count.
        for (const auto& e : errors) mine += e.find("View layer: view " + std::to_string(static_cast<int>(id))) != std::string::npos;
        EXPECT_EQ(mine, 1) << static_cast<int>(id) << "\n" << Errors();
        EXPECT_TRUE(top->activeSelf());
        // An OnDisable or OnEnable line here would mean the open view was hidden before the
        // template was known to be good.
        EXPECT_TRUE(ProbeView::log.empty()) << "the covered view was not touched";
        EXPECT_EQ(Depth(), 1000);
        EXPECT_EQ(layer->centerContainer->childCount(), children);
        EXPECT_FALSE(ViewContoller::IsContainView(id));
    }
}

TEST_F(ViewLayerTest, DepthFollowsTheStackAndTheLowerViewIsHiddenAndShownAgain) {
    layer->Initialize();
    EXPECT_EQ(Depth(), 99);
    layer->CreateView(ENUM_VIEWS::TASK_VIEW, ViewParams{{"name", std::string("a")}});
    engine::GameObject* a = Newest();
    layer->CreateView(ENUM_VIEWS::RedRuleView, ViewParams{{"name", std::string("b")}});
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(Depth(), 1000);
    ProbeView::log.clear();
    ViewContoller::CloseView(ENUM_VIEWS::RedRuleView);
    EXPECT_TRUE(a->activeSelf());
    // Only the uncovered view has logged. The closed one's OnDisable is not there yet, since its
    // destruction does not happen inside CloseView.
    EXPECT_EQ(ProbeView::log, Log{"OnEnable a"}) << "uncovering runs the shown hook again";
    EXPECT_EQ(Depth(), 1000);
    ViewContoller::CloseView(ENUM_VIEWS::TASK_VIEW);
    EXPECT_EQ(Depth(), 99);
    EXPECT_FALSE(layer->IsHaveOpenView());
    Frame();
    EXPECT_TRUE(ViewContoller::IsNullView());
}

TEST_F(ViewLayerTest, ClosingAViewThatIsNotOnTopKeepsTheTop) {
    layer->CreateView(ENUM_VIEWS::TASK_VIEW);
    engine::Ref<engine::GameObject> lower(Newest());
    layer->CreateView(ENUM_VIEWS::RedRuleView);
    engine::GameObject* upper = Newest();
    // The view leaves the stack from below the top, so nothing is uncovered and the upper view
    // stays active.
    ViewContoller::CloseView(ENUM_VIEWS::TASK_VIEW);
    EXPECT_EQ(Stack(), std::vector<engine::GameObject*>{upper});
    EXPECT_TRUE(upper->activeSelf());
    Frame();
    EXPECT_FALSE(lower);
    EXPECT_EQ(Depth(), 1000);
}

TEST_F(ViewLayerTest, TwoViewsOfOneIdAnswerForTheTopmostThenTheEarlierOne) {
    layer->CreateView(ENUM_VIEWS::RedRuleView, ViewParams{{"name", std::string("one")}});
    layer->CreateView(ENUM_VIEWS::RedRuleView, ViewParams{{"name", std::string("two")}});
    EXPECT_EQ(Stack().size(), 2u);
    ProbeView::log.clear();
    ViewContoller::RefreshView(ENUM_VIEWS::RedRuleView);
    // One line only: a refresh goes to the topmost view of the id, not to both.
    EXPECT_EQ(ProbeView::log, Log{"RefreshView two"});
    ViewContoller::CloseView(ENUM_VIEWS::RedRuleView);
    EXPECT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::RedRuleView)) << "the first is still open";
    // Closing "two" uncovered "one", which logged its OnEnable; that line is dropped so the
    // refresh stands alone.
    ProbeView::log.clear();
    ViewContoller::RefreshView(ENUM_VIEWS::RedRuleView);
    EXPECT_EQ(ProbeView::log, Log{"RefreshView one"});
    ViewContoller::CloseView(ENUM_VIEWS::RedRuleView);
    EXPECT_FALSE(ViewContoller::IsContainView(ENUM_VIEWS::RedRuleView));
    EXPECT_EQ(Depth(), 99);
}

TEST_F(ViewLayerTest, DelayedOpeningWaitsItsSecondsAndKeepsTheMap) {
    layer->CreateView(ENUM_VIEWS::RedRuleView, 0.5f, ViewParams{{"name", std::string("later")}});
    // The two runs bracket the 0.5 s delay: 0.46 s is just short of it, and 0.56 s in total is
    // past it.
    RunFor(0.46);
    EXPECT_FALSE(ViewContoller::IsContainView(ENUM_VIEWS::RedRuleView));
    RunFor(0.1);
    EXPECT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::RedRuleView));
    EXPECT_EQ(static_cast<ProbeView*>(ViewContoller::FindView(ENUM_VIEWS::RedRuleView))->seen, "later");
}

TEST_F(ViewLayerTest, WheelGoesToTheBottomContainer) {
    layer->CreateView(ENUM_VIEWS::WheelLuckyView);
    // Newest() looks only into the centre container, so this view is taken from the stack; the
    // assert guards the index below.
    ASSERT_EQ(Stack().size(), 1u);
    EXPECT_EQ(Stack()[0]->transform()->parent(), layer->bottomContainer.Get());
}

// The template of an id by the red-packet mode and the text channel: only the ids with a
// Chinese-mode template change, 53 by the channel alone.
TEST(ViewTemplateTest, ModeChoosesTheTemplatesOfItsOwnIds) {
    struct Case {
        ENUM_VIEWS id;
        bool chinese, channel;
        const char* path;
    };
    // Both flags are passed in each row, so the result does not hang on the current mode.
    // PeopleChallengeRuleView shows the channel deciding alone: channel without Chinese mode gives
    // the Cn template, Chinese mode without channel gives the En one.
    for (Case c : {Case{ENUM_VIEWS::MAIN_SHOP_CITY, false, false, "Prefabs/OverSeasUIShopMainView"},
                   Case{ENUM_VIEWS::MAIN_SHOP_CITY, true, false, "Prefabs/UIShopMainView"},
                   Case{ENUM_VIEWS::WITH_DRAWAL, true, false, "Prefabs/UICashWithdrawal_wx"},
                   Case{ENUM_VIEWS::WITH_DRAWAL, false, true, "Prefabs/OverSeasCashView"},
                   Case{ENUM_VIEWS::LevelRedpack, true, false, "Prefabs/UILevelUpRedView"},
                   Case{ENUM_VIEWS::LevelRedpack, false, false, "Prefabs/OverSeasUILevelUpRedView"},
                   Case{ENUM_VIEWS::OpenRedpack, true, false, "Prefabs/UILoginReward"},
                   Case{ENUM_VIEWS::OpenRedpack, false, false, "Prefabs/OverSeasUILoginReward"},
                   Case{ENUM_VIEWS::PeopleChallengeRuleView, false, true, "Prefabs/PeopleChallengeRuleViewCn"},
                   Case{ENUM_VIEWS::PeopleChallengeRuleView, true, false, "Prefabs/PeopleChallengeRuleViewEn"},
                   Case{ENUM_VIEWS::MessageTip, true, true, "Prefabs/UIMessageTip"},
                   Case{ENUM_VIEWS::ProfitMain, true, true, "Prefabs/ProfitMain"},
                   Case{ENUM_VIEWS::WheelLuckyView, true, false, "Prefabs/WheelLuckyView"}}) {
        const auto [path, bottom] = ViewContoller::ViewTemplate(c.id, c.chinese, c.channel);
        EXPECT_EQ(path, c.path) << static_cast<int>(c.id) << " " << c.chinese << c.channel;
        // The second value picks the bottom container, which among these rows only the wheel uses.
        EXPECT_EQ(bottom, c.id == ENUM_VIEWS::WheelLuckyView);
    }
    // The build runs the overseas mode.
    EXPECT_EQ(ViewContoller::ViewTemplate(ENUM_VIEWS::OpenRedpack).first, "Prefabs/OverSeasUILoginReward");
}

TEST_F(ViewLayerTest, ToastDepthBelongsToTheToastRun) {
    layer->Initialize();
    struct Case {
        const char* name;
        bool viewOpen;
        bool second;
        float during;
    };
    // A toast lasts more than 1.5 s and at most 2 s. With a second toast at 1.0 s, the first would
    // end by 2.0 s, yet the depth must still be 101 there and at 2.5 s; by 4.0 s the second is
    // over too. Above an open view the depth stays at 1000 throughout.
    for (const Case& c : {Case{"one toast", false, false, 101}, Case{"toast over toast", false, true, 101},
                          Case{"toast over a view", true, false, 1000}}) {
        if (c.viewOpen) layer->CreateView(ENUM_VIEWS::TASK_VIEW);
        layer->ShowTip("Saved");
        EXPECT_EQ(Depth(), c.during) << c.name;
        EXPECT_EQ(layer->labTip->text, "Saved");
        RunFor(1.0);
        if (c.second) {
            layer->ShowTip("Again");
            // Read before any frame runs: the second toast starts its animation anew instead of
            // going on from the first one's full height.
            EXPECT_FLOAT_EQ(layer->tipBg->localScale().y, 0.0f) << "restarts from a flat bar";
            RunFor(1.0);
            EXPECT_EQ(Depth(), 101) << c.name << ": the first toast's end does not restore";
        }
        RunFor(0.5);
        EXPECT_EQ(Depth(), c.during) << c.name;
        RunFor(1.5);
        EXPECT_EQ(Depth(), c.viewOpen ? 1000 : 99) << c.name;
        // The finished run also lets go of its sequence, so no old animation is left to act on the
        // next toast.
        EXPECT_FALSE(layer->tipSequence) << c.name;
        if (c.viewOpen) {
            ViewContoller::CloseView(ENUM_VIEWS::TASK_VIEW);
            EXPECT_EQ(Depth(), 99);
        }
    }
    // A view that opens and closes inside a toast leaves the toast's raise.
    layer->ShowTip("Tip");
    layer->CreateView(ENUM_VIEWS::TASK_VIEW);
    ViewContoller::CloseView(ENUM_VIEWS::TASK_VIEW);
    // Closing the last view would normally bring 99, but the running toast still needs 101; its
    // own end then restores the idle depth.
    EXPECT_EQ(Depth(), 101);
    RunFor(2.0);
    EXPECT_EQ(Depth(), 99);
}

TEST_F(ViewLayerTest, LoadingHidesItselfAfterTenSeconds) {
    layer->ShowLoading();
    EXPECT_TRUE(layer->loadingObject->activeSelf());
    RunFor(9.9);
    EXPECT_TRUE(layer->loadingObject->activeSelf());
    RunFor(0.2);
    EXPECT_FALSE(layer->loadingObject->activeSelf());
    // Stopped early, the pending hide does not hide a later indicator too soon.
    layer->ShowLoading();
    RunFor(5);
    layer->StopLoading();
    layer->ShowLoading();
    // The first indicator's hide was due at 10 s. Stopped and shown again at 5 s, the indicator is
    // now at 11 s, past the old time but short of its own at 15 s.
    RunFor(6);
    EXPECT_TRUE(layer->loadingObject->activeSelf());
}

TEST_F(ViewLayerTest, BackKeyNeverClosesAView) {
    layer->CreateView(ENUM_VIEWS::TASK_VIEW);
    BackKey();
    EXPECT_TRUE(layer->IsHaveOpenView());
    EXPECT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::TASK_VIEW));
    // Nor does it leave the lobby behind the view.
    EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_F(ViewLayerTest, ShowMessageUIMap) {
    ViewContoller::ShowMessageUI("Notice", "Come back tomorrow");
    auto* message = Top<UIMessageTip>();
    ASSERT_NE(message, nullptr) << Errors();
    EXPECT_EQ(message->textTitle->text, "Notice");
    EXPECT_EQ(message->textMessage->text, "Come back tomorrow");
    // No size was passed, so this is the default.
    EXPECT_EQ(message->textMessage->fontSize, 30);
    EXPECT_FALSE(message->callback);
    EXPECT_FALSE(message->textTip->gameObject()->activeSelf());
    // The map itself: "font" as text, no "callback" without one.
    bool sawLine = false;
    // The logged line holds the view id, then the map's keys in alphabetical order. The whole line
    // is compared, so an extra or missing key fails the test.
    for (const auto& e : lines) sawLine |= e == "ViewContoller.CreateView 9 content=Come back tomorrow font=30 tip= title=Notice";
    EXPECT_TRUE(sawLine);
    ViewContoller::ShowMessageUI("T", "C", 24, "tip", [] {});
    bool sawCallback = false;
    // A callback has no text form, so only its key appears.
    for (const auto& e : lines) sawCallback |= e == "ViewContoller.CreateView 9 callback content=C font=24 tip=tip title=T";
    EXPECT_TRUE(sawCallback);
}

TEST_F(ViewLayerTest, NoLayerMeansNothingHappens) {
    // Only the static pointer is cleared. The layer object lives on, which lets the last check
    // prove that nothing was built in it.
    ViewContoller::_instance = nullptr;
    ViewContoller::ShowMessageUI("a", "b");
    EXPECT_FALSE(ViewContoller::IsContainView(ENUM_VIEWS::MessageTip));
    EXPECT_TRUE(ViewContoller::IsNullView());
    EXPECT_EQ(ViewContoller::GetContainer(), nullptr);
    EXPECT_EQ(layer->centerContainer->childCount(), 0);
}

class TallScreenTest : public ViewLayerTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        // The size must be set before the base SetUp, which builds the UI and the layer.
        screenWidth = GetParam().first;
        screenHeight = GetParam().second;
        ViewLayerTest::SetUp();
    }
};

TEST_P(TallScreenTest, ContainersShrinkAndMoveDownOnlyAboveTwoToOne) {
    // The limit itself is not tall: 1440 / 720 is exactly 2.0, while 1512 / 720 is 2.1. Without
    // the cast, integer division would turn 2.1 into 2 and miss it.
    const bool tall = static_cast<double>(screenHeight) / screenWidth > 2.0;
    layer->Initialize();
    Frames(2);
    EXPECT_EQ(layer->isPhonex, tall);
    // Brings the layout up to date, so the rectangles read below are the final ones.
    engine::Canvas::ForceUpdateCanvases();
    const engine::Rect own = layer->centerContainer->parent()->gameObject()->rectTransform()->rect();
    const float bar = layer->adjustObj->rectTransform()->rect().height;
    EXPECT_FLOAT_EQ(ViewContoller::canvasOrigialHeight, own.height);
    for (engine::RectTransform* c : {layer->bottomContainer.Get(), layer->topContainer.Get(), layer->centerContainer.Get()}) {
        engine::Rect r = c->rect();
        EXPECT_FLOAT_EQ(r.height, tall ? own.height - bar : own.height);
        // Losing the bar's height and moving down by half of it frees space at the top only. With
        // a centred pivot and a bar of 80, each edge moves in by 40, then the shift of -40 returns
        // the bottom edge to its place and lowers the top by 80.
        EXPECT_FLOAT_EQ(c->anchoredPosition().y, tall ? -0.5f * bar : 0.0f);
    }
    EXPECT_FLOAT_EQ(layer->marquee->rectTransform()->anchoredPosition().y, tall ? -100.0f : -150.0f);
    layer->CreateView(ENUM_VIEWS::TASK_VIEW);
    // The bar shows only while a view is open, and only on a tall screen.
    EXPECT_EQ(layer->adjustObj->activeSelf(), tall);
    ViewContoller::CloseView(ENUM_VIEWS::TASK_VIEW);
    EXPECT_FALSE(layer->adjustObj->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Screens, TallScreenTest,
                         ::testing::Values(std::make_pair(720, 1280), std::make_pair(720, 1440), std::make_pair(720, 1512),
                                           std::make_pair(720, 1600)));

namespace {}  // namespace

TEST_F(ViewLayerTest, OpeningAViewHidesTheNativeAdExceptForTheTwoGainViews) {
    // The two gain views open from their shipped templates.
    KitHooksGuard guard;
    int hides = 0;
    // The hook refers to a local counter, so it must not stay in the global kitHooks after this
    // test.
    kitHooks.hideNativeAd = [&] { ++hides; };
    struct Case {
        ENUM_VIEWS id;
        int hides;
    } cases[] = {
        {ENUM_VIEWS::RedRuleView, 1}, {ENUM_VIEWS::GainRedpack, 0}, {ENUM_VIEWS::GainScore, 0},
        {ENUM_VIEWS::MessageTip, 1},  {ENUM_VIEWS::APPRENTICE, 0},  // no template: nothing opens
    };
    // The views are not closed between rows and pile up, so the counter starts again for each one.
    for (const auto& c : cases) {
        hides = 0;
        layer->CreateView(c.id);
        EXPECT_EQ(hides, c.hides) << static_cast<int>(c.id);
    }
    // Proves that the 0 for this view comes from the exception and not from a failed opening.
    EXPECT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::GainScore));
}

TEST_F(ViewLayerTest, EmptyKitHooksStillOpenUpdateAndCloseViews) {
    KitHooksGuard guard;
    // Leaves each hook empty, so a call made without checking its hook first would fail here.
    kitHooks = KitHooks{};
    layer->Initialize();
    Frames(2);
    layer->CreateView(ENUM_VIEWS::RedRuleView);
    ViewContoller::ShowMessageUI("Notice", "Wait a little");
    auto* message = Top<UIMessageTip>();
    ASSERT_NE(message, nullptr) << Errors();
    // The countdown reaches the message through the view base.
    ViewContoller::UpdateMessageTime(5);
    EXPECT_EQ(message->_interval, 5);
    ViewContoller::CloseView(ENUM_VIEWS::MessageTip);
    Frame();
    EXPECT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::RedRuleView));
    // Closing the message uncovered the first view, which is on top and active again.
    EXPECT_EQ(Top<ProbeView>()->gameObject()->activeSelf(), true);
}
