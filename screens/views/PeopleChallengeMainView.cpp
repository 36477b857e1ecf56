/*
 * Shows the challenge rounds of one goal tab in three panels and runs the sign-up and check-in
 * that go through a rewarded video. InitView fills the fixed captions, opens the first tab, starts
 * the clock and then requests the data. ClickBtnTab stores curTabIndex, and every panel update
 * looks up its round in ChallengeMgr by a status and that index, so a redraw reads the data held
 * there and keeps no copy in the view. A click on either video button only sets a listener and
 * shows the ad; the request goes out from the completion method, which looks the round up again.
 */
#include "screens/views/PeopleChallengeMainView.h"

#include <algorithm>

#include "activities/ChallengeMgr.h"
#include "core/DataManager.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "core/Util.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(PeopleChallengeMainView);

namespace {

// This helper and the three below skip a reference that resolves to nothing, so the update methods
// can write to their labels, panels and images without checking each one.
void ChallengeText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

void ChallengeShow(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* o = go.Get()) o->SetActive(shown);
}

// Switches the label's whole object, so the text it holds survives being hidden.
void ChallengeTextShow(const engine::Ref<engine::Text>& t, bool shown) {
    if (engine::Text* label = t.Get()) label->gameObject()->SetActive(shown);
}

void ChallengeSize(const engine::Ref<engine::Image>& img, float w, float h) {
    if (engine::Image* i = img.Get()) i->rectTransform()->SetSizeDelta({w, h});
}

// Two decimals at all times: 3.5 becomes "3.50".
std::string ChallengeMoney(float money) { return Format("{0:F2}", money); }

std::string ChallengeTitle(const char* key, const std::optional<std::pair<std::string, std::string>>& md) {
    // Without a date the text is looked up with no arguments at all, rather than with empty ones.
    return md ? LocalizeUtil::GetText(key, std::vector<std::string>{md->first, md->second}) : LocalizeUtil::GetText(key);
}

std::optional<std::pair<std::string, std::string>> ChallengeMonthDay(const engine::DateTime& t) {
    // Going through text lets a server time and a round's beginTime share one parser and the same
    // zero padding: March 7 gives "03" and "07".
    return PeopleChallengeMainView::MonthDay(t.ToString("yyyy-MM-dd"));
}

}  // namespace

std::optional<std::pair<std::string, std::string>> PeopleChallengeMainView::MonthDay(const std::string& date) {
    std::optional<engine::DateTime> t = engine::DateTime::Parse(date);
    // A text that does not parse whole gets a second try with its first ten characters, the length
    // of yyyy-MM-dd. A shorter or empty text is simply taken whole by substr, so it ends in
    // nullopt and not in an exception.
    if (!t) t = engine::DateTime::Parse(date.substr(0, 10));
    if (!t) return std::nullopt;
    const std::string md = t->ToString("MM-dd");
    const size_t dash = md.find('-');
    return std::pair{md.substr(0, dash), md.substr(dash + 1)};
}

float PeopleChallengeMainView::SecondBarWidth(int finish, int target, float barWidth) {
    // A target of zero or less counts as an empty bar and avoids the division. With a 600-wide
    // bar, 40 of 50 gives 0.8 and 480; 50 of 50 gives 600, which the cap lowers to 533; 60 of 50
    // is first clamped to a share of 1.
    const float share = target > 0 ? static_cast<float>(finish) / static_cast<float>(target) : 0.0f;
    return std::min(std::clamp(share, 0.0f, 1.0f) * barWidth, kBarMaxWidth);
}

void PeopleChallengeMainView::InitView(ENUM_VIEWS id) {
    InitTitle(id);
    if (engine::RectTransform* rect = rectTransform.Get())
        if (IsTallScreen(engine::Device::ScreenWidth(), engine::Device::ScreenHeight())) rect->SetOffsetMax({0, -80});
    const int tabs[] = {30, 50, 100};
    // Bounded by both the bound labels and the three numbers, so a layout with more or fewer tabs
    // stays within range.
    for (size_t i = 0; i < TextTabList.size() && i < 3; ++i)
        ChallengeText(TextTabList[i], LocalizeUtil::GetText("clear_gem", std::to_string(tabs[i])));
    ChallengeText(TextRule, LocalizeUtil::GetText("challenge_rule"));
    ChallengeText(TextLine1, LocalizeUtil::GetText("pack_with_join_num"));
    ChallengeText(TextJoining, LocalizeUtil::GetText("game_opening"));
    ChallengeText(TextLine4, LocalizeUtil::GetText("cool_down_time"));
    ChallengeText(TextGoing, LocalizeUtil::GetText("game_begining"));
    ChallengeText(TextReachNumInfo, LocalizeUtil::GetText("reach_goal_num"));
    ChallengeText(TextRewardInfo, LocalizeUtil::GetText("will_get_money"));
    ChallengeText(TextJoinInfo, LocalizeUtil::GetText("join_people_num"));
    ChallengeText(TextTotalRewardInfo, LocalizeUtil::GetText("total_cash_num"));
    ChallengeText(TextYestodayState, LocalizeUtil::GetText("game_had_end"));
    ChallengeText(TextYestodayRewardInfo, LocalizeUtil::GetText("reach_gain_money"));
    ChallengeText(TexYestodaytJoinInfo, LocalizeUtil::GetText("join_people_num"));
    if (!LocalizeUtil::IsChineseChannel())
        if (engine::Image* title = imgTitle.Get()) Util::RestImg(title, "Art/RedPacket/Challenge/challengeTitleEn");
    // Tabs are counted from 0 here. This draws the panels from the data already held, before the
    // request below is sent.
    ClickBtnTab(0);
    // Must be set before the first tick, which draws the value and then counts it down. The direct
    // call fills the clock at once; the timer's first call comes a second later.
    remainSeonds = DataManager::GetNextDayRemainSeconds();
    UpdateTimeClock();
    InvokeRepeating("UpdateTimeClock", 1.0f, 1.0f, [this] { UpdateTimeClock(); });
    if (RedPacketData* client = RedPacketData::Instance.Get()) client->SendGetChallengeData();
    OrvikAdManager::HideBannerAd(true);
}

void PeopleChallengeMainView::RefreshView() {
    UpdateTomorrowMessage();
    UpdateTodayMessage();
    UpdateYestodayMessage();
}

void PeopleChallengeMainView::ClickBtnTab(int index) {
    // The tweens still running from an earlier click are stopped first, or two of them would pull
    // the same tab to different heights.
    for (engine::Tween& t : tabTweens_) t.Kill();
    tabTweens_.clear();
    for (size_t i = 0; i < tabImgList.size(); ++i) {
        engine::Image* img = tabImgList[i].Get();
        if (!img) continue;
        const bool chosen = static_cast<int>(i) == index;
        Util::RestImg(img, chosen ? select : normal);
        tabTweens_.push_back(engine::Tweens::AnchorPosY(img->rectTransform(), chosen ? -20.0f : -16.5f, 0.1f));
    }
    // Rounds are looked up by a tab number from 1, so index 0 is stored as 1. It has to be set
    // before RefreshView, which reads it in all three panels.
    curTabIndex = index + 1;
    RefreshView();
}

void PeopleChallengeMainView::UpdateTomorrowMessage() {
    const ActivityItem& item = ChallengeMgr::GetActivityItem(ChallengeActivityStatus::INITIALSTATUS, curTabIndex);
    engine::Button* button = ButtonSignUp.Get();
    if (!item.Exists()) {
        // Nothing to sign up for: the panel says so rather than showing another tab's round.
        ChallengeText(TextSignNum, LocalizeUtil::GetText("activity_not_open"));
        for (auto* t : {&TextMoney, &TextLine2, &TextLine3}) ChallengeText(*t, "");
        ChallengeText(TextSign, LocalizeUtil::GetText("free_sign"));
        Util::SetButtonGray(button, true);
        return;
    }
    const auto md = MonthDay(item.beginTime);
    // A date that can't be read leaves empty strings in its two places, so the sign-up count stays
    // the third argument.
    ChallengeText(TextSignNum, LocalizeUtil::GetText("challenge_tomorrow",
                                                     std::vector<std::string>{md ? md->first : "", md ? md->second : "",
                                                                              std::to_string(item.completedSignUpCount)}));
    ChallengeText(TextMoney, LocalizeUtil::GetText("total_money", ChallengeMoney(item.Pool())));
    ChallengeText(TextLine2, LocalizeUtil::GetText("reach_gold_get", std::to_string(item.targetCount)));
    // Shown as done/needed, for example "1/3".
    ChallengeText(TextLine3, LocalizeUtil::GetText("watch_video_sign", std::to_string(item.finishSignUpCount) + "/" +
                                                                           std::to_string(item.signUpCount)));
    // The button greys for a finished sign-up and for one still awaiting its reply, but the
    // caption changes only for the finished one.
    Util::SetButtonGray(button, item.isSign || ChallengeMgr::signUpPending);
    ChallengeText(TextSign, LocalizeUtil::GetText(item.isSign ? "had_sign" : "free_sign"));
}

void PeopleChallengeMainView::UpdateTodayMessage() {
    const ActivityItem& item = ChallengeMgr::GetActivityItem(ChallengeActivityStatus::INPROGRESS, curTabIndex);
    ChallengeText(TextJoinState, LocalizeUtil::GetText("not_join_activity"));
    if (!item.Exists()) {
        // With no round to take a date from, the title uses the server's current day.
        ChallengeText(TextTodayTitle, ChallengeTitle("challenge_today", ChallengeMonthDay(DataManager::GetServerTime())));
        for (auto* t : {&TextReachNumValue, &TextRewardValue, &TextJoinValue, &TextTotalRewardValue}) ChallengeText(*t, "0");
        return;
    }
    ChallengeText(TextTodayTitle, ChallengeTitle("challenge_today", MonthDay(item.beginTime)));
    ChallengeText(TextReachNumValue, std::to_string(item.completedCheckInCount));
    ChallengeText(TextRewardValue, LocalizeUtil::GetText("will_gain_money", ChallengeMoney(item.Estimate())));
    ChallengeText(TextJoinValue, std::to_string(item.completedSignUpCount));
    ChallengeText(TextTotalRewardValue, LocalizeUtil::GetText("will_gain_money", ChallengeMoney(item.Pool())));
    // The panel and the line of text stand in for each other: a signed round shows the panel, any
    // other shows the line set above.
    ChallengeShow(PanelJoinState, item.isSign);
    ChallengeTextShow(TextJoinState, !item.isSign);
    // The progress and check-in take the tall panel; checked in, only the line that says so is left.
    const bool tall = item.isSign && !item.isFightCard;
    // The background is 18 taller than the panel in both states: 580 against 562, and 330 against
    // 312.
    ChallengeSize(ImageTodayBg, 624, tall ? 580 : 330);
    if (engine::GameObject* panel = PanelToday.Get()) panel->rectTransform()->SetSizeDelta({624, tall ? 562.0f : 312.0f});
    if (item.isSign) {
        if (engine::Image* bar = ImageProgressValue.Get()) {
            // The cast keeps the division from being done in whole numbers, which would give 0
            // until the goal is met; a target of 0 leaves the bar empty.
            bar->SetFillAmount(item.targetCount > 0 ? static_cast<float>(item.targetFinishCount) / item.targetCount : 0);
            const engine::Rect r = bar->rectTransform()->rect();
            // The second bar is resized instead of filled, so it takes its full width and its
            // height from the first bar's rect.
            ChallengeSize(ImageProgressValue2, SecondBarWidth(item.targetFinishCount, item.targetCount, r.width), r.height);
        }
        ChallengeText(TextCurValue, std::to_string(item.targetFinishCount));
        ChallengeText(TextMaxValue, std::to_string(item.targetCount));
        engine::Button* button = ButtonJoinState.Get();
        if (item.isFinish) {
            Util::SetButtonGray(button, ChallengeMgr::checkInPending);
            ChallengeText(TextTodayJoin, LocalizeUtil::GetText("fight_card"));
            ChallengeText(TextTip, LocalizeUtil::GetText("finish_task_tip"));
            // Checked in already: this reverses the choice made above, hiding the panel and
            // showing the line with its own text and colour.
            if (item.isFightCard) {
                ChallengeShow(PanelJoinState, false);
                ChallengeTextShow(TextJoinState, true);
                ChallengeText(TextJoinState, LocalizeUtil::GetText("fight_card_finish_tip"));
                if (engine::Text* t = TextJoinState.Get()) t->SetColor(engine::Color(255 / 255.f, 124 / 255.f, 52 / 255.f));
            }
        } else {
            Util::SetButtonGray(button, true);
            ChallengeText(TextTodayJoin, LocalizeUtil::GetText("not_finish_task"));
            ChallengeText(TextTip, LocalizeUtil::GetText("unfinsh_task_tip", std::to_string(item.targetCount)));
        }
    } else {
        // The label keeps its colour between tabs, so the grey has to be put back after a
        // checked-in round has turned it orange.
        if (engine::Text* t = TextJoinState.Get()) t->SetColor(engine::Color(141 / 255.f, 137 / 255.f, 137 / 255.f));
    }
    // Hidden and shown again, so that the list lays out the panel's new size.
    for (auto* go : {&PanelToday, &Content}) {
        ChallengeShow(*go, false);
        ChallengeShow(*go, true);
    }
}

void PeopleChallengeMainView::UpdateYestodayMessage() {
    // Done before the lookup, so the stamp is grey with or without a round.
    if (engine::Image* stamp = YestodayState.Get()) Util::SetUIGray(stamp);
    const ActivityItem& item = ChallengeMgr::GetActivityItem(ChallengeActivityStatus::COMPLETEDSTATUS, curTabIndex);
    if (!item.Exists()) {
        ChallengeText(TextYestodayTitle,
                      ChallengeTitle("challenge_yestoday", ChallengeMonthDay(DataManager::GetServerTime().AddDays(-1))));
        ChallengeText(TextYestodayRewardValue, "0");
        ChallengeText(TextYestodayJoinValue, "0");
        ChallengeText(TextYestodayJoinState, LocalizeUtil::GetText("not_join_activity"));
        return;
    }
    ChallengeText(TextYestodayTitle, ChallengeTitle("challenge_yestoday", MonthDay(item.beginTime)));
    ChallengeText(TextYestodayRewardValue, ChallengeMoney(item.Pool()));
    ChallengeText(TextYestodayJoinValue, std::to_string(item.completedCheckInCount));
    // The order matters: a claimed prize counts only together with a sign-up, a sign-up alone
    // means the task was missed, and everything else reads as not joined.
    if (item.isSign && item.isClaim)
        ChallengeText(TextYestodayJoinState, LocalizeUtil::GetText("you_get_bonus", ChallengeMoney(item.PrizeMoney())));
    else if (item.isSign)
        ChallengeText(TextYestodayJoinState, LocalizeUtil::GetText("not_finish_task_yestoday"));
    else
        ChallengeText(TextYestodayJoinState, LocalizeUtil::GetText("not_join_activity"));
}

void PeopleChallengeMainView::UpdateTimeClock() {
    // 3661 seconds are shown as 01, 01 and 01: whole hours, the minutes left over from them, then
    // the seconds left over from those.
    ChallengeText(TextHour, Format("{0:D2}", remainSeonds / 3600));
    ChallengeText(TextMinute, Format("{0:D2}", remainSeonds % 3600 / 60));
    ChallengeText(TextSecs, Format("{0:D2}", remainSeonds % 60));
    remainSeonds -= 1;
    // After 1 has been drawn the count reaches 0 and is fetched anew, so the clock moves on to the
    // next day's countdown by itself.
    if (remainSeonds <= 0) remainSeonds = DataManager::GetNextDayRemainSeconds();
}

void PeopleChallengeMainView::ClickSignUp() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    const ActivityItem& item = ChallengeMgr::GetActivityItem(ChallengeActivityStatus::INITIALSTATUS, curTabIndex);
    // The same conditions that grey the button are tested again here, so a press that still
    // arrives starts no video.
    if (!item.Exists() || item.isSign || ChallengeMgr::signUpPending) return;
    // The view can be gone by the time the video ends, so the listener holds a Ref and asks it for
    // the view rather than capturing this. The check-in uses the same listener slot, so the later
    // press replaces the earlier one's listener.
    OrvikAdManager::adsFinishListerner = [self = engine::Ref<PeopleChallengeMainView>(this)] {
        if (PeopleChallengeMainView* view = self.Get()) view->VideoCompleted();
    };
    OrvikAdManager::ShowRewardedAd(kSignVideoKey, true);
}

void PeopleChallengeMainView::VideoCompleted() {
    // Looked up afresh, since the round found at the click may have changed while the video ran.
    // The tab is read now as well, so the sign-up goes to the tab selected at this moment.
    const ActivityItem& item = ChallengeMgr::GetActivityItem(ChallengeActivityStatus::INITIALSTATUS, curTabIndex);
    if (!item.Exists()) return;
    ChallengeMgr::SignUp(item.activityId);
    // Redrawn at once so that the button shows the state SignUp has left.
    UpdateTomorrowMessage();
}

void PeopleChallengeMainView::ClickFightCard() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // A check-in still awaiting its reply blocks another video; whether the task is finished is
    // tested once the video is over.
    if (ChallengeMgr::checkInPending) return;
    OrvikAdManager::adsFinishListerner = [self = engine::Ref<PeopleChallengeMainView>(this)] {
        if (PeopleChallengeMainView* view = self.Get()) view->VideoForFightCardCompleted();
    };
    OrvikAdManager::ShowRewardedAd(kFightCardVideoKey, true);
}

void PeopleChallengeMainView::VideoForFightCardCompleted() {
    const ActivityItem& item = ChallengeMgr::GetActivityItem(ChallengeActivityStatus::INPROGRESS, curTabIndex);
    // Only a round that still exists and whose task is finished is checked in; otherwise nothing
    // is sent and the panel stays as it is.
    if (!item.Exists() || !item.isFinish) return;
    if (RedPacketData* client = RedPacketData::Instance.Get()) client->FightCardChallenge(item.activityId);
    UpdateTodayMessage();
}

void PeopleChallengeMainView::ClickRuleView() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // With no view controller alive the click only makes its sound; the same holds for the
    // withdrawal button below.
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(ENUM_VIEWS::PeopleChallengeRuleView);
}

void PeopleChallengeMainView::ClickWithdrwal() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(ENUM_VIEWS::PeopleChallengeWithdrwalView);
}
