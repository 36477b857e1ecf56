// The seven-day sign-in's popup and calendar on the fixed clock: which day today is, what it
// pays and how, the money page turning day 7 into a second-round red packet, and the days the
// calendar draws signed.
#include <gtest/gtest.h>

#include "activities/PlayerEventOutbox.h"
#include "core/LocalizeUtil.h"
#include "core/model/BoosterType.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "redpacket/DaySignRewardGetShowView.h"
#include "redpacket/UIWithdrawCondition.h"
#include "tests/activities/CalendarFixture.h"

namespace {

// Drives the sign-in popup and the calendar with the server's clock set to the morning of
// 2026-03-18. Each popup test first fills the task list and the stored sign state, because the
// popup works out its day and reward from them. Closing the popup records the day, grants the
// reward and brings up the calendar. The calendar is also opened alone with its own parameters,
// and the popup is reached once through the withdrawal conditions' video.
class SevenDaySignTest : public CalendarViewTest {
protected:
    // The two keys are read together: a streak of 3 goes on to index 3 when the last sign was
    // yesterday, but falls back to index 0 when it was two days ago. Call this before the popup
    // opens.
    void SignedAt(const char* lastSign, int streak) {
        engine::PlayerPrefs::SetString(DataManager::LastSignTimeKey, lastSign);
        engine::PlayerPrefs::SetInt(DataManager::SevenDaySignKey, streak);
    }
    DaySignRewardGetShowView* OpenPopup() {
        layer->CreateView(ENUM_VIEWS::DaySignedRewardView);
        Frames(2);
        return Top<DaySignRewardGetShowView>();
    }
    // A reference the template left unset counts as hidden, so it fails an expectation instead of
    // crashing the test.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(SevenDaySignTest, TodaysDayDecidesThePopupAndTheGrant) {
    struct Case {
        const char* name;
        const char* lastSign;  // "" never signed
        int streak;
        int redpackPrize;      // task 52008's prize, 0 missing
        MoneyPage page;        // task 52007
        int day;               // index 0..6
        ResKey key;
        // 1 for a booster, the points of a red packet, 0 for the money page.
        int value;
        const char* textKey;   // "" for the red packet and the money page
        BoosterType booster;   // Max: no booster
        int eventId;           // 0: no event
    };
    // Yesterday means the calendar date: signs 13 hours ago (21:00) and 25 hours ago (09:00) both
    // carry the streak on. The streak is the index of today, except that 7 starts again at 0. On
    // day 7 an open 52007 gives the money page, and so does a finished one when 52008 is missing;
    // otherwise a finished 52007 gives 52008's prize. With no 52007 at all the red packet is worth
    // 100, although 52008 offers 5000.
    const Case cases[] = {
        {"first day", "", 0, 5000, MoneyPage::Open, 0, ResKey::BoosterCandyPack, 1, "CongratulationCandy", BoosterType::CandyPack, 0},
        {"signed yesterday on day 3", "2026-03-17 21:00:00", 3, 5000, MoneyPage::Open, 3, ResKey::BoosterVBomb, 1, "CongratulationVBomb", BoosterType::VBomb, 0},
        {"a gap of two days", "2026-03-16 09:00:00", 3, 5000, MoneyPage::Open, 0, ResKey::BoosterCandyPack, 1, "CongratulationCandy", BoosterType::CandyPack, 0},
        {"a new row after day 7", "2026-03-17 09:00:00", 7, 5000, MoneyPage::Open, 0, ResKey::BoosterCandyPack, 1, "CongratulationCandy", BoosterType::CandyPack, 0},
        {"day 5", "2026-03-17 09:00:00", 4, 5000, MoneyPage::Open, 4, ResKey::BoosterHBomb, 1, "CongratulationHBomb", BoosterType::HBomb, 0},
        {"day 6", "2026-03-17 09:00:00", 5, 5000, MoneyPage::Open, 5, ResKey::Redpack, 5000, "", BoosterType::Max, 2009},
        {"day 7 without 52007", "2026-03-17 09:00:00", 6, 5000, MoneyPage::Missing, 6, ResKey::Redpack, 100, "", BoosterType::Max, 2009},
        {"day 7, 52007 finished", "2026-03-17 09:00:00", 6, 5000, MoneyPage::Finished, 6, ResKey::Redpack, 5000, "", BoosterType::Max, 2009},
        {"day 7, both open", "2026-03-17 09:00:00", 6, 5000, MoneyPage::Open, 6, ResKey::MoneyPage, 0, "", BoosterType::Max, 2008},
        {"day 7, 52007 finished, 52008 missing", "2026-03-17 09:00:00", 6, 0, MoneyPage::Finished, 6, ResKey::MoneyPage, 0, "", BoosterType::Max, 2008},
    };
    ServerAt("2026-03-18 10:00:00");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignTasks(c.redpackPrize, c.page);
        // The list is static and outlives the views, so without this a case could see day 7 as the
        // case before built it.
        UIDaySignView::rewardList.clear();
        SignedAt(c.lastSign, c.streak);
        // Events stay in the outbox until settled; one left by the case before would spoil the
        // count of kept events below.
        for (const auto& kept : PlayerEventOutbox::Kept()) PlayerEventOutbox::Settle(kept.eventKey);
        DaySignRewardGetShowView* popup = OpenPopup();
        ASSERT_NE(popup, nullptr) << Errors();
        // Read after the popup opened and before it closes, so the difference found later is what
        // closing it granted.
        const auto boosters = Player().BoosterCount;
        EXPECT_EQ(DaySignRewardGetShowView::curDay, c.day);
        EXPECT_EQ(popup->rateResKey, c.key);
        EXPECT_EQ(popup->rewardNum, c.value);
        if (*c.textKey) {
            EXPECT_EQ(popup->jiText1->GetText(), LocalizeUtil::GetText(c.textKey, std::to_string(c.value)));
            EXPECT_EQ(popup->jiText2->GetText(), "");
        }
        // The money page shows two icons, its own and the red packet's, while a red packet shows
        // just the one.
        EXPECT_EQ(Shown(popup->iconRedpack), c.key == ResKey::Redpack || c.key == ResKey::MoneyPage);
        EXPECT_EQ(Shown(popup->iconMonypage), c.key == ResKey::MoneyPage);
        EXPECT_EQ(Shown(popup->iconHBomb), c.key == ResKey::BoosterHBomb);

        // The reward is granted on closing. If the second press granted again, the booster would
        // rise by 2 or a second event would be kept.
        popup->CloseClick();
        popup->CloseClick();  // a second press finds the day recorded
        Frames(2);
        // The stored streak counts days from 1, so it is the index plus one: after a full row the
        // 7 becomes 1. The time stored with it is the server's clock.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(DataManager::SevenDaySignKey), c.day + 1);
        EXPECT_EQ(engine::PlayerPrefs::GetString(DataManager::LastSignTimeKey), "2026-03-18 10:00:00");
        // All the boosters are compared, so a grant of the wrong one fails too. Max is the loop's
        // bound and never equals b, which makes the expected change 0 on days that pay no booster.
        for (int b = 0; b < static_cast<int>(BoosterType::Max); ++b)
            EXPECT_EQ(Player().BoosterCount[b], boosters[b] + (b == static_cast<int>(c.booster) ? 1 : 0)) << "booster " << b;
        const std::vector<KeptPlayerEvent> kept = PlayerEventOutbox::Kept();
        // Booster days are settled on the device and keep no event; red packets keep 2009 and the
        // money page 2008.
        ASSERT_EQ(kept.size(), c.eventId ? 1u : 0u);
        if (c.eventId) {
            EXPECT_EQ(kept[0].targetId, c.eventId);
        }

        UIDaySignView* calendar = Top<UIDaySignView>();
        ASSERT_NE(calendar, nullptr) << "the calendar follows";
        EXPECT_EQ(calendar->curSignDay, c.day);
        EXPECT_EQ(calendar->labSignDays->GetText(), LocalizeUtil::GetText("SignedDay", std::to_string(c.day + 1)));
        calendar->CloseView();
        Frames(2);
        // The next case looks for its popup on top of this same stack.
        ASSERT_TRUE(layer->views.empty());
        DataManager::ResetDay();
    }
}

TEST_F(SevenDaySignTest, CoinsOfDayTwoAreGrantedOnTheDevice) {
    ServerAt("2026-03-18 10:00:00");
    SignTasks(5000, MoneyPage::Open);
    SignedAt("2026-03-17 08:00:00", 1);
    DaySignRewardGetShowView* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    // A streak of 1 signed yesterday makes today index 1, whose reward is 2 coins, the number the
    // text names.
    const int coins = Player().coin;
    EXPECT_EQ(popup->jiText1->GetText(), LocalizeUtil::GetText("GetCoinInCome", "2"));
    popup->CloseClick();
    Frames(2);
    EXPECT_EQ(Player().coin, coins + 2);
}

// Starts like the case with both tasks open. Claiming fills up 52007's finish count, so when the
// list is built again day 7 falls to 52008's prize of 5000.
TEST_F(SevenDaySignTest, ClaimingTheMoneyPageTurnsDaySevenIntoTheSecondRound) {
    ServerAt("2026-03-18 10:00:00");
    SignTasks(5000, MoneyPage::Open);
    SignedAt("2026-03-17 08:00:00", 6);
    DaySignRewardGetShowView* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->rateResKey, ResKey::MoneyPage);
    EXPECT_EQ(popup->jiText1->GetText(), LocalizeUtil::GetText("get_money_tip"));
    popup->CloseClick();
    Frames(2);
    const RedPacketTaskModel* page = data->GetTaskData(52007);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->taskFinishCount, page->taskCount) << "marked finished in the local list";
    // The list was cleared when the money page was claimed; the calendar built it again.
    EXPECT_EQ(UIDaySignView::GetRewardList()[6], (RewardMap{ResKey::Redpack, 5000}));
    UIDaySignView* calendar = Top<UIDaySignView>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->secondRoundSign->activeSelf());
    EXPECT_FALSE(calendar->objRewardList[6]->activeSelf());
    // The plain prize now stands here; while the money page is open this label reads as 10 yuan.
    EXPECT_EQ(calendar->labRewardNumList[6]->GetText(), "5000");
}

TEST_F(SevenDaySignTest, TheCalendarDrawsEarlierDaysSignedAndAnimatesToday) {
    ServerAt("2026-03-18 10:00:00");
    SignTasks(5000, MoneyPage::Open);
    // With curDay 3, indexes 0 to 2 are earlier days and 4 to 6 are still to come. Index 3 is
    // today and is checked apart, since it is still moving after one frame.
    layer->CreateView(ENUM_VIEWS::DaySignedView, ViewParams{{"isSigned", false}, {"curDay", 3}});
    Frames(1);
    UIDaySignView* view = Top<UIDaySignView>();
    ASSERT_NE(view, nullptr) << Errors();
    EXPECT_FALSE(view->secondRoundSign->activeSelf()) << "day 7 is the money page";
    EXPECT_EQ(view->labRewardNumList[6]->GetText(), LocalizeUtil::GetText("rmb_yuan", "10"));
    EXPECT_EQ(view->labDayList[0]->GetText(), LocalizeUtil::GetText("SignDayNum1"));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(view->objSignList[i]->gameObject()->activeSelf());
        EXPECT_FALSE(view->labRewardNumList[i]->gameObject()->activeSelf());
        EXPECT_FALSE(view->objRewardList[i]->activeSelf());
        EXPECT_FLOAT_EQ(view->itemBgList[i]->color.a, 1);
    }
    for (int i = 4; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(view->objSignList[i]->gameObject()->activeSelf());
        EXPECT_TRUE(view->labRewardNumList[i]->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(view->itemBgList[i]->color.a, 0);
        EXPECT_NEAR(view->labDayList[i]->color.r, 101 / 255.0f, 1e-4);
    }
    // Today's mark fills in after its background has turned.
    EXPECT_TRUE(view->objSignList[3]->gameObject()->activeSelf());
    // One frame in, the mark is active but almost empty; the run of 2.2 covers both the turn and
    // the fill, so the end values are exact.
    EXPECT_LT(view->objSignList[3]->fillAmount, 0.1f);
    RunFor(2.2);
    EXPECT_FLOAT_EQ(view->objSignList[3]->fillAmount, 1);
    EXPECT_FLOAT_EQ(view->itemBgList[3]->color.a, 1);
    EXPECT_FLOAT_EQ(view->labRewardNumList[3]->color.a, 0);
    EXPECT_FLOAT_EQ(view->labDayList[3]->color.r, 1);
}

TEST_F(SevenDaySignTest, TheWithdrawalConditionsSignButtonOpensThePopupAfterItsVideo) {
    ServerAt("2026-03-18 10:00:00");
    SignTasks(5000, MoneyPage::Open);
    layer->CreateView(ENUM_VIEWS::UIWithdrawCondition, ViewParams{{"index", UIWithdrawCondition::kSevenDayOption}});
    UIWithdrawCondition* conditions = Top<UIWithdrawCondition>();
    ASSERT_NE(conditions, nullptr) << Errors();
    // The click opens no popup itself. It leaves that to the video's finish callback, which the
    // test then calls by hand.
    conditions->SignClick();
    ASSERT_TRUE(OrvikAdManager::adsFinishListerner);
    // No ad manager here: the video stands in as completed.
    std::erase_if(errors, [](const std::string& e) { return e.find("no ad manager") != std::string::npos; });
    OrvikAdManager::adsFinishListerner();
    Frames(1);
    DaySignRewardGetShowView* popup = Top<DaySignRewardGetShowView>();
    ASSERT_NE(popup, nullptr) << Errors();
    EXPECT_EQ(popup->rateResKey, ResKey::BoosterCandyPack) << "a first sign is day 1";
    // The missing ad manager's message was taken out above, so any error left here comes from
    // something else.
    EXPECT_TRUE(errors.empty()) << Errors();
}

}  // namespace
