#pragma once
// The prize centre (view 56): a dial of eight prize cells whose lamp runs onto the prize the
// server drew for a spin (one rewarded video), the player's prize cells with their pieces and
// redeem buttons, and the bubbles of the piece pools, each collected after a video. Four
// windows: the congratulation, the not-enough pieces, the rules and the first close.
//
// Money requests wait for their reply: while the lamp runs or a pool or wheel request is out,
// the spin and the bubbles do nothing, and a redeem is sent once until it is answered. A view
// covered during a lamp run finishes the run when it shows again, so a paid spin always shows
// its result.
#include <memory>
#include <string>
#include <vector>

#include "activities/DialLampRun.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "redpacket/RedPacketIconData.h"
#include "ui/UIBaseView.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

class BubblePrizeCell;
class DialPhoneCell;
class MyPrizeCell;

class PrizeCernterView : public UIBaseView {
public:
    static constexpr const char* FirstCloseKey = "PrizeCenterFistClose";
    static constexpr const char* SpinVideoKey = "DialPhoneDraw";
    // The view's own pictures by icon id: a prize type's id (its piece), + 1000 (the prize),
    // + 2000 (its bubble), 100 the default piece.
    static constexpr const char* IconTable = "Table/PrizeCenterIconData";

    engine::Ref<engine::GameObject> _CongratulateWind;
    engine::Ref<engine::GameObject> btnComfirm;
    engine::Ref<engine::GameObject> btnGet;
    engine::Ref<engine::Image> _conImgIcon;
    engine::Ref<engine::Text> _conTxtReward;
    engine::Ref<engine::GameObject> _CloseWindow;
    engine::Ref<engine::Image> _closeImgIcon;
    engine::Ref<engine::Text> _closeTxtReward;
    engine::Ref<engine::GameObject> _rulesWindow;
    engine::Ref<engine::RectTransform> _contentRect;
    engine::Ref<engine::RectTransform> rulesRect;
    engine::Ref<engine::GameObject> _enoughWindow;
    engine::Ref<engine::Image> _enoughIcon;
    engine::Ref<engine::Text> _enoughText;
    std::vector<engine::Ref<DialPhoneCell>> _dpCellList;
    std::vector<engine::Ref<MyPrizeCell>> _MyPCellList;
    std::vector<engine::Ref<BubblePrizeCell>> _BubblePCellList;

    // The lamp: the lit cell and the run's counts.
    DialLampRun _lamp;
    // The prize id of the last wheel result and its amount.
    int _wheelPrizeId = 0;
    float _wheelCount = 0;
    // The pool of the bubble being collected, 0 once it shows again.
    int _bubblePoolId = 0;
    // A spin video completed and its request not yet sent.
    bool m_isRewared = false;

    static const RedPacketIconData& Icons();
    std::shared_ptr<const engine::Sprite> GetIcon(int id) const;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void CloseView() override;

    void InitDial();
    void RefreshNView();
    void UpdateDialView();
    void UpdateMyPrize();
    void UpdateBubble();
    void ShowBubbleAnim();

    // Spin: the video, then the wheel request; the reply runs the lamp.
    void DialPhoneCallBack();
    void OnRewardedAdComplete();
    void RunDial();
    void PhoneWheelCallBack(int prizeid, float count);
    // Ends the lamp run on its target at once: the lamp there, the result, the cells laid out.
    void FinishLampRun();
    // Bubble: its video asks the pool; the reply shows the result and fades the bubble out.
    void SendGetBubblePrize(int poolid);
    void BubbleCongratulation(int type, float count);
    void CongratulateGetButtonPrssed();
    // Redeem, and its reply.
    void SendRedeem(int typeid_);
    void UpdateRedeemPiece(int type);
    void OpenNotEnoughtWindow(int type);
    void OpenRules();
    void CloseCongratulation();
    void CloseRules();
    void CloseNotEnough();

    // Nothing may start a spin or collect a bubble: a lamp run or a pool or wheel request.
    bool IsBusy() const;
    bool IsRequestOut() const { return wheelOut_ || poolOut_; }
    bool IsRedeemOut() const { return redeemOut_; }

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("_CongratulateWind", &PrizeCernterView::_CongratulateWind);
        f.Field("btnComfirm", &PrizeCernterView::btnComfirm);
        f.Field("btnGet", &PrizeCernterView::btnGet);
        f.Field("_conImgIcon", &PrizeCernterView::_conImgIcon);
        f.Field("_conTxtReward", &PrizeCernterView::_conTxtReward);
        f.Field("_CloseWindow", &PrizeCernterView::_CloseWindow);
        f.Field("_closeImgIcon", &PrizeCernterView::_closeImgIcon);
        f.Field("_closeTxtReward", &PrizeCernterView::_closeTxtReward);
        f.Field("_rulesWindow", &PrizeCernterView::_rulesWindow);
        f.Field("_contentRect", &PrizeCernterView::_contentRect);
        f.Field("rulesRect", &PrizeCernterView::rulesRect);
        f.Field("_enoughWindow", &PrizeCernterView::_enoughWindow);
        f.Field("_enoughIcon", &PrizeCernterView::_enoughIcon);
        f.Field("_enoughText", &PrizeCernterView::_enoughText);
        f.Field("_dpCellList", &PrizeCernterView::_dpCellList);
        f.Field("_MyPCellList", &PrizeCernterView::_MyPCellList);
        f.Field("_BubblePCellList", &PrizeCernterView::_BubblePCellList);
        f.Method("DialPhoneCallBack", &PrizeCernterView::DialPhoneCallBack);
        f.Method("OpenRules", &PrizeCernterView::OpenRules);
        f.Method("CongratulateGetButtonPrssed", &PrizeCernterView::CongratulateGetButtonPrssed);
        f.Method("CloseCongratulation", &PrizeCernterView::CloseCongratulation);
        f.Method("CloseRules", &PrizeCernterView::CloseRules);
        f.Method("CloseNotEnough", &PrizeCernterView::CloseNotEnough);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Filling { Bubble, Wheel, Redeemed };
    void ShowWindow(const engine::Ref<engine::GameObject>& window, bool visible);
    void ShowCongratulation(Filling filling, std::shared_ptr<const engine::Sprite> icon, const std::string& text);
    void LightCell(int index);
    void StartLampRun(int target);
    engine::Routine RulesHeightRoutine();
    BubblePrizeCell* BubbleOfPool(int poolid) const;

    bool shownBefore_ = false;
    bool wheelOut_ = false;
    bool poolOut_ = false;
    bool redeemOut_ = false;
    int dataBack_ = 0;
    engine::EventHandle bubbleHandle_, myPrizeHandle_, wheelHandle_, redeemHandle_;
};
