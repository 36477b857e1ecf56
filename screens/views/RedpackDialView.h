#pragma once
// The red-packet dial: the face of the points wheel the player spins, inside the points
// centre. A tap asks the server for a spin; the server picks and credits the prize; the dial
// turns to its sector (sector k at k x 60 degrees), the reward window confirms the amount
// and the money tip pops. After every fourth spin of the day a video comes first.
//
// The spin lock (_bIsWheel) holds from the tap to the reward window's button. An error reply
// or a send the ban or maintenance gate held back releases it at once; a spin that gets no
// reply at all is released by "WheelError" 10 s after it was sent, and any reply cancels that
// time-out, so it never cuts into the next spin.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

class RedpackDialView : public engine::Behaviour {
public:
    static inline engine::Ref<RedpackDialView> Instance;
    static constexpr float kWheelErrorSeconds = 10.0f;
    static constexpr int kSectorDegrees = 60;
    static constexpr int kSpinsPerVideo = 4;
    static constexpr const char* kVideoKey = "DialRed";

    engine::Ref<engine::Transform> imgPiece;
    engine::Ref<engine::Text> rule;
    engine::Ref<engine::Text> title;
    std::vector<engine::Ref<engine::Text>> TextRewards;
    engine::Ref<engine::Text> _TextRotateCount;
    engine::Ref<engine::Text> _TextCurScore;
    engine::Ref<engine::Text> _TextBtn;
    engine::Ref<engine::GameObject> _ImageBlack;

    int time = 3;
    int _cyclesNum = 5;
    int rotateAngle = 0;
    int _last = 0;
    bool isRotate = true;
    bool _bIsWheel = false;
    int _curPrizeId = 0;
    int _addWheelScore = 0;

    void InitView();
    void UpdateText();
    // The spin button.
    void WheelCallBack();
    void OpenAdTipWindow();
    void ShowRewardedAd();
    void OnRewardedAdCompleted();
    void WheelUpdate(int prizeId, int addScore);
    // A spin that ended without a turn: blocker hidden, lock released.
    void WheelError();
    // A spin reply arrived: its time-out is cancelled.
    void WheelReplied();
    void RunDial(int index);
    void OpenWindow();
    void WindowCallBack();
    void BtnCloseCallback();
    void CloseCallBack() {}
    void BuyCallBack() {}
    // The rule button: the rule panel with the dial's rules.
    void ShowRules();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("imgPiece", &RedpackDialView::imgPiece);
        f.Field("rule", &RedpackDialView::rule);
        f.Field("title", &RedpackDialView::title);
        f.Field("TextRewards", &RedpackDialView::TextRewards);
        f.Field("_TextRotateCount", &RedpackDialView::_TextRotateCount);
        f.Field("_TextCurScore", &RedpackDialView::_TextCurScore);
        f.Field("_TextBtn", &RedpackDialView::_TextBtn);
        f.Field("_ImageBlack", &RedpackDialView::_ImageBlack);
        f.Field("time", &RedpackDialView::time);
        f.Field("_cyclesNum", &RedpackDialView::_cyclesNum);
        f.Method("WheelCallBack", &RedpackDialView::WheelCallBack);
        f.Method("BtnCloseCallback", &RedpackDialView::BtnCloseCallback);
        f.Method("CloseCallBack", &RedpackDialView::CloseCallBack);
        f.Method("BuyCallBack", &RedpackDialView::BuyCallBack);
        f.Method("ShowRules", &RedpackDialView::ShowRules);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Lock, blocker and time-out, then the request; withLoading for the direct tap.
    void StartSpin(bool withLoading);
    void ShowBlocker(bool shown);
    engine::Tween turn_;
};
