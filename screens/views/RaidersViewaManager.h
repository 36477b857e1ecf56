#pragma once
// The number lottery's main panel, over the points centre: the period, the prize pool, all
// players' progress towards the draw, a countdown to the estimated draw, the rules, the
// player's tickets and numbers and the two buy buttons. While catching a one-second tick
// counts down; in the draw a 20-second poll asks for the next period. Both stop when the
// panel hides. RaidersExchanderView shows the numbers just bought; RaidersTipWindow is the
// window host's ticket tip (slot 3).
#include <functional>
#include <string>

#include "activities/RaidersData.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "screens/views/CommonWindowManager.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class RaidersExchanderView : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _TextTitle;
    engine::Ref<engine::Text> _TextDes;
    engine::Ref<engine::Text> _TextNum;
    engine::Ref<engine::Text> _TextBottom;
    engine::Ref<engine::GameObject> _TransformUI;
    engine::Ref<engine::RectTransform> _RectTransformContent;
    engine::Ref<engine::RectTransform> _RectTransformText;

    // Shows the run (begin, cout): cout + 1 numbers, and the minutes to the estimated draw.
    void ExchangeCount(int begin, int cout, int minut);
    void SetFalse();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_TextTitle", &RaidersExchanderView::_TextTitle);
        f.Field("_TextDes", &RaidersExchanderView::_TextDes);
        f.Field("_TextNum", &RaidersExchanderView::_TextNum);
        f.Field("_TextBottom", &RaidersExchanderView::_TextBottom);
        f.Field("_TransformUI", &RaidersExchanderView::_TransformUI);
        f.Field("_RectTransformContent", &RaidersExchanderView::_RectTransformContent);
        f.Field("_RectTransformText", &RaidersExchanderView::_RectTransformText);
        f.Method("SetFalse", &RaidersExchanderView::SetFalse);
    }

protected:
    void Awake() override;
};

class RaidersTipWindow : public BaseWindow {
public:
    static inline engine::Ref<RaidersTipWindow> Instance;
    engine::Ref<engine::Text> _TextDes;

    // The text only: the tip has no button of its own (the host's close button ends it).
    void OpenWindow(const std::string& des, const std::string& btnstring, std::function<void()> action) override;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_TextDes", &RaidersTipWindow::_TextDes);
    }

protected:
    void Awake() override { Instance = this; }
};

class RaidersViewaManager : public engine::Behaviour {
public:
    static inline engine::Ref<RaidersViewaManager> Instance;
    static constexpr float kTickSeconds = 1.0f;
    static constexpr float kDrawPollSeconds = 20.0f;

    engine::Ref<engine::Text> _TextCouponNum, _TextRuleDes, _Texttitle, _TextPeriodsNum, _TextjiangchiTitle,
        _Textjiangjin, _TextFirstTitle, _TextFirstOpenTime, _TextCurrentTitle, _TextCurrentTime, _TextEstimateTitle,
        _TextEstimateOpenTime, _TextCumulativeTitle, _TextCumulativeNum, _TextRuleTitle, _TextRuleDes1, _TextRuleDes2,
        _TextRuleDes3, _TextRuleDes4, _TextExample, _TesxtFirstTimeDes, _TesxtLastTimeDes, _TextWinner,
        _TextTreasureTitle, _TextTreasureNum, _TextContinuity, _TextContinuityNum, _TextOne;
    engine::Ref<engine::Image> Progress;
    engine::Ref<RaidersExchanderView> _RaidersExchanderView;
    engine::Ref<engine::GameObject> _RaidersLotteryView;
    engine::Ref<engine::RectTransform> _RectTransformContent;
    engine::Ref<engine::RectTransform> _RectTransformText;
    // The two buy buttons, inert while an exchange is on its way.
    engine::Ref<engine::Button> _ButtonOne;
    engine::Ref<engine::Button> _ButtonContinuity;
    // The records panel, opened by its button.
    engine::Ref<engine::GameObject> _RaidersHistory;

    int _curCount = 0;
    int _openTime = 0;
    bool _bIsUpdate = false;
    RaidersDataModule _RaidersData;
    bool _bIsOpening = false;
    bool _bIsTlepre = false;

    void UpdateView();
    void UpdateTop();
    void UpdateInfor();
    void UpdateTotalTimes();
    void UpdateRule();
    void UpdatePlayerInfo();
    void UpdateButton();
    void InitUpdate();
    void OneButton() { ButtonCallBack(true); }
    void ContinuityBtn() { ButtonCallBack(false); }
    void ButtonCallBack(bool isOne);
    void GotoGetCoupon();
    void ExchangeNumber(int begin, int cout);
    void OpenRaidersLotteryView();
    bool GetTlepreState() const { return _bIsTlepre; }
    void WetchatBindCallBack();
    // The points centre's lottery entry and the panel's own buttons.
    void OpenPanel();
    void ClosePanel();
    void OpenHistory();

    template <class F>
    static void DescribeFields(F& f) {
        using M = RaidersViewaManager;
        f.Field("_TextCouponNum", &M::_TextCouponNum);
        f.Field("_TextRuleDes", &M::_TextRuleDes);
        f.Field("_Texttitle", &M::_Texttitle);
        f.Field("_TextPeriodsNum", &M::_TextPeriodsNum);
        f.Field("_TextjiangchiTitle", &M::_TextjiangchiTitle);
        f.Field("_Textjiangjin", &M::_Textjiangjin);
        f.Field("_TextFirstTitle", &M::_TextFirstTitle);
        f.Field("_TextFirstOpenTime", &M::_TextFirstOpenTime);
        f.Field("_TextCurrentTitle", &M::_TextCurrentTitle);
        f.Field("_TextCurrentTime", &M::_TextCurrentTime);
        f.Field("_TextEstimateTitle", &M::_TextEstimateTitle);
        f.Field("_TextEstimateOpenTime", &M::_TextEstimateOpenTime);
        f.Field("_TextCumulativeTitle", &M::_TextCumulativeTitle);
        f.Field("_TextCumulativeNum", &M::_TextCumulativeNum);
        f.Field("_TextRuleTitle", &M::_TextRuleTitle);
        f.Field("_TextRuleDes1", &M::_TextRuleDes1);
        f.Field("_TextRuleDes2", &M::_TextRuleDes2);
        f.Field("_TextRuleDes3", &M::_TextRuleDes3);
        f.Field("_TextRuleDes4", &M::_TextRuleDes4);
        f.Field("_TextExample", &M::_TextExample);
        f.Field("_TesxtFirstTimeDes", &M::_TesxtFirstTimeDes);
        f.Field("_TesxtLastTimeDes", &M::_TesxtLastTimeDes);
        f.Field("_TextWinner", &M::_TextWinner);
        f.Field("_TextTreasureTitle", &M::_TextTreasureTitle);
        f.Field("_TextTreasureNum", &M::_TextTreasureNum);
        f.Field("_TextContinuity", &M::_TextContinuity);
        f.Field("_TextContinuityNum", &M::_TextContinuityNum);
        f.Field("_TextOne", &M::_TextOne);
        f.Field("Progress", &M::Progress);
        f.Field("_RaidersExchanderView", &M::_RaidersExchanderView);
        f.Field("_RaidersLotteryView", &M::_RaidersLotteryView);
        f.Field("_RectTransformContent", &M::_RectTransformContent);
        f.Field("_RectTransformText", &M::_RectTransformText);
        f.Field("_ButtonOne", &M::_ButtonOne);
        f.Field("_ButtonContinuity", &M::_ButtonContinuity);
        f.Field("_RaidersHistory", &M::_RaidersHistory);
        f.Method("OneButton", &M::OneButton);
        f.Method("ContinuityBtn", &M::ContinuityBtn);
        f.Method("OpenPanel", &M::OpenPanel);
        f.Method("ClosePanel", &M::ClosePanel);
        f.Method("OpenHistory", &M::OpenHistory);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine IUpdate();
    engine::Routine IOpenUpdate();
    int MultiCount() const;
};
