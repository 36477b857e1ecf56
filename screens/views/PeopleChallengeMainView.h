#pragma once
// The people challenge (view 52): three goal tabs and, for the tab shown, tomorrow's
// challenge (sign-up after videos), today's (progress and check-in after videos) and
// yesterday's result, with the clock to the next day. The sign-up and check-in buttons are
// inert from the press to the reply; a tab without a tomorrow challenge clears that panel
// and disables its sign-up, so no video signs up for nothing.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "ui/UIBaseView.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class PeopleChallengeMainView : public UIBaseView {
public:
    static constexpr const char* kSignVideoKey = "VideoSignChallenge";
    static constexpr const char* kFightCardVideoKey = "VideoFightCardChallenge";
    // The second bar never grows past this width; the signed panel's sizes.
    static constexpr float kBarMaxWidth = 533.0f;

    int curTabIndex = 1;
    int remainSeonds = 0;

    std::vector<engine::Ref<engine::Text>> TextTabList;
    std::vector<engine::Ref<engine::Image>> tabImgList;
    std::string normal, select;
    // Tomorrow.
    engine::Ref<engine::Text> TextSignNum, TextMoney, TextLine1, TextLine2, TextLine3, TextLine4, TextSign;
    engine::Ref<engine::Button> ButtonSignUp;
    // Today.
    engine::Ref<engine::GameObject> PanelToday, PanelJoinState, Content;
    engine::Ref<engine::Image> ImageTodayBg, ImageProgressValue, ImageProgressValue2;
    engine::Ref<engine::Text> TextTodayTitle, TextReachNumValue, TextRewardValue, TextJoinValue, TextTotalRewardValue,
        TextReachNumInfo, TextRewardInfo, TextJoinInfo, TextTotalRewardInfo, TextJoinState, TextCurValue, TextMaxValue,
        TextTodayJoin, TextTip, TextGoing, TextJoining;
    engine::Ref<engine::Button> ButtonJoinState;
    // Yesterday.
    engine::Ref<engine::Text> TextYestodayTitle, TextYestodayState, TextYestodayRewardInfo, TextYestodayRewardValue,
        TexYestodaytJoinInfo, TextYestodayJoinValue, TextYestodayJoinState;
    engine::Ref<engine::Image> YestodayState;
    // The clock, the title picture, the rule caption, the view's own rect.
    engine::Ref<engine::Text> TextHour, TextMinute, TextSecs, TextRule;
    engine::Ref<engine::Image> imgTitle;
    engine::Ref<engine::RectTransform> rectTransform;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void RefreshView() override;
    void ClickBtnTab(int index);
    void UpdateTomorrowMessage();
    void UpdateTodayMessage();
    void UpdateYestodayMessage();
    void UpdateTimeClock();
    void ClickSignUp();
    void VideoCompleted();
    void ClickFightCard();
    void VideoForFightCardCompleted();
    void ClickRuleView();
    void ClickWithdrwal();

    // The month and day of a date text ("yyyy-MM-dd ..."), else nullopt.
    static std::optional<std::pair<std::string, std::string>> MonthDay(const std::string& date);
    // The width of the second bar: the filled share of the bar, at most kBarMaxWidth.
    static float SecondBarWidth(int finish, int target, float barWidth);
    // The top edge moves down 80 on a screen taller than twice its width.
    static bool IsTallScreen(int width, int height) { return static_cast<float>(height) / static_cast<float>(width) > 2.0f; }

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("TextTabList", &PeopleChallengeMainView::TextTabList);
        f.Field("tabImgList", &PeopleChallengeMainView::tabImgList);
        f.Field("normal", &PeopleChallengeMainView::normal);
        f.Field("select", &PeopleChallengeMainView::select);
        f.Field("TextSignNum", &PeopleChallengeMainView::TextSignNum);
        f.Field("TextMoney", &PeopleChallengeMainView::TextMoney);
        f.Field("TextLine1", &PeopleChallengeMainView::TextLine1);
        f.Field("TextLine2", &PeopleChallengeMainView::TextLine2);
        f.Field("TextLine3", &PeopleChallengeMainView::TextLine3);
        f.Field("TextLine4", &PeopleChallengeMainView::TextLine4);
        f.Field("TextSign", &PeopleChallengeMainView::TextSign);
        f.Field("ButtonSignUp", &PeopleChallengeMainView::ButtonSignUp);
        f.Field("PanelToday", &PeopleChallengeMainView::PanelToday);
        f.Field("PanelJoinState", &PeopleChallengeMainView::PanelJoinState);
        f.Field("Content", &PeopleChallengeMainView::Content);
        f.Field("ImageTodayBg", &PeopleChallengeMainView::ImageTodayBg);
        f.Field("ImageProgressValue", &PeopleChallengeMainView::ImageProgressValue);
        f.Field("ImageProgressValue2", &PeopleChallengeMainView::ImageProgressValue2);
        f.Field("TextTodayTitle", &PeopleChallengeMainView::TextTodayTitle);
        f.Field("TextReachNumValue", &PeopleChallengeMainView::TextReachNumValue);
        f.Field("TextRewardValue", &PeopleChallengeMainView::TextRewardValue);
        f.Field("TextJoinValue", &PeopleChallengeMainView::TextJoinValue);
        f.Field("TextTotalRewardValue", &PeopleChallengeMainView::TextTotalRewardValue);
        f.Field("TextReachNumInfo", &PeopleChallengeMainView::TextReachNumInfo);
        f.Field("TextRewardInfo", &PeopleChallengeMainView::TextRewardInfo);
        f.Field("TextJoinInfo", &PeopleChallengeMainView::TextJoinInfo);
        f.Field("TextTotalRewardInfo", &PeopleChallengeMainView::TextTotalRewardInfo);
        f.Field("TextJoinState", &PeopleChallengeMainView::TextJoinState);
        f.Field("TextCurValue", &PeopleChallengeMainView::TextCurValue);
        f.Field("TextMaxValue", &PeopleChallengeMainView::TextMaxValue);
        f.Field("TextTodayJoin", &PeopleChallengeMainView::TextTodayJoin);
        f.Field("TextTip", &PeopleChallengeMainView::TextTip);
        f.Field("TextGoing", &PeopleChallengeMainView::TextGoing);
        f.Field("TextJoining", &PeopleChallengeMainView::TextJoining);
        f.Field("ButtonJoinState", &PeopleChallengeMainView::ButtonJoinState);
        f.Field("TextYestodayTitle", &PeopleChallengeMainView::TextYestodayTitle);
        f.Field("TextYestodayState", &PeopleChallengeMainView::TextYestodayState);
        f.Field("TextYestodayRewardInfo", &PeopleChallengeMainView::TextYestodayRewardInfo);
        f.Field("TextYestodayRewardValue", &PeopleChallengeMainView::TextYestodayRewardValue);
        f.Field("TexYestodaytJoinInfo", &PeopleChallengeMainView::TexYestodaytJoinInfo);
        f.Field("TextYestodayJoinValue", &PeopleChallengeMainView::TextYestodayJoinValue);
        f.Field("TextYestodayJoinState", &PeopleChallengeMainView::TextYestodayJoinState);
        f.Field("YestodayState", &PeopleChallengeMainView::YestodayState);
        f.Field("TextHour", &PeopleChallengeMainView::TextHour);
        f.Field("TextMinute", &PeopleChallengeMainView::TextMinute);
        f.Field("TextSecs", &PeopleChallengeMainView::TextSecs);
        f.Field("TextRule", &PeopleChallengeMainView::TextRule);
        f.Field("imgTitle", &PeopleChallengeMainView::imgTitle);
        f.Field("rectTransform", &PeopleChallengeMainView::rectTransform);
        f.Method("ClickBtnTab", &PeopleChallengeMainView::ClickBtnTab);
        f.Method("ClickSignUp", &PeopleChallengeMainView::ClickSignUp);
        f.Method("ClickFightCard", &PeopleChallengeMainView::ClickFightCard);
        f.Method("ClickRuleView", &PeopleChallengeMainView::ClickRuleView);
        f.Method("ClickWithdrwal", &PeopleChallengeMainView::ClickWithdrwal);
    }

private:
    std::vector<engine::Tween> tabTweens_;
};
