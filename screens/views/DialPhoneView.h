#pragma once
// The phone dial: the phone-piece bar, the seven-day piece sign-in, a dial of eight prize
// cells whose lamp runs onto the prize the server drew, the spins left and the red-packet
// piece bar, with a tip window and a congratulation window. It has no view id: whoever shows
// it calls InitView() once it is shown and CloseView() when it goes.
//
// Money requests wait for their reply: the sign and the spin do nothing from the press until
// the reply has been handled, nor the spin while the lamp runs; a wheel result that comes
// during a run is ignored, so two runs never overlap. A spin plays a rewarded video first and
// is sent when the video completes.
#include <memory>
#include <string>
#include <vector>

#include "activities/DialLampRun.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace engine

class DialPhoneCell;
class DialPSignCell;

class DialPhoneView : public UIBaseView {
public:
    static constexpr const char* Template = "Prefabs/DialPhoneView";
    static constexpr const char* SpinVideoKey = "DialPhoneDraw";

    engine::Ref<engine::Text> _txtTopReward;
    engine::Ref<engine::Image> _imageTopProgress;
    std::vector<engine::Ref<DialPSignCell>> _signCellList;
    engine::Ref<engine::Image> _buttonSignDisable;
    std::vector<engine::Ref<DialPhoneCell>> _dpCellList;
    engine::Ref<engine::Text> _txtDialCount;
    engine::Ref<engine::Text> _txtRedProgress;
    engine::Ref<engine::Image> _imageRedProgress;
    engine::Ref<engine::GameObject> _TipWindow;
    engine::Ref<engine::Text> _txtTip;
    engine::Ref<engine::GameObject> _CongratulateWind;
    engine::Ref<engine::Image> _conImgIcon;
    engine::Ref<engine::Text> _conTxtReward;
    std::shared_ptr<const engine::Sprite> _imgPhone, _imgPrice, _imgGold, _imgBox, _imgBuff, _imgDiamond;
    engine::Ref<engine::Transform> background;
    engine::Ref<engine::GameObject> _scrollObject;

    // The lamp: the lit cell (_curSelectIndex) and the run's counts.
    DialLampRun _lamp;
    int _wheelPrizeId = 0;
    // A spin video completed and its request not yet sent.
    bool m_isRewared = false;

    // The text of a prize: its description from the store, or the prize's own text.
    static std::string GetDes(int confing, const std::string& str);
    std::shared_ptr<const engine::Sprite> GetPrizeSprite(int prizeid) const;

    using UIBaseView::InitView;
    void InitView();
    // Lets go of the store's events and stops the view's routines; the view stays.
    void CloseView() override;

    void InitDial();
    void RefreshNView();
    void UpdateTopView();
    void UpdateSignView();
    void UpdateDialView();
    void UpdateDialCount();
    void UpdateRedView();

    void DialPhoneSignCallBack();
    void SignCallBack() {}
    void DialPhoneCallBack();
    void RunDial();
    void OnRewardedAdComplete();
    void addressCallBack();
    void ChangePhoneCallBack();
    void redChangeCallBack();
    // Closes the view and removes it.
    void BtnCloseClick();
    void CloseTip();
    void CloseCongratulation();

    void PhoneWheelCallBack(int prizeid);
    // Ends a lamp run on its target at once: the lamp there, the congratulation, the view laid out.
    void FinishLampRun();

    static int CalculateLengthOfText(const std::string& message, const engine::Text& tex);
    void JudgeMarquee() {}
    void CheckWheelCount() {}

    bool IsSignOut() const { return signOut_; }
    bool IsWheelOut() const { return wheelOut_; }

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("_txtTopReward", &DialPhoneView::_txtTopReward);
        f.Field("_imageTopProgress", &DialPhoneView::_imageTopProgress);
        f.Field("_signCellList", &DialPhoneView::_signCellList);
        f.Field("_buttonSignDisable", &DialPhoneView::_buttonSignDisable);
        f.Field("_dpCellList", &DialPhoneView::_dpCellList);
        f.Field("_txtDialCount", &DialPhoneView::_txtDialCount);
        f.Field("_txtRedProgress", &DialPhoneView::_txtRedProgress);
        f.Field("_imageRedProgress", &DialPhoneView::_imageRedProgress);
        f.Field("_TipWindow", &DialPhoneView::_TipWindow);
        f.Field("_txtTip", &DialPhoneView::_txtTip);
        f.Field("_CongratulateWind", &DialPhoneView::_CongratulateWind);
        f.Field("_conImgIcon", &DialPhoneView::_conImgIcon);
        f.Field("_conTxtReward", &DialPhoneView::_conTxtReward);
        f.Field("_imgPhone", &DialPhoneView::_imgPhone);
        f.Field("_imgPrice", &DialPhoneView::_imgPrice);
        f.Field("_imgGold", &DialPhoneView::_imgGold);
        f.Field("_imgBox", &DialPhoneView::_imgBox);
        f.Field("_imgBuff", &DialPhoneView::_imgBuff);
        f.Field("_imgDiamond", &DialPhoneView::_imgDiamond);
        f.Field("background", &DialPhoneView::background);
        f.Field("_scrollObject", &DialPhoneView::_scrollObject);
        f.Method("DialPhoneSignCallBack", &DialPhoneView::DialPhoneSignCallBack);
        f.Method("SignCallBack", &DialPhoneView::SignCallBack);
        f.Method("DialPhoneCallBack", &DialPhoneView::DialPhoneCallBack);
        f.Method("addressCallBack", &DialPhoneView::addressCallBack);
        f.Method("ChangePhoneCallBack", &DialPhoneView::ChangePhoneCallBack);
        f.Method("redChangeCallBack", &DialPhoneView::redChangeCallBack);
        f.Method("BtnCloseClick", &DialPhoneView::BtnCloseClick);
        f.Method("CloseTip", &DialPhoneView::CloseTip);
        f.Method("CloseCongratulation", &DialPhoneView::CloseCongratulation);
    }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowWindow(const engine::Ref<engine::GameObject>& window, bool visible);
    void ShowTip(const std::string& text);
    void LightCell(int index);
    void Unsubscribe();

    bool shownBefore_ = false;
    bool signOut_ = false;
    bool wheelOut_ = false;
    engine::EventHandle phoneHandle_, wheelHandle_, countHandle_;
};
