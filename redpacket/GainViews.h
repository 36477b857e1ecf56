/*
 * Declares view components whose labels, images and buttons are engine references, listed by name
 * in DescribeFields together with the click handlers. The gain, score and reborn views get their
 * data from the map given to InitView, while the surprise view declares no InitView and begins in
 * Start. Each DescribeFields calls the base version first, so the inherited fields are listed too.
 */
#pragma once
// The small views that announce a red-packet amount: the gain view (GainRedpack 18) taken with
// a rewarded video, the score view (GainScore 20) of points already earned, the surprise packet
// (Surprise 48) that opens by itself and leads to the gain view, and the reborn view
// (RedpacketReborn 22) of the points the reborn request returned.
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/Tween.h"
#include "ui/UIBaseView.h"

namespace engine {
// Forward declarations are enough for the references below; the source file includes the full
// types it uses.
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

// Offers an amount with two ways out: RewardClick runs btnAction after a rewarded video, and
// CloseClick runs closeAction at once. Either then closes the view unless the action or the layer
// already did.
class GainRedpackView : public UIBaseView {
public:
    // Time for one lap of 270 degrees.
    static constexpr float kLightTurnSeconds = 3.0f;

    // The amount line; jiText2 below is the balance line.
    engine::Ref<engine::Text> jiText1;
    engine::Ref<engine::Text> jiText2;
    engine::Ref<engine::Text> btnText;
    engine::Ref<engine::Image> img1;
    // InitView hands this and closeBtn2 to CommutilMethod::ShowCloseButton.
    engine::Ref<engine::GameObject> closeBtn1;
    engine::Ref<engine::GameObject> closeBtn2;
    engine::Ref<engine::GameObject> closeButton;
    engine::Ref<engine::Transform> circleLight;
    // The opener's actions; each runs at most once.
    std::function<void()> closeAction;
    // Run when the rewarded video has finished, whereas closeAction belongs to the close button.
    std::function<void()> btnAction;
    // The key given to ShowRewardedAd; a non-empty "VideoKey" parameter replaces it, as the
    // surprise packet does with "SurprisePack".
    std::string VideoKey = "4XRandomRed";
    int score = 0;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id, const ViewParams& params) override;
    // Opening without a map shows 0 points and the default button label.
    void InitView(ENUM_VIEWS id) override { InitView(id, ViewParams{}); }
    void RewardClick();
    void CloseClick();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("jiText1", &GainRedpackView::jiText1);
        f.Field("jiText2", &GainRedpackView::jiText2);
        f.Field("btnText", &GainRedpackView::btnText);
        f.Field("img1", &GainRedpackView::img1);
        f.Field("closeBtn1", &GainRedpackView::closeBtn1);
        f.Field("closeBtn2", &GainRedpackView::closeBtn2);
        f.Field("closeButton", &GainRedpackView::closeButton);
        f.Field("circleLight", &GainRedpackView::circleLight);
        f.Method("RewardClick", &GainRedpackView::RewardClick);
        f.Method("CloseClick", &GainRedpackView::CloseClick);
    }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Handle of the endless turn of circleLight.
    engine::Tween light_;
};

// Announces points without offering a video: its only handler plays the click sound and closes the
// view.
class GainScoreView : public UIBaseView {
public:
    engine::Ref<engine::Text> valueLab;
    engine::Ref<engine::Text> priseLab;
    engine::Ref<engine::Image> img1;
    engine::Ref<engine::GameObject> closeBtn1;
    engine::Ref<engine::GameObject> closeBtn2;
    engine::Ref<engine::GameObject> closeButton;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id, const ViewParams& params) override;
    void CloseClick();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("valueLab", &GainScoreView::valueLab);
        f.Field("priseLab", &GainScoreView::priseLab);
        f.Field("img1", &GainScoreView::img1);
        f.Field("closeBtn1", &GainScoreView::closeBtn1);
        f.Field("closeBtn2", &GainScoreView::closeBtn2);
        f.Field("closeButton", &GainScoreView::closeButton);
        f.Method("CloseClick", &GainScoreView::CloseClick);
    }

protected:
    void Start() override;
    void OnEnable() override;
};

// Start triggers ButtonClick, which grows the icon, pauses, and then lets ShowGainView replace
// this view with the gain view.
class UISurpriseReward : public UIBaseView {
public:
    // Together with kPauseSeconds this makes 1.0 second between the click and the gain view.
    static constexpr float kGrowSeconds = 0.6f;
    static constexpr float kPauseSeconds = 0.4f;
    // The task whose prize sets the amount and whose status 1 stops the gain view.
    static constexpr int kSurpriseTaskId = 52003;

    engine::Ref<engine::Image> img1;
    // Set by the first ButtonClick and not reset here, so one instance opens once.
    bool isClickRedpack = false;

    void ButtonClick();
    void ShowGainView();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("img1", &UISurpriseReward::img1);
        f.Method("ButtonClick", &UISurpriseReward::ButtonClick);
    }

protected:
    void Start() override;
};

// Shows the score and the current balance, each in points and in money; both the video and the
// close button end in CloseView.
class UIReborn : public UIBaseView {
public:
    static constexpr float kCloseButtonSeconds = 1.0f;

    // Held as a Transform, but used to reach the game object that is hidden and shown.
    engine::Ref<engine::Transform> CloseBtn;
    engine::Ref<engine::Text> _TextTitle;
    engine::Ref<engine::Text> _TextRed;
    engine::Ref<engine::Text> _TextCur;
    engine::Ref<engine::Text> _TextBtn;
    engine::Ref<engine::Text> _TextMoney;
    engine::Ref<engine::Text> _TextCurMoney;
    int score = 0;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id, const ViewParams& params) override;
    void ShowReward();
    void ShowCloseButton();
    // Declared here so that &UIReborn::CloseView in DescribeFields is a pointer to a UIReborn
    // member; the inherited function alone would give a UIBaseView member pointer.
    void CloseView() override { UIBaseView::CloseView(); }

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("CloseBtn", &UIReborn::CloseBtn);
        f.Field("_TextTitle", &UIReborn::_TextTitle);
        f.Field("_TextRed", &UIReborn::_TextRed);
        f.Field("_TextCur", &UIReborn::_TextCur);
        f.Field("_TextBtn", &UIReborn::_TextBtn);
        f.Field("_TextMoney", &UIReborn::_TextMoney);
        f.Field("_TextCurMoney", &UIReborn::_TextCurMoney);
        f.Method("ShowReward", &UIReborn::ShowReward);
        f.Method("CloseView", &UIReborn::CloseView);
    }

protected:
    void OnEnable() override;
};
