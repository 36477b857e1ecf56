#pragma once
// The last step of a scratch card (VideoDoubleRewardView 36): the prize the card revealed,
// a rewarded video that doubles it, and on closing the device grant of an item prize, the
// claim of the card (by the reward key's rules) and the close of the scratch view.
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "ui/UIBaseView.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

class VideoDoubleRewardView : public UIBaseView {
public:
    static constexpr float kGlowTurnSeconds = 3.0f;
    static constexpr const char* VideoKey = "GUAGUA_KA_DOUBLE";

    engine::Ref<engine::Transform> rotateImg;
    engine::Ref<engine::Image> iconFirecracker;
    engine::Ref<engine::GameObject> iconMonypage, iconRedpack;
    engine::Ref<engine::Image> img1, img2;
    engine::Ref<engine::Text> jiText1, jiText2, textButtton;
    engine::Ref<engine::GameObject> closeBtn1, closeBtn2, closeButton;

    // The reward key (ResKey): Redpack 111 points, MoneyPage 113 scratch cash, else an item.
    int rateResKey = 0;
    int rewardNum = 0;
    int score = 0;
    int scratchId = 0;
    bool isNeedDouble = true;
    int rate = 1;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id, const ViewParams& params) override;
    void ClickReceiveReward();
    void VideoCompleted();
    // Closes, grants and claims once, then closes the scratch view.
    void CloseView() override;

    // The item kind (ServerItemIndex) of a reward key: the boosters 200..203, else coins.
    static int ItemOfKey(int key);
    int GetRewardSprite(int index) const { return ItemOfKey(index); }

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("rotateImg", &VideoDoubleRewardView::rotateImg);
        f.Field("iconFirecracker", &VideoDoubleRewardView::iconFirecracker);
        f.Field("iconMonypage", &VideoDoubleRewardView::iconMonypage);
        f.Field("iconRedpack", &VideoDoubleRewardView::iconRedpack);
        f.Field("img1", &VideoDoubleRewardView::img1);
        f.Field("img2", &VideoDoubleRewardView::img2);
        f.Field("jiText1", &VideoDoubleRewardView::jiText1);
        f.Field("jiText2", &VideoDoubleRewardView::jiText2);
        f.Field("textButtton", &VideoDoubleRewardView::textButtton);
        f.Field("closeBtn1", &VideoDoubleRewardView::closeBtn1);
        f.Field("closeBtn2", &VideoDoubleRewardView::closeBtn2);
        f.Field("closeButton", &VideoDoubleRewardView::closeButton);
        f.Method("ClickReceiveReward", &VideoDoubleRewardView::ClickReceiveReward);
        f.Method("CloseView", &VideoDoubleRewardView::CloseView);
    }

    bool IsWaitingVideo() const { return waitingVideo_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void TurnGlow();
    engine::Tween glow_;
    bool waitingVideo_ = false;
    bool closed_ = false;
};
