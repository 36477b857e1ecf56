// The people challenge's views on the shipped templates, driven through the event system
// against the local reward server: the money and progress they show, the clock, the tall
// screen's offset, the tabs with and without tomorrow's round, sign-up and check-in after
// the video (and nothing without it), the buttons inert until the reply, the challenge cash.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "core/ServerDataTable.h"
#include "engine/RectTransform.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "gallery/ViewGallery.h"
#include "monetization/OrvikAdManager.h"
#include "screens/views/PeopleChallengeMainView.h"
#include "screens/views/PeopleChallengeRuleView.h"
#include "screens/views/PeopleChallengeWithdrwalView.h"
#include "tests/activities/ChallengeFixture.h"
#include "tests/support/ViewLayerTest.h"

namespace {

using Status = ChallengeActivityStatus;

// Opens challenge views on a built view layer, presses their buttons through the UI driver and
// compares the texts, button states and server request counts that follow. Views draw from the
// static ChallengeMgr lists, so a test either fills those by hand before opening a view or logs in
// and lets the server's reply fill them. A press that needs a video leaves its completion in the
// static OrvikAdManager::adsFinishListerner; running it plays the finished video and dropping it
// an unfinished one. A data reply changes the lists but not an open view, so RefreshView has to
// follow it.
class ChallengeViewTest : public ChallengeServerTest {
protected:
    void SetUp() override {
        ChallengeServerTest::SetUp();
        // The listener is static and outlives a test; a leftover from an earlier one would pass
        // for a video asked for here.
        OrvikAdManager::adsFinishListerner = nullptr;
        layer = testsupport::BuildViewLayer();
        ASSERT_NE(layer, nullptr);
    }
    void TearDown() override {
        // Reverse of SetUp: the views go first, while the challenge data and session they work
        // with still exist.
        testsupport::DropViewLayer();
        ChallengeServerTest::TearDown();
    }
    template <class T>
    T* Open(ENUM_VIEWS id) {
        // Relies on the new view being appended last in the layer's list. The layer keeps the
        // view; the caller gets a plain pointer.
        layer->CreateView(id);
        return layer->views.empty() ? nullptr : layer->views.back()->GetComponent<T>();
    }
    // The marker keeps an unbound text apart from an empty one, so a check for "" passes only when
    // the text exists and was cleared.
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->GetText() : "<none>"; }
    static bool Interactable(const engine::Ref<engine::Button>& b) { return b && b->interactable; }
    // Goes through the event system and then handles the replies. Tests that want the state before
    // the reply, or want to get past an inert button, call the view's handler directly instead.
    void Click(const engine::Component* c) {
        driver.Click(c->gameObject());
        Settle();
    }
    // The video's completion, as the ad manager would call it.
    void Complete() {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(OrvikAdManager::adsFinishListerner) << "no video was asked for";
        // Copied out and cleared before the call, so a listener set while the completion runs is
        // not wiped. Nothing is settled here, which lets a test look at the buttons between the
        // video's end and the reply.
        auto completion = OrvikAdManager::adsFinishListerner;
        OrvikAdManager::adsFinishListerner = nullptr;
        completion();
    }

    ViewContoller* layer = nullptr;
    engine::UiDriver driver;
};

// The last two digits of the id are the tab, so 101 is a round of tab 1. The status picks the day:
// 0 is tomorrow's round, 1 today's, 3 yesterday's.
ActivityItem Sample(int id, int status, int signUps, int checkIns, int ratio) {
    ActivityItem item{id, "2026-12-29 00:00:00", "", status};
    item.completedSignUpCount = signUps;
    item.completedCheckInCount = checkIns;
    item.prizeRatio = ratio;
    item.targetCount = 50;
    return item;
}

TEST_F(ChallengeViewTest, ThePoolAndTheEstimateAreTheServersCountsInMoney) {
    // 250 sign-ups times ratio 8 is 2000 cents, the $20.00 pool expected of all three rounds.
    ChallengeMgr::activityItemList = {Sample(101, 0, 250, 0, 8), Sample(101, 1, 250, 40, 8), Sample(101, 3, 250, 0, 8)};
    ChallengeMgr::activityItemList[2].SetStatus(4);
    // The prize is in cents too: 50 is shown as $0.50.
    ChallengeMgr::activityItemList[2].prize = 50;
    auto* view = Open<PeopleChallengeMainView>(ENUM_VIEWS::PeopleChallengeMainView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TextOf(view->TextMoney), "Prize pool: $20.00");
    EXPECT_EQ(TextOf(view->TextTotalRewardValue), "$20.00");
    EXPECT_EQ(TextOf(view->TextRewardValue), "$0.50") << "20.00 shared by 40";
    EXPECT_EQ(TextOf(view->TextYestodayRewardValue), "20.00");
    EXPECT_EQ(TextOf(view->TextYestodayJoinState), "You won $0.50!");
    EXPECT_EQ(TextOf(view->TextSignNum), "Challenge of 12/29: 250 players signed up");
    // With no check-ins there is nothing to divide by, so the estimate falls back to the full
    // 20.00. The list is changed in place, and RefreshView makes the open view read it again.
    ChallengeMgr::activityItemList[1].completedCheckInCount = 0;
    view->RefreshView();
    EXPECT_EQ(TextOf(view->TextRewardValue), "$20.00") << "no check-in yet: the whole pool";
}

TEST_F(ChallengeViewTest, TheSecondBarAndTheClockAndTheTallScreen) {
    // The width is the full width times progress over target: 800 x 30 / 50 = 480. A full 800 is
    // cut to 533, and 70 of 50 stays at the full 400 rather than growing to 560. A target of 0
    // gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(PeopleChallengeMainView::SecondBarWidth(30, 50, 800), 480);
    EXPECT_FLOAT_EQ(PeopleChallengeMainView::SecondBarWidth(50, 50, 800), 533);
    EXPECT_FLOAT_EQ(PeopleChallengeMainView::SecondBarWidth(70, 50, 400), 400);
    EXPECT_FLOAT_EQ(PeopleChallengeMainView::SecondBarWidth(3, 0, 400), 0);

    auto* view = Open<PeopleChallengeMainView>(ENUM_VIEWS::PeopleChallengeMainView);
    ASSERT_NE(view, nullptr);
    // 18189 seconds are 5 x 3600 + 3 x 60 + 9, so 05, 03 and 09. A tick writes the text first and
    // then takes one second off, which is why 18188 remains.
    view->remainSeonds = 18189;
    view->UpdateTimeClock();
    EXPECT_EQ(TextOf(view->TextHour) + TextOf(view->TextMinute) + TextOf(view->TextSecs), "050309");
    EXPECT_EQ(view->remainSeonds, 18188);
    EXPECT_EQ(view->rectTransform->offsetMax().y, 0) << "720 x 1280 is not tall";

    // The size is set before opening, and new views are opened for each size. 2340 / 1080 is about
    // 2.17 and gets the offset; 1920 / 1080 is about 1.78, the same shape as 720 x 1280, and gets
    // none.
    for (auto [w, h, offset] : {std::tuple{1080, 2340, -80.0f}, std::tuple{1080, 1920, 0.0f}}) {
        engine::Device::SetScreenSize(w, h);
        auto* tall = Open<PeopleChallengeMainView>(ENUM_VIEWS::PeopleChallengeMainView);
        ASSERT_NE(tall, nullptr);
        EXPECT_EQ(tall->rectTransform->offsetMax().y, offset) << w << "x" << h;
        auto* rules = Open<PeopleChallengeRuleView>(ENUM_VIEWS::PeopleChallengeRuleView);
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(rules->rectTransform->offsetMax().y, offset) << w << "x" << h;
    }
}

TEST_F(ChallengeViewTest, ATabWithoutTomorrowsRoundClearsItAndSignsUpForNothing) {
    RedPacketData* client = LoggedIn();
    // Takes out tomorrow's round of tab 2 before the view opens, so the view's own request is what
    // restores it.
    ChallengeMgr::activityItemList.erase(
        std::remove_if(ChallengeMgr::activityItemList.begin(), ChallengeMgr::activityItemList.end(),
                       [](const ActivityItem& a) { return a.activityStatus == 0 && a.activityId % 100 == 2; }),
        ChallengeMgr::activityItemList.end());
    auto* view = Open<PeopleChallengeMainView>(ENUM_VIEWS::PeopleChallengeMainView);
    ASSERT_NE(view, nullptr);
    Settle();  // the view's own data request; its reply does not redraw the view
    EXPECT_EQ(view->curTabIndex, 1);
    EXPECT_EQ(TextOf(view->TextTabList[1]), "Clear 50 gems");
    EXPECT_EQ(TextOf(view->TextLine2), "Clear 30 gems to share the prize pool");
    EXPECT_TRUE(Interactable(view->ButtonSignUp));
    // The image list counts from 0 while curTabIndex counts from 1: image 1 selects tab 2.
    Click(view->tabImgList[1].Get());
    EXPECT_EQ(view->curTabIndex, 2);
    ASSERT_TRUE(Round(Status::INITIALSTATUS, 2).Exists()) << "the data reply brought tab 2's round back";
    EXPECT_EQ(TextOf(view->TextLine2), "Clear 50 gems to share the prize pool");
    // Done after the earlier reply was handled, so that reply cannot bring the round back before
    // the click draws tab 3.
    ChallengeMgr::activityItemList.erase(
        std::remove_if(ChallengeMgr::activityItemList.begin(), ChallengeMgr::activityItemList.end(),
                       [](const ActivityItem& a) { return a.activityStatus == 0 && a.activityId % 100 == 3; }),
        ChallengeMgr::activityItemList.end());
    Click(view->tabImgList[2].Get());
    EXPECT_EQ(view->curTabIndex, 3);
    EXPECT_EQ(TextOf(view->TextLine2), "") << "not the tab before's round";
    EXPECT_EQ(TextOf(view->TextMoney), "");
    EXPECT_FALSE(Interactable(view->ButtonSignUp));
    // Called directly because the inert button would swallow a click; the handler has to refuse by
    // itself.
    view->ClickSignUp();
    EXPECT_FALSE(OrvikAdManager::adsFinishListerner) << "no video for nothing";
    // Checks the second guard: even a video that ends on this tab must not send a sign-up.
    view->VideoCompleted();
    Settle();
    EXPECT_EQ(Count("signupchallenge.php"), 0);
    EXPECT_EQ(client->score, ServerScore(client->deviceID));
}

TEST_F(ChallengeViewTest, SignUpAndCheckInGoAfterTheVideoAndTheButtonsWaitForTheReply) {
    RedPacketData* client = LoggedIn();
    const std::string device = client->deviceID;
    auto* view = Open<PeopleChallengeMainView>(ENUM_VIEWS::PeopleChallengeMainView);
    ASSERT_NE(view, nullptr);
    Settle();
    Click(view->ButtonSignUp.Get());
    ASSERT_TRUE(OrvikAdManager::adsFinishListerner);
    // Dropping the completion without running it stands for a video that was closed early.
    OrvikAdManager::adsFinishListerner = nullptr;  // the video did not finish
    Settle();
    EXPECT_EQ(Count("signupchallenge.php"), 0);
    Click(view->ButtonSignUp.Get());
    Complete();
    EXPECT_FALSE(Interactable(view->ButtonSignUp)) << "inert from the video's end to the reply";
    // A second press during the wait must not ask for another video, or one round could be signed
    // up for twice.
    view->ClickSignUp();
    EXPECT_FALSE(OrvikAdManager::adsFinishListerner);
    Settle();
    EXPECT_EQ(Count("signupchallenge.php"), 1);
    EXPECT_TRUE(Round(Status::INITIALSTATUS, 1).isSign);
    EXPECT_EQ(TextOf(view->TextSign), "Signed Up");
    EXPECT_FALSE(Interactable(view->ButtonSignUp)) << "signed up: nothing more to press";

    // Today: signed up yesterday, the goal reached; one check-in video on tab 1.
    const int today = Round(Status::INPROGRESS, 1).activityId;
    // Written straight into the server's store, since the sign-up above was for tomorrow's round
    // and today's has another id.
    server_->Store()->SetValue(PlayerOf(device), "challenge:" + std::to_string(today),
                               R"({"signUp":1,"checkIn":0,"status":1,"progress":0})");
    GemsToday(device, 12);
    Data(client);
    view->RefreshView();
    EXPECT_TRUE(view->PanelJoinState->activeSelf());
    EXPECT_FALSE(Interactable(view->ButtonJoinState)) << "goal open";
    // The 12 comes from the gem task's progress, not from the stored challenge record, whose
    // progress is 0.
    EXPECT_EQ(TextOf(view->TextCurValue) + "/" + TextOf(view->TextMaxValue), "12/30");
    EXPECT_EQ(TextOf(view->TextTip), "Clear 30 gems today to check in.");
    // The direct call gets past the inert button and still asks for a video, so it is the
    // completion that must hold back the check-in.
    view->ClickFightCard();
    Complete();
    Settle();
    EXPECT_EQ(Count("checkinchallenge.php"), 0) << "a check-in video with the goal open sends nothing";
    // Exactly the goal: 30 of 30 is enough to open the check-in.
    GemsToday(device, 30);
    Data(client);
    view->RefreshView();
    ASSERT_TRUE(Interactable(view->ButtonJoinState));
    EXPECT_EQ(TextOf(view->TextTodayJoin), "Check In");
    view->ClickFightCard();
    Complete();
    EXPECT_FALSE(Interactable(view->ButtonJoinState)) << "inert until the reply";
    Settle();
    EXPECT_EQ(Count("checkinchallenge.php"), 1);
    EXPECT_FALSE(view->PanelJoinState->activeSelf());
    EXPECT_EQ(TextOf(view->TextJoinState), "Checked in! Your prize arrives tomorrow.");
}

TEST_F(ChallengeViewTest, TheCashViewShowsTheHeldAmountAndTheTickets) {
    ChallengeMgr::amount = 12.35f;
    // Two tickets for at least three rows: the third row must be hidden. The empty notice stays
    // off because the list has entries, even though the second ticket has none left.
    ChallengeMgr::modelAPItems = {ModelRedPacketItem(1, 0.3, 0, 1, 0), ModelRedPacketItem(2, 5.0, 0, 0, 0)};
    auto* view = Open<PeopleChallengeWithdrwalView>(ENUM_VIEWS::PeopleChallengeWithdrwalView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TextOf(view->TextAmount), "Challenge cash: $12.35");
    EXPECT_EQ(TextOf(view->ticketAmounts[1]), "$5.00");
    EXPECT_EQ(TextOf(view->ticketCounts[1]), "0 left");
    EXPECT_FALSE(view->ticketRows[2]->activeSelf());
    EXPECT_FALSE(view->TextEmpty->gameObject()->activeSelf());
    // Gives any request the view might have sent time to reach the server, so that the count of 0
    // means something.
    Settle();
    EXPECT_EQ(Count("redeemchallenge.php"), 0) << "the view sends nothing";
}

}  // namespace
