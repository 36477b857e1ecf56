#pragma once
// The bonus reward view (RainRedpackRewardView 41) that every bonus drop shows: points or one
// item, doubling by a rewarded video when offered, and the chosen rate (1, or 2 after the
// video) handed back to the opener's "closeCallback" when the view closes. The lobby rain
// ("isRain") reports its points itself and starts the rain's cooldown.
#include <functional>
#include <string>

#include "core/RedPacketData.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "ui/UIBaseView.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

class RainRedpackRewardView : public UIBaseView {
public:
    static constexpr float kLightTurnSeconds = 3.0f;
    static constexpr int kRainTaskId = static_cast<int>(RedPacketData::EventTaskID::PACK_RAIN);
    static constexpr int kRainEvent = RedPacketData::PACK_RAIN;
    static constexpr int kRainCooldownSeconds = 120;

    engine::Ref<engine::GameObject> closeBtn1;
    engine::Ref<engine::GameObject> closeBtn2;
    engine::Ref<engine::Image> img1;
    engine::Ref<engine::GameObject> doubleObj;
    engine::Ref<engine::Text> cTextPoint;
    engine::Ref<engine::Text> cTextAboutMoney;
    engine::Ref<engine::Text> TextTwo;
    engine::Ref<engine::Transform> circleLight;

    int score = 0;
    bool isRain = false;
    bool isDouble = false;
    std::function<void(int)> closeCallback;
    std::string rewardVideoKey = "RainReward";
    int rate = 1;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id, const ViewParams& params) override;
    void InitView(ENUM_VIEWS id) override { InitView(id, ViewParams{}); }
    void ClickDoubleRate();
    void VideoCompleted();
    // Closes the view, then hands the rate to the opener (once).
    void CloseView() override;

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("closeBtn1", &RainRedpackRewardView::closeBtn1);
        f.Field("closeBtn2", &RainRedpackRewardView::closeBtn2);
        f.Field("img1", &RainRedpackRewardView::img1);
        f.Field("doubleObj", &RainRedpackRewardView::doubleObj);
        f.Field("cTextPoint", &RainRedpackRewardView::cTextPoint);
        f.Field("cTextAboutMoney", &RainRedpackRewardView::cTextAboutMoney);
        f.Field("TextTwo", &RainRedpackRewardView::TextTwo);
        f.Field("circleLight", &RainRedpackRewardView::circleLight);
        f.Method("ClickDoubleRate", &RainRedpackRewardView::ClickDoubleRate);
        f.Method("CloseView", &RainRedpackRewardView::CloseView);
    }

    // A doubling video is under way: both buttons wait for its answer.
    bool IsWaitingVideo() const { return waitingVideo_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Tween light_;
    bool waitingVideo_ = false;
};
