#pragma once
// The level-up packet: the offer (LevelRedpack 14; the overseas form and the Chinese form,
// chosen by the view layer by the mode), claimed with a rewarded video, and the overseas
// result view (OverSeasLvRewardResultView 49) that the claim's reply opens.
#include <string>

#include "engine/Ref.h"
#include "engine/Tween.h"
#include "ui/UIBaseView.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

class OverSeasUILevelUpRedView : public UIBaseView {
public:
    // The light turns to 270 degrees in this time, then starts again.
    static constexpr float kLightTurnSeconds = 3.0f;
    // The shown amount is at least this many points (the claim is for the real prize).
    static constexpr int kLeastShownPoints = 100;

    engine::Ref<engine::Text> _TextTitle;
    engine::Ref<engine::Text> _TextMoney;
    engine::Ref<engine::Text> _TextRewawrd;
    engine::Ref<engine::Text> _TextClaim;
    engine::Ref<engine::GameObject> closeBtn1;
    engine::Ref<engine::GameObject> closeBtn2;
    engine::Ref<engine::Transform> circleLight;
    int _type = 0;
    std::string afKey = "LevelRed";

    // A first clear of the current level: reports it (100, 2001) and, with a claimable
    // level-up packet, opens the offer for "LevelRed".
    static void OfferAfterWin();

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id, const ViewParams& params) override;
    void InitView(ENUM_VIEWS id) override { InitView(id, ViewParams{}); }
    void UpdateView();
    void ShowReward();
    void SendGetLevelPrizeRequest();
    void CloseViewWithIntersititialAd();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("_TextTitle", &OverSeasUILevelUpRedView::_TextTitle);
        f.Field("_TextMoney", &OverSeasUILevelUpRedView::_TextMoney);
        f.Field("_TextRewawrd", &OverSeasUILevelUpRedView::_TextRewawrd);
        f.Field("_TextClaim", &OverSeasUILevelUpRedView::_TextClaim);
        f.Field("closeBtn1", &OverSeasUILevelUpRedView::closeBtn1);
        f.Field("closeBtn2", &OverSeasUILevelUpRedView::closeBtn2);
        f.Field("circleLight", &OverSeasUILevelUpRedView::circleLight);
        f.Method("ShowReward", &OverSeasUILevelUpRedView::ShowReward);
        f.Method("CloseViewWithIntersititialAd", &OverSeasUILevelUpRedView::CloseViewWithIntersititialAd);
    }

private:
    engine::Tween light_;
};

class UILevelUpRedView : public UIBaseView {
public:
    static constexpr float kCloseButtonSeconds = 1.0f;

    engine::Ref<engine::GameObject> CloseBtn;
    engine::Ref<engine::Text> _TextTitle;
    engine::Ref<engine::Text> _TextRed;
    engine::Ref<engine::Text> _TextCur;
    engine::Ref<engine::Text> _TextBtn;
    engine::Ref<engine::Text> _TextMoney;
    engine::Ref<engine::Text> _TextCurMoney;
    int _prizeID = -1;
    int _type = 0;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void InitView(ENUM_VIEWS id, const ViewParams&) override { InitView(id); }
    void UpdateView();
    void ShowReward();
    void SendGetLevelPrizeRequest();
    void ShowCloseButton();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("CloseBtn", &UILevelUpRedView::CloseBtn);
        f.Field("_TextTitle", &UILevelUpRedView::_TextTitle);
        f.Field("_TextRed", &UILevelUpRedView::_TextRed);
        f.Field("_TextCur", &UILevelUpRedView::_TextCur);
        f.Field("_TextBtn", &UILevelUpRedView::_TextBtn);
        f.Field("_TextMoney", &UILevelUpRedView::_TextMoney);
        f.Field("_TextCurMoney", &UILevelUpRedView::_TextCurMoney);
        f.Method("ShowReward", &UILevelUpRedView::ShowReward);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class OverSeasLvRewardResultView : public UIBaseView {
public:
    engine::Ref<engine::Text> TextBalance;
    engine::Ref<engine::Text> TextWithdrwal;
    engine::Ref<engine::Text> TextRewardNum;
    engine::Ref<engine::Text> TextTitle;
    engine::Ref<engine::Text> TextAdd;
    engine::Ref<engine::Text> TextOk;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id, const ViewParams& params) override;

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("TextBalance", &OverSeasLvRewardResultView::TextBalance);
        f.Field("TextWithdrwal", &OverSeasLvRewardResultView::TextWithdrwal);
        f.Field("TextRewardNum", &OverSeasLvRewardResultView::TextRewardNum);
        f.Field("TextTitle", &OverSeasLvRewardResultView::TextTitle);
        f.Field("TextAdd", &OverSeasLvRewardResultView::TextAdd);
        f.Field("TextOk", &OverSeasLvRewardResultView::TextOk);
    }
};
